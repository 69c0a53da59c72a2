/*
 * Binds each command-line option of a simulation run to a field of SimOptions, so parsing writes
 * the values straight into the struct. The same declarations serve an App the caller owns and the
 * throwaway one built for a plain argument list. An option left out keeps the field's initial
 * value.
 */
#include "app/sim/sim_options.h"

#include <CLI/CLI.hpp>

#include "app/command_line.h"

namespace app::sim {

// The App keeps references to the fields, so `options` has to outlive the parse.
void AddSimOptions(CLI::App& command, SimOptions& options) {
  command.add_option("--matches", options.matches, "Whole matches to play")
      ->check(CLI::Range(1, kMaxMatches))
      ->capture_default_str();
  AddSeedOption(command, options.seed,
                "Seed of the run; the same seed gives the same summary (default: from the "
                "clock, printed)");
  command.add_option("--bots", options.bots, "Bots per match (default: the content's)")
      ->check(CLI::Range(1, kMaxBots));
  command.add_option("--map", options.mapId,
                     "Play every match on this map (its id, e.g. MAP_YARD; default: the map "
                     "sequence, as in the game)");
  command.add_option("--data-dir", options.dataDirectory,
                     "Keep saved data here (default: in memory; the player's saves are never "
                     "touched)");
  command.add_option("--json", options.jsonFile, "Also write the figures to this JSON file");
  // NaN is neither below 1 nor above 86400, so the range needs the finite check beside it.
  command
      .add_option("--time-limit", options.timeLimitSeconds,
                  "Game seconds after the release at which an undecided match is given up")
      ->check(FiniteNumber())
      ->check(CLI::Range(1.0, 86400.0))
      ->capture_default_str();
  // The leading '!' makes the flag store false; `--progress` below sets another field, not the
  // bar.
  command.add_flag("!--no-progress", options.progress, "No progress bar");
  // 0 cannot be typed: it stays the mark for unset, which WorkersFor replaces. With 8 jobs and 3
  // matches it gives 3 workers.
  command
      .add_option("--jobs", options.jobs,
                  "Worker processes playing matches side by side (default: one per processor; "
                  "1 with --data-dir or --progress); the summary is the same for any number")
      ->check(CLI::Range(1, kMaxJobs));
  command.add_flag("--progress", options.progression,
                   "Play the matches as one player's run and print the player's progression: "
                   "coins, experience, rank and grand prix after matches 1, 5, 10, 25, 50, "
                   "100, ...");
}

bool ParseSimArguments(const std::vector<std::string>& arguments, SimOptions* options,
                       std::string* error) {
  CLI::App command{"Plays whole matches headless", "ringpaw sim"};
  AddSimOptions(command, *options);
  // The parser skips argv[0] as the program's name, so the real arguments start at index 1.
  std::vector<const char*> argv{"ringpaw sim"};
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  // CallForHelp derives from ParseError and must be caught first, or the help text would be lost.
  try {
    command.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::CallForHelp&) {
    if (error) *error = command.help();
    return false;
  } catch (const CLI::ParseError& e) {
    if (error) *error = e.what();
    return false;
  }
  if (error) error->clear();
  return true;
}

}  // namespace app::sim
