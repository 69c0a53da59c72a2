#pragma once
// Assembles the main scene from the content: the world and its camera, the maps, the cat
// templates, the menus and the match screen, and the managers with every field wired.
#include "content/content_data.h"
#include "platform/core/scene.h"

namespace content {

struct MainSceneOptions {
  // Without meshes nothing is drawn: tests and the simulator skip building them.
  bool withMeshes = true;
  // Without, the clips are synthesised only when first wanted: runs that play nothing skip
  // synthesis. With, all are made as the scene is built, so none is made while playing.
  bool withSounds = true;
  // The testers' panel (--cheats): absent from the game a player gets.
  bool withCheatPanel = false;
};

void BuildMainScene(engine::Scene& scene, const ContentData& data,
                    const MainSceneOptions& options = {});

// The splash: the logo on the backdrop, then `nextScene` after `seconds`.
void BuildSplashScene(engine::Scene& scene, const std::string& nextScene, float seconds);

}  // namespace content
