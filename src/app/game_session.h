#pragma once
// What every way of running the game shares: where saved data lives, the seed, and a scene
// with physics, navigation and the interface's event system, holding the main scene.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/scene.h"

namespace app {

// Where advert requests go: nowhere (no native SDK on the desktop: rewarded actions are granted
// at once) or the desktop's demo channel, which shows an advert of its own.
enum class AdvertChannel { kNone, kDemo };

struct SessionOptions {
  std::optional<std::uint64_t> seed;
  std::filesystem::path dataDirectory;  // empty: the user's data directory
  bool inMemoryPrefs = false;           // nothing saved (simulation)
  AdvertChannel adverts = AdvertChannel::kNone;
  bool analytics = true;  // the analytics file; off records nothing
  bool cheats = false;    // the testers' panel on the main menu (and F1)
};

// Opens the saved data and seeds the generators. Call once per process run of the game.
void OpenSession(const SessionOptions& options);
void CloseSession();

// Reads the content file (the built-in one unless RINGPAW_CONTENT names another); false with a
// message on stderr when it cannot be used.
bool LoadGameContent();

// Gives the scene its systems and loads the main scene into it (LoadGameContent first).
// `firstScene` "Splash" shows the logo first (the desktop game when a person plays). Only a
// run that `playsSound` synthesises every sound as the scene is built; in any other, a sound
// is made the first time its samples or its length are asked for.
void LoadMainScene(engine::Scene& scene, bool withMeshes = true,
                   const std::string& firstScene = "Main", bool playsSound = true);

// Start-up has finished: the main menu is up.
bool GameLoaded();

// A first match waits on its hint panel. An automated player (the simulator, a run started by
// --auto-start) closes it the way a player does, with a click on its button: true when the
// panel is up and the click was queued. Call it once per panel shown.
bool CloseFirstMatchHint();

}  // namespace app
