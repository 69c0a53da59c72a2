#include "content/main_scene.h"

#include "collection/cat_manager.h"
#include "core/game_manager.h"
#include "platform/components/media_components.h"

namespace content {

MainSceneSpec BuiltInMainScene() {
  MainSceneSpec spec;
  spec.cats = {
      {.id = "BAL_0", .catName = "Ball", .look = {}},
      {.id = "TAB_1", .catName = "Tabby",
       .look = {.furColor = {0.55f, 0.55f, 0.6f}, .pattern = procedural::CatPattern::kStriped}},
      {.id = "SIA_2", .catName = "Siam",
       .look = {.furColor = {0.95f, 0.9f, 0.8f}, .pattern = procedural::CatPattern::kColorpoint}},
  };
  return spec;
}

MainScene BuildMainScene(engine::Scene& scene, const MainSceneSpec& spec) {
  MainScene built;
  engine::GameObject& templates = scene.CreateGameObject("CatTemplates");
  std::vector<Bonkling*> cats;
  for (const CatTemplateSpec& cat : spec.cats)
    cats.push_back(&BuildCatTemplate(scene, cat, &templates.transform()));

  engine::GameObject& catObject = scene.CreateGameObject("CatManager");
  engine::GameObject& graveyard = scene.CreateGameObject("RosterCopies", &catObject.transform());
  graveyard.transform().SetPosition({0.f, -100.f, 0.f});  // out of sight, below the sea
  engine::GameObject& pocket = scene.CreateGameObject("BotPool", &catObject.transform());
  engine::GameObject& stage = scene.CreateGameObject("MainMenuCatPos");
  CatManager& catManager = catObject.AddComponent<CatManager>();
  for (Bonkling* cat : cats) catManager.allBonklings.push_back(cat);
  catManager.bonklingsDummyGraveyard = &graveyard.transform();
  catManager.bonklingsPocket = &pocket.transform();
  catManager.mainMenuCatPos = &stage.transform();
  built.catManager = &catObject;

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
  built.gameManager = &manager;
  return built;
}

}  // namespace content
