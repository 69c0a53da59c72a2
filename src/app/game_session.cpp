/*
 * Holds the process-wide setup that the ways of running the game share. OpenSession picks the
 * services to suit the options and installs them, LoadMainScene gives a scene its systems and
 * builders and loads the first one, and CloseSession removes the services. OpenSession must come
 * before LoadMainScene, which copies the cheat flag it leaves behind. The content is read once and
 * kept for later scene loads.
 */
#include "app/game_session.h"

#include <cstdio>

#include "content/content_location.h"
#include "content/main_scene.h"
#include "core/game_manager.h"
#include "platform/analytics/analytics_service.h"
#include "platform/notifications/stored_notification_service.h"
#include "platform/sdk/demo_native_sdk.h"
#include "platform/services/application.h"
#include "platform/services/install_services.h"
#include "platform/services/player_prefs.h"
#include "platform/scene_bridge/scene_bridge.h"
#include "app/pointer_script.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"

namespace app {

namespace {
// The scene builders run later, on every load of the main scene.
bool& CheatPanelWanted() {
  static bool wanted = false;
  return wanted;
}
}  // namespace

void OpenSession(const SessionOptions& options) {
  CheatPanelWanted() = options.cheats;
  engine::ServiceOptions services;
  services.inMemoryPrefs = options.inMemoryPrefs;
  services.dataDirectory = options.dataDirectory;
  services.seed = options.seed;
  // Reminders go with the saved data: kept in its file for `ringpaw reminders`, or in memory.
  if (!options.inMemoryPrefs) {
    engine::Application::SetDataDirectory(options.dataDirectory);
    services.notifications =
        std::make_unique<engine::StoredNotificationService>(engine::PlayerPrefs::DefaultFile());
  }
  if (options.adverts == AdvertChannel::kDemo)
    services.nativeSdk = std::make_unique<engine::DemoNativeSdk>();
  // A run that saves nothing keeps its analytics in memory too; switched off, none are kept.
  if (options.analytics && options.inMemoryPrefs) {
    services.analytics = std::make_unique<engine::InMemoryAnalytics>();
  } else if (options.analytics) {
    // Reached only when preferences are saved to disk, as the in-memory case was taken above. With
    // analytics off, services.analytics stays null.
    engine::Application::SetDataDirectory(options.dataDirectory);
    services.analytics = std::make_unique<engine::JsonLinesAnalytics>(
        engine::Application::StateDirectory() / "analytics.jsonl");
  }
  engine::InstallServices(std::move(services));
}

void CloseSession() { engine::RemoveServices(); }

namespace {
std::optional<content::ContentData>& Content() {
  static std::optional<content::ContentData> data;
  return data;
}
}  // namespace

bool LoadGameContent() {
  // Content already loaded is reused for the rest of the process. A failed load leaves the
  // optional empty, so a later call tries again.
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

void LoadMainScene(engine::Scene& scene, bool withMeshes, const std::string& firstScene,
                   bool playsSound) {
  engine::InstallSceneBridge(scene);
  engine::EventSystem::Install(scene);
  // A scene built without meshes gets no sounds either, even where playsSound is left at its
  // default of true.
  const bool withSounds = withMeshes && playsSound;
  // The flags are captured by value because the builder outlives this call; a later change to the
  // cheat flag does not reach a builder already registered.
  scene.RegisterSceneBuilder("Main", [withMeshes, withSounds,
                                      cheats = CheatPanelWanted()](engine::Scene& s) {
    if (LoadGameContent())
      content::BuildMainScene(s, *Content(), {.withMeshes = withMeshes,
                                              .withSounds = withSounds,
                                              .withCheatPanel = cheats});
  });
  scene.RegisterSceneBuilder("Splash", [](engine::Scene& s) {
    content::BuildSplashScene(s, "Main", 1.5f);
  });
  // Both builders must be registered by now, since firstScene picks one by name and the splash
  // scene is given "Main" as its successor.
  scene.LoadSceneNow(firstScene);
}

// The null check allows polling from the very start, before a GameManager exists.
bool GameLoaded() { return GameManager::instance && GameManager::instance->gameLoaded; }

bool CloseFirstMatchHint() {
  const GameManager* gm = GameManager::instance.get();
  engine::GameObject* panel = gm ? gm->newbiePanel.get() : nullptr;
  if (!panel || !panel->activeInHierarchy() || gm->newbieKnows) return false;
  // Buttons are tried in order until one accepts the click; if none does, the result is false and
  // no click is pending from here.
  for (engine::Button* button : panel->GetComponentsInChildren<engine::Button>())
    if (QueueClick(button->gameObject())) return true;
  return false;
}

}  // namespace app
