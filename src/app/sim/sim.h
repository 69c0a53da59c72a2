#pragma once
// `ringpaw sim`: plays whole matches headless, as fast as the machine allows, with the real
// game, and sums them up. A run opens its own session: saved data in memory unless a data
// directory is given. Each match gets a seed spread from the run's seed and its index and, in
// memory, starts from empty saved data, so a seed replays a run exactly on any number of
// workers (sim_workers.h).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/sim/sim_options.h"
#include "app/sim/sim_summary.h"
#include "app/sim/sim_workers.h"

namespace app::sim {

// Called as matches begin and end: per worker the index of the match it plays (-1: none), the
// matches done so far and the number asked for.
using ProgressFn = std::function<void(const std::vector<int>& playing, int done, int total)>;

// The worker processes a run plays on: --jobs, one per processor when unset, never more than
// the matches; one when the saved data lives in a directory (one player's record).
int WorkersFor(const SimOptions& options);

// Match `index` of the run of `options` with that seed, played in this process as the run
// plays it: the match's own seed and, in memory, empty saved data. The session must be open.
// What the process kept from matches before (the floors' navigation tiles, the pictures) makes
// no difference to how it plays.
MatchOutcome PlayRunMatch(const SimOptions& options, std::uint64_t seed, int index);

// Plays the matches and sums them up. False with the reason when the game never offered a
// match (the figures of the matches played until then are still in *summary).
bool Simulate(const SimOptions& options, SimSummary* summary, std::string* error,
              const ProgressFn& progress = {});

// The command: progress bar (when stderr is a terminal), summary table and speed on stdout,
// the JSON file if asked for. Returns the exit code.
int RunSim(const SimOptions& options);

}  // namespace app::sim
