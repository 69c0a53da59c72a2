#pragma once
// A main scene cut down to what start-up and the roster need: the game manager with its
// loading panel, quit prompt, video player and notice banner template, and the cat manager
// with a few cat templates, its three anchors and the new-cat badge.
#include <string>
#include <vector>

#include "collection/cat_manager.h"
#include "content/cat_template.h"
#include "core/game_manager.h"
#include "profile/notification_object.h"

namespace testsupport {

struct RosterScene {
  GameManager* gameManager = nullptr;
  CatManager* catManager = nullptr;
  std::vector<Bonkling*> templates;
};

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
  engine::GameObject& graveyard = scene.CreateGameObject("Graveyard", &cats.transform());
  graveyard.SetActive(false);  // roster copies carry progress, they do not play
  engine::GameObject& pocket = scene.CreateGameObject("Pocket", &cats.transform());
  engine::GameObject& stage = scene.CreateGameObject("MainMenuCatPos");
  CatManager& catManager = cats.AddComponent<CatManager>();
  for (Bonkling* t : built.templates) catManager.allBonklings.push_back(t);
  catManager.bonklingsDummyGraveyard = &graveyard.transform();
  catManager.bonklingsPocket = &pocket.transform();
  catManager.mainMenuCatPos = &stage.transform();
  engine::GameObject& badge = scene.CreateGameObject("NewCatBadge");
  badge.SetActive(false);
  catManager.alertGO = &badge;
  built.catManager = &catManager;

  engine::GameObject& manager = scene.CreateGameObject("GameManager");
  engine::GameObject& loading = scene.CreateGameObject("LoadingPanel", &manager.transform());
  loading.SetActive(false);
  engine::GameObject& quit = scene.CreateGameObject("QuitGamePanel", &manager.transform());
  quit.SetActive(false);
  auto& video = manager.AddComponent<engine::VideoPlayer>();
  video.clipName = "tutorial";
  GameManager& gm = manager.AddComponent<GameManager>();
  gm.loadingPanel = &loading;
  gm.quitGamePanel = &quit;
  gm.videoPlayer = &video;
  engine::GameObject& noticePocket = scene.CreateGameObject("NoticePocket", &manager.transform());
  engine::GameObject& banner = scene.CreateGameObject("NoticeBanner", &manager.transform());
  banner.SetActive(false);
  auto& notice = banner.AddComponent<NotificationObject>();
  notice.notiText = &scene.CreateGameObject("Text", &banner.transform()).AddComponent<engine::Text>();
  notice.notiImage = &scene.CreateGameObject("Image", &banner.transform()).AddComponent<engine::Image>();
  gm.notificationTemplate = &notice;
  gm.notificationPocket = &noticePocket.transform();
  built.gameManager = &gm;
  return built;
}

}  // namespace testsupport
