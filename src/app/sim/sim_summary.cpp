/*
 * Turns the per-match records of a simulation run into totals and means, then writes them as a
 * text table, a progression table, a speed line or a JSON document. Summarise computes the figures
 * once, and the formatters read the SimSummary it returns, adding only percentages, speed ratios
 * and rounding. Summarise leaves errorLines and errors at their defaults, so a caller that wants
 * them shown fills them in before formatting.
 */
#include "app/sim/sim_summary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace app::sim {

namespace {

// Fixed decimals with '.', whatever the locale says.
std::string Fixed(double value, int decimals) {
  // Infinity and NaN print as "-", the same mark Percent uses when there is nothing to divide by.
  if (!std::isfinite(value)) return "-";
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // to_chars writes no terminating zero, so the string is cut at the end pointer it returns.
  return std::string(buffer, result.ptr);
}

// The 100.0 comes first so the division is not done in integers: 1 of 3 gives 33.3%.
std::string Percent(int part, int whole) {
  return whole > 0 ? Fixed(100.0 * part / whole, 1) + "%" : "-";
}

// One table row: label, right-aligned value, optional remark.
void Row(std::string& out, const std::string& label, const std::string& value,
         const std::string& remark = "") {
  // The label width includes the two leading blanks: "matches" fills 9 columns, 27 blanks follow,
  // and the value ends at column 45. Longer text is not cut; it pushes the rest of the row to the
  // right.
  constexpr std::size_t kLabelWidth = 36;
  constexpr std::size_t kValueWidth = 9;
  std::string line = "  " + label;
  if (line.size() < kLabelWidth) line.append(kLabelWidth - line.size(), ' ');
  if (value.size() < kValueWidth) line.append(kValueWidth - value.size(), ' ');
  line += value;
  if (!remark.empty()) line += "   " + remark;
  out += line + "\n";
}

// Rounded to what the table shows, so the JSON and the table never disagree in the last digit
// and neither carries the noise of float sums.
double Rounded(double value, int decimals) {
  // With 4 decimals 2.34567 becomes 23456.7, rounds to 23457 and comes back as 2.3457.
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

}  // namespace

// Takes the records by value, so a caller can move them in and they can be moved on into the
// result without a copy.
SimSummary Summarise(std::uint64_t seed, double timeLimitSeconds,
                     std::vector<MatchRecord> records) {
  SimSummary s;
  s.seed = seed;
  s.timeLimitSeconds = timeLimitSeconds;
  s.matches = static_cast<int>(records.size());
  // The player is one of the cats, so 4 cats mean 3 bots. The loop below raises this to the
  // largest match seen.
  s.bots = records.empty() ? 0 : records.front().cats - 1;
  double playerEliminations = 0.0;
  double decidedSeconds = 0.0;
  for (const MatchRecord& r : records) {
    s.bots = std::max(s.bots, r.cats - 1);
    playerEliminations += r.playerEliminations;
    s.eliminations += r.eliminations;
    s.eliminationsWithoutHitter += r.eliminationsWithoutHitter;
    s.simulatedSeconds += r.simulatedSeconds;
    s.frames += r.frames;
    if (r.timedOut) ++s.timedOut;
    // A match without a decision still counts towards eliminations, game time and frames, but not
    // towards wins, places or the mean match length.
    if (!r.decided) continue;
    ++s.decided;
    decidedSeconds += r.matchSeconds;
    if (r.place == 1) ++s.wins;
    if (r.place >= 1) {
      // Grows on demand: a first place of 3 makes the list three long and increments entry 2. A
      // place below 1 is kept out, as it would give a negative index.
      if (static_cast<std::size_t>(r.place) > s.places.size())
        s.places.resize(static_cast<std::size_t>(r.place), 0);
      ++s.places[static_cast<std::size_t>(r.place - 1)];
    }
  }
  // Every place a match of this size has, so a place nobody took shows as 0.
  if (s.places.size() < static_cast<std::size_t>(s.bots + 1))
    s.places.resize(static_cast<std::size_t>(s.bots + 1), 0);
  // Without matches, or without decided ones, the means stay at 0 instead of dividing by zero.
  if (s.matches > 0) s.meanPlayerEliminations = playerEliminations / s.matches;
  if (s.decided > 0) s.meanMatchSeconds = decidedSeconds / s.decided;
  // Must come after the loop and the count above, which still read the records.
  s.perMatch = std::move(records);
  return s;
}

std::string FormatSummary(const SimSummary& s) {
  std::string out = "Ringpaw simulation: seed " + std::to_string(s.seed) + ", " +
                    std::to_string(s.bots) + " bots, time limit " + Fixed(s.timeLimitSeconds, 0) +
                    " s of game time per match\n";
  Row(out, "matches", std::to_string(s.matches));
  Row(out, "  decided", std::to_string(s.decided));
  Row(out, "  timed out", std::to_string(s.timedOut));
  // Shares of wins and places are taken from decided matches, so timed-out ones do not lower them.
  Row(out, "wins", std::to_string(s.wins), Percent(s.wins, s.decided));
  for (std::size_t i = 0; i < s.places.size(); ++i)
    Row(out, "  place " + std::to_string(i + 1), std::to_string(s.places[i]),
        Percent(s.places[i], s.decided));
  Row(out, "mean eliminations by the player", Fixed(s.meanPlayerEliminations, 2));
  Row(out, "mean match length (game seconds)", Fixed(s.meanMatchSeconds, 1), "release to decision");
  Row(out, "eliminations", std::to_string(s.eliminations));
  Row(out, "  without a hitter", std::to_string(s.eliminationsWithoutHitter),
      Percent(s.eliminationsWithoutHitter, s.eliminations));
  Row(out, "game seconds simulated", Fixed(s.simulatedSeconds, 1),
      std::to_string(s.frames) + " frames");
  Row(out, "error lines logged by the game", std::to_string(s.errorLines));
  for (const auto& [text, count] : s.errors)
    out += "    " + std::to_string(count) + "x " + text + "\n";
  return out;
}

namespace {

// 1, 5, 10, 25, 50, 100, 250, 500, 1000, ...: each power of ten, and 2.5 and 5 times it.
bool IsProgressionStep(int match) {
  // The power is a long long because it can pass the range of int before the loop ends. The 2.5
  // steps are compared doubled to stay in integers: for 250 at power 100, 2 * 250 equals 5 * 100.
  for (long long power = 1; power <= match; power *= 10)
    if (match == power || match == 5 * power || (power >= 10 && 2LL * match == 5 * power))
      return true;
  return false;
}

// Text already as wide as the column is returned whole, so a large number shifts its row but loses
// no digits.
std::string PadLeft(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string FormatProgression(const SimSummary& s) {
  std::string out = "Player progression\n";
  // The headings are spaced for the widths 10, 10, 12, 8 and 12 used below; change both together.
  out += "     match     coins  experience    rank  grand prix\n";
  const int count = static_cast<int>(s.perMatch.size());
  for (int i = 0; i < count; ++i) {
    const int match = i + 1;
    // The last match is shown even when it is no step: a run of 30 prints 1, 5, 10, 25 and 30.
    if (!IsProgressionStep(match) && match != count) continue;
    const MatchRecord& r = s.perMatch[static_cast<std::size_t>(i)];
    out += PadLeft(std::to_string(match), 10) + PadLeft(std::to_string(r.coin), 10) +
           PadLeft(Fixed(r.exp, 1), 12) + PadLeft(std::to_string(r.rank), 8) +
           PadLeft(std::to_string(r.grandPrixCompleted), 12) + "\n";
  }
  return out;
}

// For 600 game seconds in 2 wall seconds on 4 workers this reports 300 times real time and 75 per
// worker. A wall time of zero or less gives a factor of 0.
std::string FormatSpeed(double simulatedSeconds, double wallSeconds, int workers) {
  const double factor = wallSeconds > 0.0 ? simulatedSeconds / wallSeconds : 0.0;
  std::string line = "simulated " + Fixed(simulatedSeconds, 0) + " s in " +
                     Fixed(wallSeconds, wallSeconds < 10.0 ? 2 : 1) + " s, " + Fixed(factor, 0) +
                     "\u00d7 real time on " + std::to_string(workers) +
                     (workers == 1 ? " worker" : " workers");
  if (workers > 1) line += " (" + Fixed(factor / workers, 0) + "\u00d7 per worker)";
  return line;
}

std::string SummaryJson(const SimSummary& s, double wallSeconds, int workers) {
  // The ordered variant keeps keys in the order they are assigned, so reordering these lines
  // changes the file.
  nlohmann::ordered_json j;
  j["seed"] = s.seed;
  j["bots"] = s.bots;
  j["timeLimitSeconds"] = s.timeLimitSeconds;
  j["matches"] = s.matches;
  j["decided"] = s.decided;
  j["timedOut"] = s.timedOut;
  j["wins"] = s.wins;
  j["places"] = s.places;
  j["meanPlayerEliminations"] = Rounded(s.meanPlayerEliminations, 4);
  j["meanMatchSeconds"] = Rounded(s.meanMatchSeconds, 4);
  j["eliminations"] = s.eliminations;
  j["eliminationsWithoutHitter"] = s.eliminationsWithoutHitter;
  j["simulatedSeconds"] = Rounded(s.simulatedSeconds, 4);
  j["frames"] = s.frames;
  j["errorLines"] = s.errorLines;
  auto errors = nlohmann::ordered_json::array();
  // A list of pairs that each start with a string becomes a JSON object, so each error is an
  // object with the keys "line" and "count".
  for (const auto& [text, count] : s.errors) errors.push_back({{"line", text}, {"count", count}});
  j["errors"] = errors;
  auto matches = nlohmann::ordered_json::array();
  for (const MatchRecord& r : s.perMatch) {
    matches.push_back({{"map", r.mapId},
                       {"cats", r.cats},
                       {"decided", r.decided},
                       {"timedOut", r.timedOut},
                       {"place", r.place},
                       {"playerEliminations", r.playerEliminations},
                       {"eliminations", r.eliminations},
                       {"eliminationsWithoutHitter", r.eliminationsWithoutHitter},
                       {"matchSeconds", Rounded(r.matchSeconds, 4)},
                       {"simulatedSeconds", Rounded(r.simulatedSeconds, 4)},
                       {"coin", r.coin},
                       {"exp", Rounded(r.exp, 1)},
                       {"rank", r.rank},
                       {"grandPrixCompleted", r.grandPrixCompleted}});
  }
  j["perMatch"] = matches;
  // Zero still writes the object, with a factor of 0; only a negative time leaves it out.
  if (wallSeconds >= 0.0) {
    // Wall clock: differs from run to run, unlike everything above.
    j["speed"] = {
        {"deterministic", false},
        {"wallSeconds", Rounded(wallSeconds, 4)},
        {"workers", workers},
        {"realTimeFactor", Rounded(wallSeconds > 0.0 ? s.simulatedSeconds / wallSeconds : 0.0, 1)}};
  }
  // dump throws on strings that are not valid UTF-8, so map names and error texts have to be.
  return j.dump(2) + "\n";
}

}  // namespace app::sim
