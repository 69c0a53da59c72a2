#pragma once
// The figures of a simulation run and their two forms: the table printed at the end and the
// JSON file. Both come only from what the matches did, so the same seed gives the same text
// byte for byte; the wall-clock speed is kept apart (its own line, its own JSON key).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/sim/match_runner.h"

namespace app::sim {

struct SimSummary {
  std::uint64_t seed = 0;
  int bots = 0;  // of the first match; the same for every match of a run
  double timeLimitSeconds = 0.0;
  int matches = 0;
  int decided = 0;
  int timedOut = 0;
  int wins = 0;
  std::vector<int> places;              // [i]: decided matches the player finished in place i + 1
  double meanPlayerEliminations = 0.0;  // over all matches
  double meanMatchSeconds = 0.0;        // release to decision, over decided matches
  int eliminations = 0;
  int eliminationsWithoutHitter = 0;
  double simulatedSeconds = 0.0;  // all game time, start-ups and set-ups included
  std::int64_t frames = 0;
  int errorLines = 0;                               // error lines the game logged
  std::vector<std::pair<std::string, int>> errors;  // the first distinct ones, with counts
  std::vector<MatchRecord> perMatch;
};

SimSummary Summarise(std::uint64_t seed, double timeLimitSeconds, std::vector<MatchRecord> records);

// The table; deterministic.
std::string FormatSummary(const SimSummary& summary);
// "simulated 612 s in 0.21 s, 2900× real time on 1 worker": wall clock, never the same twice;
// with several workers also the speed per worker.
// The player's progression after matches 1, 5, 10, 25, 50, 100, 250, ... and the last one:
// coins, experience, rank and completed grand prix; deterministic.
std::string FormatProgression(const SimSummary& summary);
std::string FormatSpeed(double simulatedSeconds, double wallSeconds, int workers = 1);
// The same figures as JSON. Everything but the "speed" object is deterministic; "speed" is
// left out when wallSeconds is negative.
std::string SummaryJson(const SimSummary& summary, double wallSeconds, int workers = 1);

}  // namespace app::sim
