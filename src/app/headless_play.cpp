#include "app/headless_play.h"

#include <cstdio>

#include "content/main_scene.h"
#include "core/game_manager.h"
#include "platform/core/headless_runner.h"
#include "platform/services/application.h"
#include "platform/services/log.h"
#include "platform/services/player_prefs.h"
#include "platform/services/random.h"

namespace app {

int RunHeadless(const HeadlessPlayOptions& options) {
  if (!options.dataDirectory.empty()) engine::Application::SetDataDirectory(options.dataDirectory);
  if (options.seed) engine::Random::SetGlobalSeed(*options.seed);
  engine::PlayerPrefs::OpenDefault();

  engine::HeadlessRunner runner;
  engine::Scene& scene = runner.scene();
  scene.RegisterSceneBuilder("Main", [](engine::Scene& s) {
    content::BuildMainScene(s, content::BuiltInMainScene());
  });
  scene.LoadSceneNow("Main");
  const bool reached = runner.RunUntil(
      [] { return GameManager::instance && GameManager::instance->gameLoaded; }, 10.0);
  if (!reached) {
    engine::Log::Error("Start-up did not reach the main menu");
    return 1;
  }
  const double loadedAt = engine::Time::time();
  runner.RunFor(options.seconds);
  std::printf("Ringpaw %s ran headless: start-up reached %s after %.2f s of game time.\n",
              std::string(engine::Application::version()).c_str(),
              GameManager::instance->currentScene.c_str(), loadedAt);
  engine::PlayerPrefs::Close();
  return 0;
}

}  // namespace app
