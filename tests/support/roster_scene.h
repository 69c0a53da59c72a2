#pragma once
// A main scene cut down to what start-up and the roster need: the game manager with its
// loading panel, quit prompt, video player, match camera and notice banner template, and the
// cat manager with a few cat templates, its three anchors and the new-cat badge.
#include <string>
#include <vector>

#include "collection/cat_manager.h"
#include "content/cat_template.h"
#include "content/scene_parts.h"
#include "core/game_manager.h"
#include "platform/components/media_components.h"
#include "platform/components/render_components.h"
#include "profile/notification_object.h"

namespace testsupport {

struct RosterScene {
  GameManager* gameManager = nullptr;
  CatManager* catManager = nullptr;
  std::vector<Bonkling*> templates;
  content::Overlays overlays;
};

// Built and wired by the same builders as the shipped scene, with test cats.
inline RosterScene BuildRosterScene(engine::Scene& scene,
                                    const std::vector<std::string>& catIds = {"BAL_0", "TAB_1",
                                                                              "SIA_2"}) {
  RosterScene built;
  engine::GameObject& templates = scene.CreateGameObject("Templates");
  for (const std::string& id : catIds)
    built.templates.push_back(
        &content::BuildCatTemplate(
            scene, {.id = id, .catName = "Cat " + id, .look = {}, .withMeshes = false},
            &templates.transform()));

  engine::GameObject& cats = scene.CreateGameObject("CatManager");
  engine::GameObject& stage = scene.CreateGameObject("MainMenuCatPos");
  CatManager& catManager = cats.AddComponent<CatManager>();
  content::WireCatManager(scene, catManager, built.templates, stage.transform());
  engine::GameObject& badge = scene.CreateGameObject("NewCatBadge");
  badge.SetActive(false);
  catManager.alertGO = &badge;
  built.catManager = &catManager;

  built.overlays = content::BuildOverlays(scene);
  // The match camera, parked and switched off until a match begins.
  engine::GameObject& cameraObject = scene.CreateGameObject("MatchCamera");
  cameraObject.SetActive(false);
  auto& camera = cameraObject.AddComponent<engine::Camera>();

  engine::GameObject& manager = scene.CreateGameObject("GameManager");
  auto& video = manager.AddComponent<engine::VideoPlayer>();
  video.clipName = "tutorial";
  GameManager& gm = manager.AddComponent<GameManager>();
  content::WireSceneState(gm, built.overlays, video, camera);
  content::WireQuitPrompt(gm, built.overlays);
  content::WireNotices(gm, content::BuildNoticeBanners(scene));
  built.gameManager = &gm;
  return built;
}

}  // namespace testsupport
