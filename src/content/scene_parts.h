#pragma once
// The parts the main scene is assembled from, each built by its own file. Internal to the
// scene builders.
#include <string>
#include <vector>

#include "content/content_data.h"
#include "core/map_object.h"
#include "platform/components/render_components.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

class Bonkling;
class CameraFollow;
class CatManager;
class DailyMissionManager;
class GameManager;
class MovementAnalog;
class NotificationObject;
class PushNotificationManager;
class ShopManager;

namespace engine {
class Animator;
class InputField;
class NavMeshSurface;
class RawImage;
class VideoPlayer;
}  // namespace engine

namespace content {

// The two states of every panel animation the game plays: [0] opens, [1] closes.
inline const std::vector<std::string> kOpenClose = {"Open", "Close"};

struct World {
  engine::Camera* camera = nullptr;          // the match camera, also the menu's
  engine::GameObject* cameraRig = nullptr;
  engine::Transform* stage = nullptr;        // where the main-menu cat stands
  engine::GameObject* menuCamera = nullptr;  // shows the main-menu cat on its stage
  engine::Transform* arenas = nullptr;       // parent of the maps (the navigation surface)
  engine::Transform* mapMidPoint = nullptr;
  engine::Transform* particlePocket = nullptr;
  engine::Transform* bulletPocket = nullptr;
  engine::Camera* particleCam = nullptr;  // the result screen's effect camera, off until then
  engine::SharedMaterial seaMaterial;
  engine::SharedMaterial cloudMaterial;
  engine::MeshRenderer* seaRenderer = nullptr;  // its material is each map's waves
};
World BuildWorld(engine::Scene& scene, const MapContent& firstMap, bool withMeshes);

struct MainMenu {
  engine::Canvas* canvas = nullptr;
  engine::RawImage* view = nullptr;  // what the menu camera draws, behind everything of the menu
  engine::Button* startButton = nullptr;
  engine::Button* coinButton = nullptr;
  engine::Button* growthButton = nullptr;  // the growth boost, shown once a match has been played
  engine::Text* coinText = nullptr;
  engine::Text* expText = nullptr;
  engine::Text* rankNameText = nullptr;
  engine::Image* expBar = nullptr;
  engine::Image* rankIcon = nullptr;
  engine::InputField* nameField = nullptr;
  engine::Text* nameText = nullptr;  // the name shown while nobody types
  engine::GameObject* emptyNameIcon = nullptr;
};
MainMenu BuildMainMenu(engine::Scene& scene);
// Makes a menu button give under the finger and pop when clicked (an animator on the button
// plays the states). `outsideForce`: the button holds still while another panel has it.
void AddButtonPopper(engine::Button& button, bool outsideForce = false);

// Behind the menu cat's stage: a sky and a line of far hills facing the menu camera, and a
// cloud; with the sea's waves, each map dresses them when the player is at it.
struct MenuBackdrop {
  engine::SpriteRenderer* sky = nullptr;
  engine::SpriteRenderer* hills = nullptr;
  engine::MeshRenderer* cloud = nullptr;
  engine::MeshRenderer* waves = nullptr;
};
MenuBackdrop BuildMenuBackdrop(engine::Scene& scene, const World& world, bool withMeshes);
// A map's pictures and materials for the menu backdrop, from its colours.
void DressMapForMenu(MapObject& map, const MapContent& content);

// The level-up screen over the menu, and the input blocker that stays up while rewards fly.
struct LevelUpScreen {
  engine::GameObject* panel = nullptr;
  engine::Image* rankImage = nullptr;
  engine::Text* rankName = nullptr;
  engine::Button* closeButton = nullptr;
  engine::GameObject* genericBlocker = nullptr;
};
LevelUpScreen BuildLevelUpScreen(engine::Scene& scene);


struct Overlays {
  engine::GameObject* loadingPanel = nullptr;
  engine::GameObject* quitGamePanel = nullptr;
  engine::Animator* quitAnim = nullptr;
  engine::Button* quitYes = nullptr;
  engine::Button* quitNo = nullptr;
  engine::GameObject* transitionPanel = nullptr;
  engine::Animator* transitionAnim = nullptr;
};
Overlays BuildOverlays(engine::Scene& scene);

// The prompts over the menu and the set-up: rate, first-match hint, no adverts available.
struct Prompts {
  engine::GameObject* rateUsPanel = nullptr;
  engine::Animator* rateAnim = nullptr;
  engine::Button* rateYes = nullptr;
  engine::Button* rateNo = nullptr;
  engine::GameObject* newbiePanel = nullptr;
  engine::Animator* newbieAnim = nullptr;
  engine::Button* newbieClose = nullptr;
  engine::GameObject* noAdsWarningPanel = nullptr;
  engine::Button* noAdsClose = nullptr;
};
Prompts BuildPrompts(engine::Scene& scene);

struct MatchScreen {
  engine::Canvas* canvas = nullptr;
  engine::GameObject* killCountObj = nullptr;
  engine::Text* killCountText = nullptr;
  engine::Text* killFeedText = nullptr;
  engine::GameObject* countdownPanel = nullptr;
  engine::GameObject* tutorialPanel = nullptr;
  engine::Animator* tutorialAnim = nullptr;
  MovementAnalog* control = nullptr;
};
MatchScreen BuildMatchScreen(engine::Scene& scene);

// The result screen and the revive offer, both over the match screen, so the clean-up's switch
// back to the menu takes them away with it.
struct ResultScreen {
  engine::GameObject* resultPanel = nullptr;
  engine::GameObject* blackBackdrop = nullptr;
  engine::GameObject* victoryBG = nullptr;
  engine::GameObject* victoryFX = nullptr;
  engine::GameObject* winHeader = nullptr;
  engine::Text* loseHeader = nullptr;
  engine::GameObject* rankingBG = nullptr;
  engine::Image* rankingImage = nullptr;
  engine::Text* rankingText = nullptr;
  engine::GameObject* totalKilledBG = nullptr;
  engine::Text* totalKillText = nullptr;
  engine::GameObject* expGetBG = nullptr;
  engine::Text* expGetText = nullptr;
  engine::GameObject* coinGetBG = nullptr;
  engine::Text* coinGetText = nullptr;
  engine::GameObject* doubleRewardContainer = nullptr;
  engine::Button* doubleRewardButton = nullptr;
  engine::GameObject* resultEndContainer = nullptr;
  engine::Button* quitMatchButton = nullptr;

