// ringpaw_bench: Google Benchmark's usual output, then a short table that sets our match frame
// beside the raw floor and against the targets.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/log.h"

namespace {

// What PrintSummary needs of one benchmark; times are brought to one unit because the benchmarks
// report in different ones.
struct Result {
  double milliseconds = 0.0;  // real time per iteration
  std::map<std::string, double> counters;
  std::string label;
};

// Google Benchmark hands out times already scaled to the unit each benchmark chose, so the unit
// has to travel with the value. A match frame reported as 520 microseconds becomes 520 * 1e-3 =
// 0.52 ms.
double ToMilliseconds(double value, benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond:
      return value * 1e-6;
    case benchmark::kMicrosecond:
      return value * 1e-3;
    case benchmark::kMillisecond:
      return value;
    case benchmark::kSecond:
      return value * 1e3;
  }
  return value;
}

// Keeps every result while printing as the console reporter does.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Failed runs and aggregates such as the mean and median of repetitions are left out. A
      // benchmark that was skipped with an error has no entry, and its summary row disappears.
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      // The key is name, slash, arguments: "BM_MatchFrame/24", or "BM_SavedRecordWrite/" with a
      // bare trailing slash when there are no arguments. Repetitions share a key, so the last one
      // wins.
      Result& r = results[run.run_name.function_name + "/" + run.run_name.args];
      r.milliseconds = ToMilliseconds(run.GetAdjustedRealTime(), run.time_unit);
      for (const auto& [name, counter] : run.counters) r.counters[name] = counter.value;
      r.label = run.report_label;
    }
  }
  std::map<std::string, Result> results;
};

// The pointer reaches into the reporter's map, so it holds only while that map lives. Null means
// that the benchmark was filtered out or failed.
const Result* Find(const CollectingReporter& reporter, const std::string& key) {
  const auto it = reporter.results.find(key);
  return it == reporter.results.end() ? nullptr : &it->second;
}

// The Godot peers' milliseconds per frame, as scripts/bench.sh passes them:
// RINGPAW_PEERS="simple 6 0.031;ours 6 0.52;..." (variant, cats, ms).
std::map<std::pair<std::string, int>, double> PeersFromEnvironment() {
  std::map<std::pair<std::string, int>, double> peers;
  const char* text = std::getenv("RINGPAW_PEERS");
  if (!text) return peers;
  std::istringstream all(text);
  for (std::string entry; std::getline(all, entry, ';');) {
    std::istringstream in(entry);
    std::string variant;
    int cats = 0;
    double ms = 0.0;
    // An entry that does not parse whole is skipped, including a blank one. "simple 6 0.031" is
    // stored under {"simple", 6}; a repeated pair keeps the later time.
    if (in >> variant >> cats >> ms) peers[{variant, cats}] = ms;
  }
  return peers;
}

