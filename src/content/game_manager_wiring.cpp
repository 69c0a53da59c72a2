// What the scene hands the game manager, concern by concern, and the controls bound to it.
#include "cat/camera_follow.h"
#include "cat/movement_analog.h"
#include "content/procedural/flags.h"
#include "content/procedural/sprites.h"
#include "content/scene_parts.h"
#include "core/game_manager.h"
#include "platform/components/media_components.h"
#include "platform/components/nav_components.h"
#include "platform/core/named_assets.h"
#include "platform/ui/input_field.h"

namespace content {

namespace {

// The two states of every panel animation the game plays: [0] opens, [1] closes.
const std::vector<std::string> kOpenClose = {"Open", "Close"};
const std::vector<std::string> kShowFade = {"Show", "Fade"};

}  // namespace

void WireSceneState(GameManager& gm, const Overlays& overlays, engine::VideoPlayer& video,
                    engine::Camera& matchCamera) {
  gm.loadingPanel = overlays.loadingPanel;
  gm.videoPlayer = &video;
  gm.mainCharacterCam = &matchCamera;
}

void WireContentTables(GameManager& gm, const ContentData& data, std::vector<MapObject> maps) {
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
}

void WireMatchWorld(GameManager& gm, const MatchWorld& world) {
  gm.matchSurface = world.surface;
  gm.mapMidPoint = world.mapMidPoint;
  gm.particlePocket = world.particlePocket;
  gm.bulletPocket = world.bulletPocket;
  gm.camFollowScriptRef = world.cameraFollow;
}

void WireMatchScreens(GameManager& gm, const MatchScreen& match, const Overlays& overlays) {
  gm.matchCanvas = match.canvas;
  gm.controlRef = match.control;
  gm.transitionPanel = overlays.transitionPanel;
  gm.transitionAnim = overlays.transitionAnim;
  gm.transitionAnimName = kShowFade;
  gm.countdownPanel = match.countdownPanel;
  gm.tutorialPanel = match.tutorialPanel;
  gm.tutorialAnim = match.tutorialAnim;
  gm.tutorialAnimName = kOpenClose;
  gm.killCountObj = match.killCountObj;
  gm.killCountText = match.killCountText;
  gm.killFeedText = match.killFeedText;
}

void WireMainMenu(GameManager& gm, const MainMenu& menu) {
  gm.mainMenuCanvas = menu.canvas;
  gm.getCoinButton = menu.coinButton;
  menu.startButton->onClick.AddPersistentListener(gm, "GameManager.OnStartButton",
                                                  &GameManager::OnStartButton);
}

void WireQuitPrompt(GameManager& gm, const Overlays& overlays) {
  gm.quitGamePanel = overlays.quitGamePanel;
  gm.quitAnim = overlays.quitAnim;
  gm.quitAnimName = kOpenClose;
  overlays.quitNo->onClick.AddPersistentListener<GameManager>(
      gm, "GameManager.ToggleQuitGameUI(false)", [](GameManager& g) { g.ToggleQuitGameUI(false); });
  // Leaving clears the reminders' badge and closes the prompt; the game itself goes on.
  overlays.quitYes->onClick.AddPersistentListener<GameManager>(
      gm, "GameManager.ToggleQuitGameUI(false)", [](GameManager& g) { g.ToggleQuitGameUI(false); });
}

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

}  // namespace content