  engine::GameObject* saveCatPanel = nullptr;
  engine::Animator* saveCatAnim = nullptr;
  engine::Image* saveCatTimerBar = nullptr;
  engine::Button* saveCatAccept = nullptr;
  engine::Button* saveCatDecline = nullptr;
};
ResultScreen BuildResultScreen(engine::Scene& scene, engine::GameObject& matchCanvas);

// The reward icons' flight: the pocket that holds them over every screen, their template, and
// the rectangles in whose space they aim for the main-menu counters.
struct RewardFlight {
  engine::Transform* pocket = nullptr;
  engine::GameObject* iconTemplate = nullptr;
  engine::RectTransform* coinDestination = nullptr;
  engine::RectTransform* expDestination = nullptr;
};
RewardFlight BuildRewardFlight(engine::Scene& scene);
// The shop's pages, its manager and the main menu's shop button with the new-cat badge.
struct ShopScreens {
  ShopManager* shop = nullptr;
  engine::Button* shopButton = nullptr;
  engine::GameObject* newCatBadge = nullptr;
};
ShopScreens BuildShop(engine::Scene& scene, const ContentData& data, const MainMenu& menu);

// The template of the in-game notice banner and the object that holds the banners.
struct NoticeBanners {
  NotificationObject* bannerTemplate = nullptr;
  engine::Transform* pocket = nullptr;
};
NoticeBanners BuildNoticeBanners(engine::Scene& scene);

engine::Color Shade(engine::Color c, float factor);

// ---- what each manager is handed; one file per manager, the same calls for the shipped
// scene and for test scenes with their own content ----

// The game manager, concern by concern (game_manager_wiring.cpp).
// The shipped content's numbers and tables: bot count, maps, names, colours, flags, ranks.
void WireContentTables(GameManager& gm, const ContentData& data, std::vector<MapObject> maps);
// Start-up: the loading screen, the video and the match camera.
void WireSceneState(GameManager& gm, const Overlays& overlays, engine::VideoPlayer& video,
                    engine::Camera& matchCamera);
// The scene objects a match drives: its navigation surface, anchors, stick and camera.
struct MatchWorld {
  engine::NavMeshSurface* surface = nullptr;
  engine::Transform* mapMidPoint = nullptr;
  engine::Transform* particlePocket = nullptr;
  engine::Transform* bulletPocket = nullptr;
  CameraFollow* cameraFollow = nullptr;
};
void WireMatchWorld(GameManager& gm, const MatchWorld& world);
// The match screen and the transition over it, with their animation states.
void WireMatchScreens(GameManager& gm, const MatchScreen& match, const Overlays& overlays);
// The main menu, its start button and its growth boost.
void WireMainMenu(GameManager& gm, const MainMenu& menu);
// The menu's backdrop, and the screen's fit: the menu camera draws into a target of the
// screen's size that the menu's view shows; every scaler of the scene follows the shape.
void WireMainMenuView(GameManager& gm, engine::Scene& scene, const MenuBackdrop& backdrop,
                      engine::Camera& menuCamera, const MainMenu& menu);
// The quit prompt and its buttons.
void WireQuitPrompt(GameManager& gm, const Overlays& overlays);
// The rate prompt with its match counts and store page, the first-match hint and the
// no-adverts warning (prompts_builder.cpp).
void WirePrompts(GameManager& gm, const Prompts& prompts, const ContentData& data);
// The player's name field, the counters and the level-up screen.
void WireProfileScreens(GameManager& gm, const ContentTuning& tuning, const MainMenu& menu,
                        const LevelUpScreen& levelUp);

// The result screen with its reward table and pictures, the revive offer, the reward icons'
// flight to the menu's counters, and where the clean-up brings the cat and the camera back.
void WireResultScreen(GameManager& gm, const ContentData& data, const ResultScreen& result,
                      const RewardFlight& flight, const MainMenu& menu, const World& world);

// The cat manager (cat_manager_wiring.cpp): the templates in roster order, the anchors of the
// roster copies and the bot pool under it, and the stage the main-menu cat stands on.
// The notice banners' template and pocket; the menu camera that gives way to the shop's.
void WireNotices(GameManager& gm, const NoticeBanners& notices);
void WireShopViews(GameManager& gm, engine::GameObject& dressingRoomCamera);
// The shop's tints and the main menu's new-cat badge.
void WireCatAlerts(CatManager& cats, const ContentTuning& tuning, engine::GameObject& newCatBadge);
void WireCatManager(engine::Scene& scene, CatManager& cats, const std::vector<Bonkling*>& templates,
                    engine::Transform& stage);

// The daily mission manager with its catalogue, its panel and prize box, and the main menu's
// daily button.
DailyMissionManager& BuildDailyMissions(engine::Scene& scene, const MissionContent& missions,
                                        const MainMenu& menu);

// The testers' panel and its button on the main menu (a game started with --cheats).
void BuildCheatPanel(engine::Scene& scene, const MainMenu& menu);

// The analytics manager, the advert controller and the bridge's customer-service address.
void BuildAdvertManagers(engine::Scene& scene, const ContentData& data);
// The notification manager with the delays of the three reminders of every start.
PushNotificationManager& BuildPushNotificationManager(engine::Scene& scene,
                                                      const ContentReminders& reminders);
// The advert demo's own screens (shown only while the demo channel has an advert up).
void BuildAdvertOverlay(engine::Scene& scene);

}  // namespace content
