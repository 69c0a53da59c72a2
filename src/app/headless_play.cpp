/*
 * Plays the game on simulated time with no window and turns the outcome into an exit code: 2 for
 * unusable content, 1 when the menu is not reached within 10 s of game time, otherwise 0.
 */
#include "app/headless_play.h"

#include <cstdio>
#include <string>

#include "core/game_manager.h"
#include "platform/core/headless_runner.h"
#include "platform/services/application.h"
#include "platform/services/log.h"

namespace app {

int RunHeadless(const SessionOptions& options, double seconds) {
  if (!LoadGameContent()) return 2;
  OpenSession(options);
  int exitCode = 0;
  {
    // The inner block destroys the runner and its scene before CloseSession removes the services.
    engine::HeadlessRunner runner;
    LoadMainScene(runner.scene(), /*withMeshes=*/false);
    if (runner.RunUntil(GameLoaded, 10.0)) {
      const double loadedAt = engine::Time::time();
      runner.RunFor(seconds);
      std::printf("Ringpaw %s ran headless: start-up reached %s after %.2f s of game time.\n",
                  std::string(engine::Application::version()).c_str(),
                  GameManager::instance->currentScene.c_str(), loadedAt);
    } else {
      engine::Log::Error("Start-up did not reach the main menu");
      exitCode = 1;
    }
  }
  CloseSession();
  return exitCode;
}

}  // namespace app
