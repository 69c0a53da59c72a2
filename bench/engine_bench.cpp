// Costs of single engine services the game leans on: resuming a timed sequence, writing a
// saved record to a real file, building an arena's navigation mesh, and start-up to the main
// menu.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/game_session.h"
#include "bench_support.h"
#include "core/game_manager.h"
#include "platform/components/nav_components.h"
#include "platform/core/component.h"
#include "platform/core/headless_runner.h"
#include "platform/core/sequence.h"
#include "platform/nav/nav_mesh.h"
#include "platform/services/player_prefs.h"

namespace {

// A behaviour whose sequences each wait out a timed wait every frame.
class Ticker final : public engine::Behaviour {
  ENGINE_COMPONENT(Ticker)

 public:
  std::int64_t resumes = 0;
  engine::Sequence Tick() {
    for (;;) {
      // A wait of no time resumes in the next frame: one resume per sequence per frame.
      co_await engine::Wait(0.0);
      ++resumes;
    }
  }
};

void BM_ResumedSequence(benchmark::State& state) {
  const int sequences = static_cast<int>(state.range(0));
  engine::HeadlessRunner runner;
  engine::GameObject& object = runner.scene().CreateGameObject("Ticker");
  auto& ticker = object.AddComponent<Ticker>();
  for (int i = 0; i < sequences; ++i) ticker.StartSequence(ticker.Tick());
  runner.Step();
  const std::int64_t before = ticker.resumes;
  for (auto _ : state) runner.Step();
  state.SetItemsProcessed(ticker.resumes - before);
  state.counters["per_resume_ns"] =
      benchmark::Counter(static_cast<double>(ticker.resumes - before),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The player record as the profile saves it: '|' between fields, the last one included.
std::string PlayerRecord(std::int64_t coins) {
  return "Player|12|3450|" + std::to_string(coins) +
         "|87|23|141|19|2024-03-05 20:05:09|2024-03-06 08:12:44|1|0|3|1|0|1|250|0|1|";
}

void BM_SavedRecordWrite(benchmark::State& state) {
  char pattern[] = "/tmp/ringpaw-bench-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  if (!made) {
    state.SkipWithError("cannot make a temporary directory");
    return;
  }
  const std::filesystem::path dir(made);
  if (!engine::PlayerPrefs::Open(dir / "prefs.db")) {
    state.SkipWithError("cannot open the saved data file");
  } else {
    std::int64_t coins = 0;
    for (auto _ : state) engine::PlayerPrefs::SetString("player", PlayerRecord(++coins));
  }
  // The other benchmarks keep their saved data in memory.
  engine::PlayerPrefs::OpenInMemory();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

void BM_NavMeshBuild(benchmark::State& state) {
  if (!bench::EnsureSession()) {
    state.SkipWithError("the game content cannot be used");
    return;
  }
  engine::HeadlessRunner runner;
  app::LoadMainScene(runner.scene(), /*withMeshes=*/false);
  auto* manager = runner.scene().FindObjectOfType<GameManager>(true);
  const int map = static_cast<int>(state.range(0));
  if (!manager || !manager->matchSurface || map >= manager->GetAvailableMapCount()) {
    state.SkipWithError("no such map");
    return;
  }
  manager->ActiveChosenMap(map);
  state.SetLabel(manager->mapsAvailable[static_cast<std::size_t>(map)].id);
  // A process keeps the tiles of the floors it built; forgetting them each time measures what
  // Recast costs the first match of a map, not a copy of a kept tile.
  for (auto _ : state) {
    state.PauseTiming();
    engine::nav::ForgetKeptTiles();
    state.ResumeTiming();
    benchmark::DoNotOptimize(manager->matchSurface->BuildNavMesh());
  }
}

// Wall time from an empty scene to "MAINMENU". Headless frames never wait for the clock, so
// the start-up sequence's own waits (0.7 s of game time) cost only the frames they span.
void BM_StartupToMainMenu(benchmark::State& state) {
  if (!bench::EnsureSession()) {
    state.SkipWithError("the game content cannot be used");
    return;
  }
  const bool withMeshes = state.range(0) != 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    std::optional<engine::HeadlessRunner> runner(std::in_place);
    app::LoadMainScene(runner->scene(), withMeshes);
    if (!runner->RunUntil(app::GameLoaded, 10.0)) {
      state.SkipWithError("start-up did not reach the main menu");
      break;
    }
    frames = engine::Time::frameCount();
    state.PauseTiming();
    runner.reset();
    state.ResumeTiming();
  }
  state.SetLabel(withMeshes ? "with meshes" : "without meshes");
  state.counters["frames"] = static_cast<double>(frames);
}

}  // namespace

BENCHMARK(BM_ResumedSequence)->Arg(1000);
BENCHMARK(BM_SavedRecordWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NavMeshBuild)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupToMainMenu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
