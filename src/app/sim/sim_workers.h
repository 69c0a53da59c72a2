#pragma once
// Matches played side by side on worker processes. The game keeps its clocks, input, random
// generators and saved data in process-wide state, so each worker is a process of its own: a
// fork of this one, with the content already loaded. Workers take the next match index from a
// counter they share, play it, and send its figures back over a pipe; the caller gets them
// ordered by index, so what a run sums up never depends on which worker played what.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/sim/match_runner.h"

namespace app::sim {

// One match as its worker reported it.
struct MatchOutcome {
  bool played = false;  // false: the game never offered the match (see `reason`)
  std::string reason;
  MatchRecord record;
  int errorLines = 0;                               // error lines the game logged in it
  std::vector<std::pair<std::string, int>> errors;  // the distinct ones, with counts
};

// Plays match `index` in the calling process.
using PlayOne = std::function<MatchOutcome(int index)>;

// What the workers are doing: per worker the index of the match it plays, or -1 once it has
// no more; and the matches finished so far.
using WorkersProgress = std::function<void(const std::vector<int>& playing, int done)>;

// Plays matches 0 .. count-1 on `workers` processes (at least 1; with 1 in this process). Each
// worker runs `setUp` once before its first match. After a match that was not played, no
// worker starts another; the matches already begun are finished. The outcomes come by index,
// up to and including the first that was not played. False with the reason when a worker
// could not be started or stopped without reporting.
bool PlayOnWorkers(int count, int workers, const std::function<void()>& setUp,
                   const PlayOne& play, std::vector<MatchOutcome>* outcomes, std::string* error,
                   const WorkersProgress& progress = {});

// The worker count a run uses when none is asked for: one per processor.
int DefaultWorkerCount();

}  // namespace app::sim
