// ringpaw_bench: Google Benchmark's usual output, then a short table that sets our match frame
// beside the raw floor and against the targets.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/services/log.h"

namespace {

struct Result {
  double milliseconds = 0.0;  // real time per iteration
  std::map<std::string, double> counters;
  std::string label;
};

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
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      Result& r = results[run.run_name.function_name + "/" + run.run_name.args];
      r.milliseconds = ToMilliseconds(run.GetAdjustedRealTime(), run.time_unit);
      for (const auto& [name, counter] : run.counters) r.counters[name] = counter.value;
      r.label = run.report_label;
    }
  }
  std::map<std::string, Result> results;
};

const Result* Find(const CollectingReporter& reporter, const std::string& key) {
  const auto it = reporter.results.find(key);
  return it == reporter.results.end() ? nullptr : &it->second;
}

void PrintSummary(const CollectingReporter& reporter) {
  std::printf("\n== Ringpaw benchmark summary ==\n");
  std::printf("Match frame (logic, physics, navigation, sequences; nothing drawn), per frame:\n");
  std::printf("  %-5s %-12s %10s %10s %9s %9s %9s %8s   %s\n", "cats", "map", "ours ms", "floor ms",
              "ours/floor", "bullet ms", "crowd ms", "in play", "targets");
  const int catCounts[] = {6, 24, 100};
  const char* targets[] = {"<= 0.25 ms, <= 1.3x floor", "<= 1.3x floor", "<= 2 ms, <= 1.3x floor"};
  for (int i = 0; i < 3; ++i) {
    const Result* ours = Find(reporter, "BM_MatchFrame/" + std::to_string(catCounts[i]));
    if (!ours) continue;
    auto counter = [&](const char* name) {
      const auto it = ours->counters.find(name);
      return it == ours->counters.end() ? 0.0 : it->second;
    };
    const double floorMs = counter("floor_us") * 1e-3;
    std::printf("  %-5d %-12s %10.4f %10.4f %8.2fx %9.4f %9.4f %8.1f   %s\n", catCounts[i],
                ours->label.c_str(), ours->milliseconds, floorMs,
                floorMs > 0.0 ? ours->milliseconds / floorMs : 0.0,
                counter("floor_bullet_us") * 1e-3, counter("floor_crowd_us") * 1e-3,
                counter("cats_in_play"), targets[i]);
  }
  const Result* six = Find(reporter, "BM_MatchFrame/6");
  const Result* hundred = Find(reporter, "BM_MatchFrame/100");
  if (six && hundred)
    std::printf("  growth 6 -> 100 cats: %.1fx the cats, %.1fx the frame cost (linear: <= %.1fx)\n",
                100.0 / 6.0, hundred->milliseconds / six->milliseconds, 100.0 / 6.0);

  std::printf("Services:\n");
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
