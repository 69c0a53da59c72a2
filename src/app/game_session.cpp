#include "app/game_session.h"

#include <cstdio>

#include "content/content_location.h"
#include "content/main_scene.h"
#include "core/game_manager.h"
#include "platform/services/application.h"
#include "platform/services/player_prefs.h"
#include "platform/services/random.h"
#include "platform/scene_bridge/scene_bridge.h"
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

namespace {
std::optional<content::ContentData>& Content() {
  static std::optional<content::ContentData> data;
  return data;
}
}  // namespace

bool LoadGameContent() {
  if (Content()) return true;
  const content::ContentLocation where = content::ResolveContentPath();
  std::string error;
  Content() = content::LoadContent(where.path, &error);
  if (!Content()) {
    std::fprintf(stderr, "ringpaw: the game content cannot be used: %s\n", error.c_str());
    return false;
  }
  return true;
}

void LoadMainScene(engine::Scene& scene, bool withMeshes, const std::string& firstScene) {
  engine::InstallSceneBridge(scene);
  engine::EventSystem::Install(scene);
  scene.RegisterSceneBuilder("Main", [withMeshes](engine::Scene& s) {
    if (LoadGameContent()) content::BuildMainScene(s, *Content(), {.withMeshes = withMeshes});
  });
  scene.RegisterSceneBuilder("Splash", [](engine::Scene& s) {
    content::BuildSplashScene(s, "Main", 1.5f);
  });
  scene.LoadSceneNow(firstScene);
}

bool GameLoaded() { return GameManager::instance && GameManager::instance->gameLoaded; }

}  // namespace app
