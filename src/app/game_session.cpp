#include "app/game_session.h"

#include "content/main_scene.h"
#include "core/game_manager.h"
#include "platform/services/application.h"
#include "platform/services/player_prefs.h"
#include "platform/services/random.h"
#include "platform/simulation/simulation.h"
#include "platform/ui/event_system.h"

namespace app {

void OpenSession(const SessionOptions& options) {
  if (!options.dataDirectory.empty()) engine::Application::SetDataDirectory(options.dataDirectory);
  if (options.seed) {
    engine::Random::SetGlobalSeed(*options.seed);
    engine::Random::InitState(*options.seed);
  }
  if (options.inMemoryPrefs)
    engine::PlayerPrefs::OpenInMemory();
  else
    engine::PlayerPrefs::OpenDefault();
}

void CloseSession() { engine::PlayerPrefs::Close(); }

void LoadMainScene(engine::Scene& scene) {
  engine::InstallSimulation(scene);
  engine::EventSystem::Install(scene);
  scene.RegisterSceneBuilder("Main", [](engine::Scene& s) {
    content::BuildMainScene(s, content::BuiltInMainScene());
  });
  scene.LoadSceneNow("Main");
}

bool GameLoaded() { return GameManager::instance && GameManager::instance->gameLoaded; }

}  // namespace app
