#pragma once
// The command line of `ringpaw sim`: whole matches played headless by an autopilot.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace app::sim {

struct SimOptions {
  int matches = 10;
  // Unset: a seed is drawn from the clock and printed, so any run can be replayed.
  std::optional<std::uint64_t> seed;
  // Unset: the content's bot count.
  std::optional<int> bots;
  // Empty: the map sequence chooses, as in the game.
  std::string mapId;
  // Empty: saved data stays in memory, so a simulation never touches the player's saves.
  std::filesystem::path dataDirectory;
  std::filesystem::path jsonFile;  // empty: no JSON
  // Game seconds from the release of the cats after which an undecided match is given up.
  double timeLimitSeconds = 180.0;
  // Terminal progress bar on stderr; only drawn when stderr is a terminal.
  bool progress = true;
  // Worker processes playing matches side by side; 0: one per processor.
  int jobs = 0;
  // One player's run: the matches follow one another on the same saved data (in memory unless
  // a data directory is given), and a table shows the player's coins, experience, rank and
  // grand prix over it.
  bool progression = false;
};

inline constexpr int kMaxMatches = 1000000;
inline constexpr int kMaxJobs = 1024;
// The crowd steers at most 256 agents, and a platform holds about this many cats.
inline constexpr int kMaxBots = 200;

// Declares the options on `command` (the `sim` subcommand of the executable), writing into
// `options` when it is parsed. Ranges are checked by the parser, so a bad value is refused
// with a message naming the option.
void AddSimOptions(CLI::App& command, SimOptions& options);

// Parses the arguments that follow `sim`. On a bad command line returns false and sets *error
// to a one-line message; `--help` also returns false, with the help text in *error.
bool ParseSimArguments(const std::vector<std::string>& arguments, SimOptions* options,
                       std::string* error);

}  // namespace app::sim
