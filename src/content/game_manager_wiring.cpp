// What the scene hands the game manager, concern by concern, and the controls bound to it.
#include "cat/camera_follow.h"
#include "cat/movement_analog.h"
#include "content/procedural/flags.h"
#include "content/procedural/place_badges.h"
#include "content/procedural/sprites.h"
#include "content/remembered_pictures.h"
#include "content/scene_parts.h"
#include "content/ui_builder.h"
#include "core/game_manager.h"
#include "platform/components/media_components.h"
#include "platform/components/nav_components.h"
#include "platform/core/named_assets.h"
#include "platform/services/application.h"
#include "profile/notification_object.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"

namespace content {

namespace {

const std::vector<std::string> kShowFade = {"Show", "Fade"};

}  // namespace

// The video player and camera are kept as pointers, not copied, so both objects must live as long
// as the game manager uses them. The overlays struct is only read during the call.
void WireSceneState(GameManager& gm, const Overlays& overlays, engine::VideoPlayer& video,
                    engine::Camera& matchCamera) {
  gm.loadingPanel = overlays.loadingPanel;
  gm.videoPlayer = &video;
  gm.mainCharacterCam = &matchCamera;
}

// Plain values are overwritten, but enemyFlag and rankDb grow by appending, so a second call on
// the same manager would list the flags and ranks twice. The map list arrives by value and is
// moved in to spare a copy.
void WireContentTables(GameManager& gm, const ContentData& data, std::vector<MapObject> maps) {
  gm.maxEnemyCount = data.tuning.maxEnemyCount;
  gm.adGrowthSize = data.tuning.adGrowthSize;
  gm.mapsAvailable = std::move(maps);
  gm.mapSequence = data.mapSequence;
  gm.enemyNames = data.enemyNames;
  gm.catColor = data.catColor;
  for (int flag : data.enemyFlag) {
    // The key holds the flag number, the one input the drawing takes, so different flags get
    // different keys. The lambda copies the number and depends on nothing else in the loop.
    auto sprite = RememberedPicture(PictureKey("flag", flag), [flag] { return procedural::Flag(flag); });
    engine::NamedAssets::Add(sprite);  // content and scripts may name a flag
    // The move comes last because Add above still needs the sprite; moved earlier, Add would
    // receive a moved-from one.
    gm.enemyFlag.push_back(std::move(sprite));
  }
  for (const RankContent& r : data.rankDb) {
    const engine::Color c = r.rankSprite.color;
    // The rank id is in the key because the picture's name contains it: two ranks with the same
    // colour and stars would otherwise share a key, and with it one name. Alpha goes into neither
    // the key nor the drawing.
    auto sprite = RememberedPicture(
        PictureKey("rank_badge", r.id, c.r, c.g, c.b, r.rankSprite.stars), [&] {
          // This lambda captures by reference, and c lives only for this pass of the loop, so the
          // drawing has to happen before the pass ends.
          engine::ImageData badge = procedural::RankBadge({c.r, c.g, c.b}, r.rankSprite.stars, 128);
          badge.name = "rank_badge_" + r.id;  // each rank's own, so a script can name it
          return badge;
        });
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

// The coin, start and growth buttons are used without a null check, so the menu must be fully
// built before this runs.
void WireMainMenu(GameManager& gm, const MainMenu& menu) {
  gm.mainMenuCanvas = menu.canvas;
  gm.getCoinButton = menu.coinButton;
  gm.getCoinButtonImage = menu.coinButton->GetComponent<engine::Image>();
  // Keeps the picture the button carries at wiring time. A button without an Image leaves
  // coinButtonSprite as it was.
  if (gm.getCoinButtonImage) gm.coinButtonSprite = gm.getCoinButtonImage->sprite;
  menu.startButton->onClick.AddPersistentListener(gm, "GameManager.OnStartButton",
                                                  &GameManager::OnStartButton);
  gm.adGrowthButton = menu.growthButton;
  menu.growthButton->onClick.AddPersistentListener(gm, "GameManager.OnAdGrowthButton",
                                                   &GameManager::OnAdGrowthButton);
}

void WireQuitPrompt(GameManager& gm, const Overlays& overlays) {
  gm.quitGamePanel = overlays.quitGamePanel;
  gm.quitAnim = overlays.quitAnim;
  gm.quitAnimName = kOpenClose;
  // ToggleQuitGameUI takes a bool, so a lambda fixes it to false for this button.
  overlays.quitNo->onClick.AddPersistentListener<GameManager>(
      gm, "GameManager.ToggleQuitGameUI(false)", [](GameManager& g) { g.ToggleQuitGameUI(false); });
  // Leaving clears the reminders' badge and closes the prompt; then the game ends, as a player
  // who confirms leaving expects of the window.
  overlays.quitYes->onClick.AddPersistentListener<GameManager>(
      gm, "GameManager.ConfirmQuitGame, Application.Quit", [](GameManager& g) {
        // Both calls sit in one listener, so their order is fixed here and does not depend on how
        // the event runs separate listeners.
        g.ConfirmQuitGame();
        engine::Application::Quit();
      });
}

void WireProfileScreens(GameManager& gm, const ContentTuning& tuning, const MainMenu& menu,
                        const LevelUpScreen& levelUp) {
  gm.playerNameColorDefault = tuning.playerNameColorDefault;
  gm.playerNameColorChanged = tuning.playerNameColorChanged;
  gm.nameInputField = menu.nameField;
  gm.mainMenuName = menu.nameText;
  gm.nameInputFieldEmptyIcon = menu.emptyNameIcon;
  // The event's text is dropped because the handler takes no argument; the field itself was stored
  // as nameInputField above, so the manager can read it there.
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

void WireResultScreen(GameManager& gm, const ContentData& data, const ResultScreen& r,
                      const RewardFlight& flight, const MainMenu& menu, const World& world) {
  for (const RewardContent& row : data.matchRewardRank)
    gm.matchRewardRank.emplace_back(row.coinAmount, row.expAmount);
  gm.resultRankingNameString = data.resultRankingNameString;
  // One badge per reward row, so resultRankingSprite[i] belongs to matchRewardRank[i] as long as
  // both lists start empty: three rows give badges 0, 1 and 2.
  for (int place = 0; place < static_cast<int>(data.matchRewardRank.size()); ++place)
    gm.resultRankingSprite.push_back(RememberedPicture(
        PictureKey("place_badge", place), [place] { return procedural::PlaceBadge(place); }));
  // The coin sits at index 0 and the experience star at index 1. The list is assigned whole, so
  // unlike the two above it does not grow on a second call.
  gm.rewardTypeSprite = {ui::IconSprite(procedural::IconKind::kCoin),
                         ui::IconSprite(procedural::IconKind::kExperienceStar)};
  gm.grandPrixReward = data.tuning.grandPrixReward;

  gm.resultPanel = r.resultPanel;
  gm.resultPanelBlackBG = r.blackBackdrop;
  gm.victoryBG = r.victoryBG;
  gm.victoryFX = r.victoryFX;
  gm.winHeader = r.winHeader;
  gm.loseHeader = r.loseHeader;
  gm.rankingBG = r.rankingBG;
  gm.rankingImage = r.rankingImage;
  gm.rankingText = r.rankingText;
  gm.totalKilledBG = r.totalKilledBG;
  gm.totalKillText = r.totalKillText;
  gm.expGetBG = r.expGetBG;
  gm.expGetText = r.expGetText;
  gm.coinGetBG = r.coinGetBG;
  gm.coinGetText = r.coinGetText;
  gm.doubleRewardContainer = r.doubleRewardContainer;
  gm.resultEndContainer = r.resultEndContainer;
  gm.quitMatchButton = r.quitMatchButton;
  gm.particleCam = world.particleCam;

  gm.saveCatWatchAdPanel = r.saveCatPanel;
  gm.saveCatWatchAdPanelAnim = r.saveCatAnim;
  gm.saveCatAnimName = {"Open", "Close"};
  gm.saveCatTimerProgressBar = r.saveCatTimerBar;
  gm.mainCharacterSpawnPoint = world.stage;
  // The position is read here, at wiring, so the rig must already stand at its default place.
  gm.mainCharacterCamDefaultPos = world.cameraRig->transform().position();

  gm.flyingRewardTemplate = flight.iconTemplate;
  gm.flyingRewardPocket = flight.pocket;
  gm.coinDestination = flight.coinDestination;
  gm.expDestination = flight.expDestination;
  // The rectangle wanted is that of the text's parent, so both texts must already be placed under
  // their parents. The transform's address is kept, so the parents must outlive its use.
  gm.coinBGRT = &engine::RectTransformOf(menu.coinText->transform().parent()->gameObject());
  gm.expBGRT = &engine::RectTransformOf(menu.expText->transform().parent()->gameObject());

  r.quitMatchButton->onClick.AddPersistentListener(gm, "GameManager.OnQuitMatchButton",
                                                   &GameManager::OnQuitMatchButton);
  // This button and the two below are bound without being stored, unlike quitMatchButton.
  r.doubleRewardButton->onClick.AddPersistentListener(gm, "GameManager.WatchAdDoubleReward",
                                                      &GameManager::WatchAdDoubleReward);
  r.saveCatAccept->onClick.AddPersistentListener(gm, "GameManager.ConfirmToSaveCatWithAds",
                                                 &GameManager::ConfirmToSaveCatWithAds);
  r.saveCatDecline->onClick.AddPersistentListener(gm, "GameManager.RejectToSaveCatWithAds",
                                                  &GameManager::RejectToSaveCatWithAds);
}

void WireNotices(GameManager& gm, const NoticeBanners& notices) {
  gm.notificationTemplate = notices.bannerTemplate;
  gm.notificationPocket = notices.pocket;
}

// Stores the address, so the camera object must outlive the manager's use of it.
void WireShopViews(GameManager& gm, engine::GameObject& dressingRoomCamera) {
  gm.dressingRoomCam = &dressingRoomCamera;
}

}  // namespace content
