#pragma once
// `ringpaw sim`: plays whole matches headless, as fast as the machine allows, with the real
// game, and sums them up. A run opens its own session: saved data in memory unless a data
// directory is given, and one seed for everything random, so a seed replays a run exactly.
#include <functional>
#include <string>

#include "app/sim/sim_options.h"
#include "app/sim/sim_summary.h"

namespace app::sim {

// Called after each match with the matches done so far and the number asked for.
using ProgressFn = std::function<void(int done, int total)>;

// Plays the matches and sums them up. False with the reason when the game never offered a
// match (the figures of the matches played until then are still in *summary).
bool Simulate(const SimOptions& options, SimSummary* summary, std::string* error,
              const ProgressFn& progress = {});

// The command: progress bar (when stderr is a terminal), summary table and speed on stdout,
// the JSON file if asked for. Returns the exit code.
int RunSim(const SimOptions& options);

}  // namespace app::sim