void PrintSummary(const CollectingReporter& reporter) {
  std::printf("\n== Ringpaw benchmark summary ==\n");
  std::printf("Match frame (logic, physics, navigation, sequences; nothing drawn), per frame:\n");
  std::printf("  floor: raw Bullet + DetourCrowd, every collider meeting every other and the tops\n"
              "  as triangles; floor as built: the same with the scene's layers and convex tops\n");
  std::printf("  %-5s %-12s %10s %10s %10s %10s %9s %9s %8s\n", "cats", "map", "ours ms", "floor ms",
              "built ms", "ours/built", "bullet ms", "crowd ms", "in play");
  // These must stay among the arguments BM_MatchFrame is registered with, since the keys are built
  // from them.
  const int catCounts[] = {6, 24, 100};
  for (int i = 0; i < 3; ++i) {
    const Result* ours = Find(reporter, "BM_MatchFrame/" + std::to_string(catCounts[i]));
    if (!ours) continue;
    // An absent counter reads as 0, and the ratio below then prints 0.00x rather than dividing by
    // zero.
    auto counter = [&](const char* name) {
      const auto it = ours->counters.find(name);
      return it == ours->counters.end() ? 0.0 : it->second;
    };
    const double floorMs = counter("floor_us") * 1e-3;
    const double builtMs = counter("floor_as_built_us") * 1e-3;
    std::printf("  %-5d %-12s %10.4f %10.4f %10.4f %9.2fx %9.4f %9.4f %8.1f\n", catCounts[i],
                ours->label.c_str(), ours->milliseconds, floorMs, builtMs,
                builtMs > 0.0 ? ours->milliseconds / builtMs : 0.0,
                counter("floor_bullet_us") * 1e-3, counter("floor_crowd_us") * 1e-3,
                counter("cats_in_play"));
  }
  const auto peers = PeersFromEnvironment();
  if (!peers.empty()) {
    std::printf("Beside the Godot 3 peer arenas (bench/peers/godot-arena), ms per frame:\n");
    std::printf("  %-5s %10s %12s %10s %12s %10s\n", "cats", "ours ms", "godot simple",
                "ours/simple", "godot ours", "ours/ours");
    for (int cats : catCounts) {
      const Result* ours = Find(reporter, "BM_MatchFrame/" + std::to_string(cats));
      if (!ours) continue;
      auto peer = [&](const char* variant) {
        const auto it = peers.find({variant, cats});
        return it == peers.end() ? 0.0 : it->second;
      };
      const double simple = peer("simple");
      // "ours" names a peer variant here, not our own measurement, so the last column sets our
      // frame against that peer.
      const double alike = peer("ours");
      std::printf("  %-5d %10.4f %12.4f %9.2fx %12.4f %9.2fx\n", cats, ours->milliseconds, simple,
                  simple > 0.0 ? ours->milliseconds / simple : 0.0, alike,
                  alike > 0.0 ? ours->milliseconds / alike : 0.0);
    }
  }
  // From 24 to 100 cats is 100 / 24 = 4.2 times the cats; a frame cost that grew by more than that
  // grew faster than linearly. Both runs are needed.
  const Result* twentyFour = Find(reporter, "BM_MatchFrame/24");
  const Result* hundred = Find(reporter, "BM_MatchFrame/100");
  if (twentyFour && hundred)
    std::printf("  growth 24 -> 100 cats: %.1fx the cats, %.1fx the frame cost (linear: <= %.1fx)\n",
                100.0 / 24.0, hundred->milliseconds / twentyFour->milliseconds, 100.0 / 24.0);

  std::printf("Services:\n");
  // One iteration resumes 1000 sequences, hence the division: 0.05 ms is 50,000 ns per step, or 50
  // ns per resume.
  if (const Result* r = Find(reporter, "BM_ResumedSequence/1000"))
    std::printf("  resumed timed sequence        %10.1f ns per resume\n",
                r->milliseconds * 1e6 / 1000.0);
  if (const Result* r = Find(reporter, "BM_SavedRecordWrite/"))
    std::printf("  saved player record write     %10.1f us (SQLite file, committed)\n",
                r->milliseconds * 1e3);
  for (int map = 0; map < 5; ++map) {
    if (const Result* r = Find(reporter, "BM_NavMeshBuild/" + std::to_string(map)))
      std::printf("  navigation mesh build %-13s %6.2f ms\n", r->label.c_str(), r->milliseconds);
  }
  for (int meshes = 0; meshes < 2; ++meshes) {
    if (const Result* r = Find(reporter, "BM_StartupToMainMenu/" + std::to_string(meshes)))
      std::printf("  start-up to MAINMENU (%s) %6.1f ms, %.0f frames\n", r->label.c_str(),
                  r->milliseconds, r->counters.count("frames") ? r->counters.at("frames") : 0.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Initialize takes its own flags out of argv, so what remains afterwards is unknown and ends the
  // program with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The game's log lines would interleave with the tables.
  engine::Log::Silence();
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintSummary(reporter);
  benchmark::Shutdown();
  return 0;
}
