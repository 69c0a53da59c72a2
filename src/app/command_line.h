#pragma once
// Pieces of the `ringpaw` command line shared by its subcommands: number checks that refuse
// what would make a run meaningless (NaN, infinities, seeds beyond 64 bits), the one seed
// option, and parsing with the exit codes a shell script expects.
#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
class Option;
class Validator;
}  // namespace CLI

namespace app {

// A finite decimal number ("2.5", "1e3"); "nan", "inf" and "1e400" are refused.
const CLI::Validator& FiniteNumber();

// `--seed S`: a whole decimal number from 0 to 2^64 - 1, the same for play, drive and sim.
CLI::Option* AddSeedOption(CLI::App& command, std::optional<std::uint64_t>& seed,
                           const std::string& description);

// "8:match.png" or "2.5:menu.png": a finite number of seconds (not negative), a colon, a file.
bool ParseScreenshot(const std::string& text, double* seconds, std::string* file);
// The same as a check on the `--screenshot` option, so a bad value is refused up front.
const CLI::Validator& ScreenshotArgument();

// Parses the command line. nullopt: go on and run. Otherwise the process's exit code: 0 after
// printing the help or the version, 2 after printing a usage error (with a pointer to --help)
// on stderr.
std::optional<int> ParseCommandLine(CLI::App& cli, int argc, const char* const* argv);

}  // namespace app
