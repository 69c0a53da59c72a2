/*
 * Checks option text before a run starts and turns the outcome of parsing into an exit code. One
 * finite-number reader serves both the plain number check and the seconds of a screenshot request.
 * The validators wrap such readers for CLI11, where an empty string accepts the value and any
 * other text is the error shown.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace app {

namespace {

// A decimal number that is finite as a double; strtod alone reads "nan" and "inf" and gives
// HUGE_VAL for "1e400".
std::optional<double> FiniteValue(const std::string& text) {
  if (text.empty()) return std::nullopt;
  double value = 0.0;
  const char* begin = text.data();
  // from_chars takes no leading plus, so "+2.5" is read from the 2.
  if (*begin == '+') ++begin;
  const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
  // Three refusals: "1e400" sets an error, "2.5x" stops before the end, and "inf" parses but is
  // not finite.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace

const CLI::Validator& FiniteNumber() {
  // Static, so the returned reference stays valid after the call.
  static const CLI::Validator validator(
      [](std::string& text) {
        return FiniteValue(text) ? std::string() : "wants a finite number, got \"" + text + "\"";
      },
      "NUMBER");
  return validator;
}

CLI::Option* AddSeedOption(CLI::App& command, std::optional<std::uint64_t>& seed,
                           const std::string& description) {
  static const CLI::Validator validator(
      [](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // An unsigned from_chars takes no sign, so "-1" is refused instead of wrapping round;
        // 18446744073709551616, one past the largest seed, is out of range.
        if (!text.empty() && error == std::errc() && end == text.data() + text.size()) return {};
        return "wants a whole number from 0 to " +
               std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", got \"" + text +
               "\"";
      },
      "SEED");
  return command.add_option("--seed", seed, description)->check(validator);
}

bool ParseScreenshot(const std::string& text, double* seconds, std::string* file) {
  // The first colon splits, so later ones belong to the file: "8:C:/a.png" gives 8 and "C:/a.png".
  const auto colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  const std::optional<double> at = FiniteValue(text.substr(0, colon));
  // The outputs are written only after every check, so a refusal leaves them untouched.
  if (!at || *at < 0.0) return false;
  *seconds = *at;
  *file = text.substr(colon + 1);
  return true;
}

const CLI::Validator& ScreenshotArgument() {
  static const CLI::Validator validator(
      [](std::string& text) {
        double seconds = 0.0;
        std::string file;
        return ParseScreenshot(text, &seconds, &file)
                   ? std::string()
                   : "wants SECONDS:FILE (seconds a finite number, not negative), got \"" + text +
                         "\"";
      },
      "SECONDS:FILE");
  return validator;
}

std::optional<int> ParseCommandLine(CLI::App& cli, int argc, const char* const* argv) {
  // The help and version exceptions derive from ParseError, so their handlers must come first or a
  // help request would end with status 2.
  try {
    cli.parse(argc, argv);
    return std::nullopt;
  } catch (const CLI::CallForHelp&) {
    std::fputs(cli.help().c_str(), stdout);
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    std::fputs(cli.help("", CLI::AppFormatMode::All).c_str(), stdout);
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::printf("%s\n", e.what());
    return 0;
  } catch (const CLI::ParseError& e) {
    // A help request of a subcommand arrives as CallForHelp above; anything else is a usage
    // error, status 2 as shells and scripts expect.
    std::fprintf(stderr, "ringpaw: %s\nRun with --help for more information.\n", e.what());
    return 2;
  }
}

}  // namespace app
