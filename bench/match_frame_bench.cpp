// The cost of one frame of a running match: game logic, physics, navigation and timed
// sequences, as the headless runner steps them (nothing is drawn). Beside it, in the same
// loop, two floors: Bullet and DetourCrowd alone doing the same steps from the same state,
// once with every collider meeting every other and the tops as triangles (the collider set
// before layers and convex tops), once with the scene's colliders as built.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "bench_support.h"
#include "core/game_manager.h"
#include "platform/core/headless_runner.h"
#include "platform/core/time.h"
#include "raw_floor.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_MatchFrame(benchmark::State& state) {
  const int cats = static_cast<int>(state.range(0));
  app::sim::MatchSession session;
  std::unique_ptr<bench::RawFloor> floor;
  std::unique_ptr<bench::RawFloor> asBuilt;
  std::string map;
  int frames = bench::kWindowFrames;
  double inPlay = 0.0;
  double floorSeconds = 0.0;
  double floorCrowd = 0.0;
  double floorBullet = 0.0;
  double asBuiltSeconds = 0.0;
  std::int64_t measured = 0;
  auto takeFloorParts = [&] {
    if (!floor) return;
    floorCrowd += floor->crowdSeconds();
    floorBullet += floor->physicsSeconds();
  };
  for (auto _ : state) {
    if (frames >= bench::kWindowFrames || session.decided()) {
      takeFloorParts();
      floor.reset();
      asBuilt.reset();
      std::string error;
      if (!bench::StartMatch(session, cats, &error, &map)) {
        state.SkipWithError(error.c_str());
        break;
      }
      floor = std::make_unique<bench::RawFloor>(session.scene(), bench::ColliderSet::kEveryPair);
      asBuilt = std::make_unique<bench::RawFloor>(session.scene(), bench::ColliderSet::kAsBuilt);
      frames = 0;
    }
    inPlay += session.catsInPlay();
    // Neither the player's thumb nor the copying into the floor is part of a frame.
    session.autopilot().Steer(session.scene(), session.manager());
    floor->Sync();
    asBuilt->Sync();
    const double fixedBefore = engine::Time::fixedTime();

    const auto start = Clock::now();
    session.runner().Step();
    state.SetIterationTime(SecondsSince(start));

    const int steps = static_cast<int>(
        std::lround((engine::Time::fixedTime() - fixedBefore) / engine::Time::kFixedDeltaTime));
    const auto floorStart = Clock::now();
    floor->Steps(steps);
    floorSeconds += SecondsSince(floorStart);
    const auto asBuiltStart = Clock::now();
    asBuilt->Steps(steps);
    asBuiltSeconds += SecondsSince(asBuiltStart);
    ++frames;
    ++measured;
  }
  takeFloorParts();
  if (measured == 0) return;
  const double n = static_cast<double>(measured);
  state.SetLabel(map);
  state.counters["cats_in_play"] = inPlay / n;
  // The floor per frame, in microseconds, and where it goes.
  state.counters["floor_us"] = 1e6 * floorSeconds / n;
  state.counters["floor_crowd_us"] = 1e6 * floorCrowd / n;
  state.counters["floor_bullet_us"] = 1e6 * floorBullet / n;
  state.counters["floor_as_built_us"] = 1e6 * asBuiltSeconds / n;
}

}  // namespace

BENCHMARK(BM_MatchFrame)->Arg(6)->Arg(24)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);
