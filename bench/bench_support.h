#pragma once
// What the benchmarks share: one seeded in-memory session for the whole process (nothing is
// ever saved to the player's data), and matches started the way the simulator starts them.
#include <string>

#include "app/sim/match_runner.h"

namespace bench {

// Frames of a match measured from the release of the cats before a fresh match is set up:
// five seconds of game time, early enough that nearly every cat is still on the map.
inline constexpr int kWindowFrames = 300;

// Opens the session once (seed 7, saved data in memory); false when the content is unusable.
bool EnsureSession();

// A fresh match with `cats` cats (the player's included), released and ready to step. On the
// map the sequence starts with, or, when that one cannot hold so many cats apart, on the first
// map that can. *mapId (when given) tells which.
bool StartMatch(app::sim::MatchSession& session, int cats, std::string* error,
                std::string* mapId = nullptr);

}  // namespace bench
