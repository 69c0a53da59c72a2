#include "content/main_scene.h"

#include <memory>

#include "cat/camera_follow.h"
#include "cat/movement_analog.h"
#include "collection/cat_manager.h"
#include "content/arena_builder.h"
#include "content/collision_layers.h"
#include "content/procedural/flags.h"
#include "content/procedural/sprites.h"
#include "content/scene_parts.h"
#include "core/game_manager.h"
#include "platform/components/media_components.h"
#include "platform/components/nav_components.h"
#include "platform/core/named_assets.h"
#include "platform/services/log.h"
#include "platform/ui/input_field.h"

namespace content {

namespace {

void BuildCats(engine::Scene& scene, const ContentData& data, bool withMeshes, CatManager& cats,
               engine::Transform& stage) {
  engine::GameObject& templates = scene.CreateGameObject("CatTemplates");
  for (const CatContent& c : data.cats) {
    CatTemplateSpec spec = c.spec;
    spec.withMeshes = withMeshes;
    Bonkling& cat = BuildCatTemplate(scene, spec, &templates.transform());
    std::string error;
    if (!ApplyCatFields(cat, c, &error)) engine::Log::Error(error);
    cats.allBonklings.push_back(&cat);
  }
  // The roster copies carry progress only: their anchor stays off, out of play and sight.
  engine::GameObject& roster = scene.CreateGameObject("RosterCopies", &cats.transform());
  roster.SetActive(false);
  engine::GameObject& pocket = scene.CreateGameObject("BotPool", &cats.transform());
  cats.bonklingsDummyGraveyard = &roster.transform();
  cats.bonklingsPocket = &pocket.transform();
  cats.mainMenuCatPos = &stage;
}

}  // namespace

void WireProfileScreens(GameManager& gm, const ContentTuning& tuning, const MainMenu& menu,
                        const LevelUpScreen& levelUp) {
  gm.playerNameColorDefault = tuning.playerNameColorDefault;
  gm.playerNameColorChanged = tuning.playerNameColorChanged;
  gm.nameInputField = menu.nameField;
  gm.mainMenuName = menu.nameText;
  gm.nameInputFieldEmptyIcon = menu.emptyNameIcon;
  menu.nameField->onValueChanged.AddPersistentListener<GameManager>(
      gm, "GameManager.OnNameInputFieldChange",
      [](GameManager& g, const std::string&) { g.OnNameInputFieldChange(); });
  menu.nameField->onEndEdit.AddPersistentListener<GameManager>(
      gm, "GameManager.SetName", [](GameManager& g, const std::string&) { g.SetName(); });

  gm.coinAmountText = menu.coinText;
  gm.expAmountText = menu.expText;
  gm.rankNameText = menu.rankNameText;
  gm.mainMenuExpBar = menu.expBar;
  gm.mainMenuRankIcon = menu.rankIcon;
  gm.levelUpSequenceUIPanel = levelUp.panel;
  gm.levelUpSequenceCurrentLevelImage = levelUp.rankImage;
  gm.levelUpSequenceCurrentLevelName = levelUp.rankName;
  gm.genericBlockerPanel = levelUp.genericBlocker;
  levelUp.closeButton->onClick.AddPersistentListener(gm, "GameManager.CloseLevelUpSequenceUI",
                                                     &GameManager::CloseLevelUpSequenceUI);
}

void BuildMainScene(engine::Scene& scene, const ContentData& data, const MainSceneOptions& options) {
  const MapContent fallbackMap;
  const MapContent& firstMap = data.maps.empty() ? fallbackMap : data.maps.front();
  SetUpCollisionLayers(scene);
  World world = BuildWorld(scene, firstMap, options.withMeshes);
  MainMenu menu = BuildMainMenu(scene);
  LevelUpScreen levelUp = BuildLevelUpScreen(scene);
  MatchScreen match = BuildMatchScreen(scene);
  Overlays overlays = BuildOverlays(scene);

  // The maps hang under the match's navigation surface, which is rebuilt for the chosen one.
  auto& surface = world.arenas->gameObject().AddComponent<engine::NavMeshSurface>();
  std::vector<MapObject> maps;
  for (const MapContent& m : data.maps)
    maps.push_back(BuildArena(scene, m, world.arenas, options.withMeshes).map);

  engine::GameObject& catObject = scene.CreateGameObject("CatManager");
  CatManager& cats = catObject.AddComponent<CatManager>();
  BuildCats(scene, data, options.withMeshes, cats, *world.stage);

  auto& follow = world.cameraRig->AddComponent<CameraFollow>();
  follow.defaultOffset = data.tuning.defaultOffset;
  follow.offsetYIncrement = data.tuning.offsetYIncrement;
  follow.offsetZIncrement = data.tuning.offsetZIncrement;
  follow.introOffset = data.tuning.introOffset;

  engine::GameObject& managerObject = scene.CreateGameObject("GameManager");
  auto& video = managerObject.AddComponent<engine::VideoPlayer>();
  video.clipName = "tutorial";
  GameManager& gm = managerObject.AddComponent<GameManager>();
  gm.loadingPanel = overlays.loadingPanel;
  gm.quitGamePanel = overlays.quitGamePanel;
  gm.quitAnim = overlays.quitAnim;
  gm.quitAnimName = {"Open", "Close"};
  gm.videoPlayer = &video;
  gm.mainCharacterCam = world.camera;
  gm.maxEnemyCount = data.tuning.maxEnemyCount;
  gm.adGrowthSize = data.tuning.adGrowthSize;
  gm.mapsAvailable = std::move(maps);
  gm.mapSequence = data.mapSequence;
  gm.enemyNames = data.enemyNames;
  gm.catColor = data.catColor;
  for (int flag : data.enemyFlag) {
    auto sprite = std::make_shared<const engine::ImageData>(procedural::Flag(flag));
    engine::NamedAssets::Add(sprite);  // content and scripts may name a flag
    gm.enemyFlag.push_back(std::move(sprite));
  }
  for (const RankContent& r : data.rankDb) {
    const engine::Color c = r.rankSprite.color;
    engine::ImageData badge = procedural::RankBadge({c.r, c.g, c.b}, r.rankSprite.stars, 128);
    badge.name = "rank_badge_" + r.id;  // each rank's own, so a script can name it
    auto sprite = std::make_shared<const engine::ImageData>(std::move(badge));
    engine::NamedAssets::Add(sprite);
    gm.rankDb.emplace_back(r.id, r.name, r.expReq, r.specialAmount, sprite);
  }
  gm.matchSurface = &surface;
  gm.mapMidPoint = world.mapMidPoint;
  gm.particlePocket = world.particlePocket;
  gm.bulletPocket = world.bulletPocket;
  gm.controlRef = match.control;
  gm.camFollowScriptRef = &follow;
  gm.mainMenuCanvas = menu.canvas;
  gm.matchCanvas = match.canvas;
  gm.transitionPanel = overlays.transitionPanel;
  gm.transitionAnim = overlays.transitionAnim;
  gm.transitionAnimName = {"Show", "Fade"};
  gm.countdownPanel = match.countdownPanel;
  gm.tutorialPanel = match.tutorialPanel;
  gm.tutorialAnim = match.tutorialAnim;
  gm.tutorialAnimName = {"Open", "Close"};
  gm.killCountObj = match.killCountObj;
  gm.killCountText = match.killCountText;
  gm.killFeedText = match.killFeedText;
  gm.getCoinButton = menu.coinButton;
  WireProfileScreens(gm, data.tuning, menu, levelUp);

  menu.startButton->onClick.AddPersistentListener(gm, "GameManager.OnStartButton",
                                                  &GameManager::OnStartButton);
  overlays.quitNo->onClick.AddPersistentListener<GameManager>(
      gm, "GameManager.ToggleQuitGameUI(false)", [](GameManager& g) { g.ToggleQuitGameUI(false); });
  // Leaving clears the reminders' badge and closes the prompt; the game itself goes on.
  overlays.quitYes->onClick.AddPersistentListener<GameManager>(
      gm, "GameManager.ToggleQuitGameUI(false)", [](GameManager& g) { g.ToggleQuitGameUI(false); });
}

}  // namespace content
