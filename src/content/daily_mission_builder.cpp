// The daily mission's screens: the mission panel with its progress, countdown and prize box,
// the reward view the box opens onto, and the main menu's daily button with its alert and
// countdown. The manager gets the catalogue and its numbers from the content.
#include <memory>

#include "audio/audio_manager_child.h"
#include "content/procedural/sprites.h"
#include "content/remembered_pictures.h"
#include "content/scene_parts.h"
#include "content/ui_builder.h"
#include "missions/daily_mission_manager.h"
#include "platform/components/media_components.h"

namespace content {

namespace {

using ui::Anchors;
using ui::kCream;
using ui::kGold;
using ui::kInk;
using ui::kOrange;
using ui::kTeal;

constexpr engine::Color kDim{0.f, 0.f, 0.f, 0.55f};
// Shared by the body of the prize box and, darkened, by its lid, so the two change colour
// together.
constexpr engine::Color kBoxRed{0.86f, 0.27f, 0.33f, 1.f};

// Used by both the mission panel and the reward view. The size stands in the key and in the call
// that paints; change the two together, so that the key keeps naming the picture it was made for.
engine::SharedImage Glow() {
  return RememberedPicture(PictureKey("glow", 256), [] { return procedural::GlowSprite(256); });
}

// For pictures and captions that lie over a button: left as targets they could catch the press
// meant for the button beneath. It takes a Graphic, so images and texts both fit.
void NotForPresses(engine::Graphic& graphic) { graphic.raycastTarget = false; }

// The box the prize waits in: a red chest with a gold ribbon, pressed to open it.
engine::Button& PrizeBox(engine::Scene& scene, engine::GameObject& parent, DailyMissionManager& dm) {
  // The button's own caption is empty, because the children added below make up its look. They are
  // drawn in the order they are made: lid, then ribbon across it, then coin on top.
  engine::Button& box = ui::MakeButton(scene, parent, "PrizeBox",
                                       Anchors::At({0.5f, 0.5f}, {0.f, 20.f}, {220.f, 180.f}), "",
                                       kBoxRed);
  engine::GameObject& boxObject = box.gameObject();
  // At 244 units the lid is 24 wider than the box, so it juts out a little on both sides.
  NotForPresses(ui::MakeImage(scene, boxObject, "Lid",
                              Anchors::At({0.5f, 1.f}, {0.f, -22.f}, {244.f, 52.f}),
                              Shade(kBoxRed, 0.8f), ui::PanelSprite()));
  NotForPresses(ui::MakeImage(scene, boxObject, "Ribbon", Anchors::At({0.5f, 0.5f}, {0.f, 0.f}, {40.f, 180.f}),
                              kGold, ui::PanelSprite()));
  NotForPresses(ui::MakeImage(scene, boxObject, "Coin", Anchors::At({0.5f, 0.5f}, {0.f, -10.f}, {64.f, 64.f}),
                              engine::Color::White(), ui::IconSprite(procedural::IconKind::kCoin)));
  // The animator sits on the box object itself, so whatever it does to that object carries the
  // lid, ribbon and coin along as children.
  dm.prizeBoxAnim = &boxObject.AddComponent<engine::Animator>();
  // No word of the desktop's animation looks in "Shut" and "Emptied": they show the box as it is.
  dm.prizeBoxAnimName = {"Shut", "ShakePop", "ReadyPop", "Emptied"};
  boxObject.AddComponent<AudioManagerChild>();
  // The text and the lambda have to name the same method; the compiler checks only the lambda. The
  // lambda captures nothing and gets the manager handed in.
  box.onClick.AddPersistentListener<DailyMissionManager>(
      dm, "DailyMissionManager.OnOpenRewardButton",
      [](DailyMissionManager& m) { m.OnOpenRewardButton(); });
  return box;
}

// Builds the panel from back to front and hands the manager each part it has to change later. The
// panel is left switched on; BuildDailyMissions hides it once both views stand.
void BuildMissionPanel(engine::Scene& scene, engine::GameObject& canvas, DailyMissionManager& dm) {
  engine::GameObject& panel = ui::MakeElement(scene, canvas, "DailyMissionUI", Anchors::Fill());
  // Not passed to NotForPresses: it covers the whole canvas behind the dialog, where a press
  // should not go through to what lies below.
  ui::MakeImage(scene, panel, "Dim", Anchors::Fill(), kDim);
  engine::GameObject& dialog =
      ui::MakeImage(scene, panel, "Dialog", Anchors::At({0.5f, 0.5f}, {0.f, 0.f}, {600.f, 860.f}),
                    kCream, ui::PanelSprite())
          .gameObject();
  ui::MakeText(scene, dialog, "Title", Anchors::At({0.5f, 1.f}, {0.f, -70.f}, {440.f, 80.f}),
               "DAILY MISSION 每日任务", 36, kInk);

  // The text and the bar share this parent, so the manager can treat them as one through
  // dailyMissionDescriptionObj.
  engine::GameObject& description =
      ui::MakeElement(scene, dialog, "Description", Anchors::At({0.5f, 1.f}, {0.f, -210.f}, {520.f, 170.f}));
  // Left empty, since which mission is on is not known while the scene is being built.
  dm.dailyMissionDescriptionText = &ui::MakeText(
      scene, description, "Text", Anchors::At({0.5f, 1.f}, {0.f, -40.f}, {520.f, 80.f}), "", 40, kInk);
  engine::Image& track = ui::MakeImage(scene, description, "ProgressBar",
                                       Anchors::At({0.5f, 0.f}, {0.f, 40.f}, {460.f, 48.f}),
                                       engine::Color{0.16f, 0.12f, 0.28f, 0.25f}, ui::PanelSprite());
  // Stretched over the whole track and never resized. How much of it shows is set through
  // fillAmount alone.
  engine::Image& fill = ui::MakeImage(scene, track.gameObject(), "Fill", Anchors::Fill(), kTeal,
                                      ui::PanelSprite());
  // The filled type makes fillAmount count: 0 shows nothing, 1 the full bar. At 3 of 4 it would be
  // 0.75, showing 345 of the track's 460 units from the side the fill starts on.
  fill.type = engine::Image::Type::kFilled;
  fill.fillMethod = engine::Image::FillMethod::kHorizontal;
  fill.fillAmount = 0.f;
  dm.dailyMissionProgressbar = &fill;
  // Made after the fill under the same parent, so the numbers are drawn over the bar and stay
  // readable as it grows.
  dm.dailyMissionProgressText =
      &ui::MakeText(scene, track.gameObject(), "Amount", Anchors::Fill(), "0/0", 30, kInk);
  dm.dailyMissionDescriptionObj = &description;

  engine::GameObject& prize =
      ui::MakeElement(scene, dialog, "Prize", Anchors::At({0.5f, 0.5f}, {0.f, -10.f}, {520.f, 320.f}));
  // Made before the box and centred on the same point, so it shines out from behind it: 420 units
  // square against the box's 220 by 180.
  engine::Image& glow = ui::MakeImage(scene, prize, "Glow", Anchors::At({0.5f, 0.5f}, {0.f, 20.f}, {420.f, 420.f}),
                                      engine::Color{1.f, 0.85f, 0.4f, 0.7f}, Glow());
  NotForPresses(glow);
  dm.glowObj = &glow.gameObject();
  dm.openRewardButton = &PrizeBox(scene, prize, dm);
  // The coin and the amount are kept together under one element at the foot of the prize area.
  engine::GameObject& amount =
      ui::MakeElement(scene, prize, "Reward", Anchors::At({0.5f, 0.f}, {0.f, 10.f}, {240.f, 56.f}));
  NotForPresses(ui::MakeImage(scene, amount, "Icon", Anchors::At({0.f, 0.5f}, {40.f, 0.f}, {48.f, 48.f}),
                              engine::Color::White(), ui::IconSprite(procedural::IconKind::kCoin)));
  // Stretched over its parent, then made 60 units narrower and moved 30 to the right: of the 240
  // units it takes those from 60 to 240, which leaves the left end to the coin.
  dm.dailyMissionRewardAmountText =
      &ui::MakeText(scene, amount, "Amount", {{0.f, 0.f}, {1.f, 1.f}, {30.f, 0.f}, {-60.f, 0.f}, {0.5f, 0.5f}},
                    "0", 40, kOrange);
  dm.dailyMissionPrizeObj = &prize;
  // Beside the paid box: another mission, for a rewarded video.
  engine::Button& refresh = ui::MakeButton(scene, prize, "RefreshButton",
                                           Anchors::At({1.f, 0.5f}, {-60.f, 20.f}, {110.f, 110.f}), "",
                                           kTeal, 26);
  // The icon is lifted by 14 units to leave room for the caption along the lower edge. Both are
  // kept from taking presses, so the whole square works as the button.
  NotForPresses(ui::MakeImage(scene, refresh.gameObject(), "Icon",
                              Anchors::At({0.5f, 0.5f}, {0.f, 14.f}, {56.f, 56.f}), engine::Color::White(),
                              ui::IconSprite(procedural::IconKind::kVideo)));
  NotForPresses(ui::MakeText(scene, refresh.gameObject(), "Caption",
                             Anchors::At({0.5f, 0.f}, {0.f, 20.f}, {100.f, 30.f}), "NEW", 24, kCream));
  refresh.onClick.AddPersistentListener<DailyMissionManager>(
      dm, "DailyMissionManager.OnRefreshMissionButton",
      [](DailyMissionManager& m) { m.OnRefreshMissionButton(); });
  // Starts hidden, and the manager holds the button to bring it out. It is switched off after its
  // listener is added, so it is ready for use once shown.
  refresh.gameObject().SetActive(false);
  dm.refreshMissionCompleteButton = &refresh;

  // This line and the next one share the same spot in the dialog, so only one can be read at a
  // time. Both are left switched on here; the manager gets both objects to choose between them.
  dm.dailyMissionIncompleteObj =
      &ui::MakeText(scene, dialog, "Incomplete", Anchors::At({0.5f, 0.f}, {0.f, 200.f}, {520.f, 60.f}),
                    "IN PROGRESS 进行中", 34, ui::kMutedGrey)
           .gameObject();
  dm.dailyMissionCompletedObj =
      &ui::MakeText(scene, dialog, "Completed", Anchors::At({0.5f, 0.f}, {0.f, 200.f}, {520.f, 60.f}),
                    "COMPLETE! 完成", 38, kTeal)
           .gameObject();

  // The heading and the countdown hang under one element, which the manager also gets, so they can
  // be shown or hidden as a pair.
  engine::GameObject& timer =
      ui::MakeElement(scene, dialog, "Timer", Anchors::At({0.5f, 0.f}, {0.f, 90.f}, {520.f, 110.f}));
  ui::MakeText(scene, timer, "Label", Anchors::At({0.5f, 1.f}, {0.f, -22.f}, {520.f, 44.f}),
               "NEW MISSION IN", 28, ui::kMutedGrey);
  dm.dailyMissionTimerText =
      &ui::MakeText(scene, timer, "Text", Anchors::At({0.5f, 0.f}, {0.f, 30.f}, {520.f, 60.f}), "", 44, kInk);
  dm.dailyMissionTimerObj = &timer;

  // Hung from the dialog's top right corner, so it keeps its place there if the dialog's size is
  // changed.
  engine::Button& close = ui::MakeButton(scene, dialog, "CloseButton",
                                         Anchors::At({1.f, 1.f}, {-50.f, -50.f}, {80.f, 80.f}), "X",
                                         kInk, 40);
  close.onClick.AddPersistentListener<DailyMissionManager>(
      dm, "DailyMissionManager.CloseDailyMissionUI",
      [](DailyMissionManager& m) { m.CloseDailyMissionUI(); });
  dm.closeDailyMissionUIButton = &close;
  dm.dailyMissionUI = &panel;
}

// What the opened box gave: the coins on a glow, and the way back to the panel once the coins
// are on their way.
void BuildRewardView(engine::Scene& scene, engine::GameObject& canvas, DailyMissionManager& dm,
                     int coins) {
  // Made after the panel on the same canvas, so when it is shown it lies over the panel.
  engine::GameObject& view = ui::MakeElement(scene, canvas, "DailyMissionRewardUI", Anchors::Fill());
  // Denser than the panel's own dim, 0.82 against 0.55, so the panel beneath falls well back.
  ui::MakeImage(scene, view, "Dim", Anchors::Fill(), engine::Color{0.05f, 0.03f, 0.1f, 0.82f});
  NotForPresses(ui::MakeImage(scene, view, "Glow", Anchors::At({0.5f, 0.5f}, {0.f, 80.f}, {600.f, 600.f}),
                              engine::Color{1.f, 0.85f, 0.4f, 0.6f}, Glow()));
  ui::MakeText(scene, view, "Header", Anchors::At({0.5f, 0.5f}, {0.f, 400.f}, {680.f, 110.f}),
               "PRIZE! 奖励", 80, kGold);
  NotForPresses(ui::MakeImage(scene, view, "Coin", Anchors::At({0.5f, 0.5f}, {0.f, 80.f}, {220.f, 220.f}),
                              engine::Color::White(), ui::IconSprite(procedural::IconKind::kCoin)));
  // Written once, while building: 250 coins give "+250". Changing the manager's coinRewardAmount
  // later would not change this text.
  ui::MakeText(scene, view, "Amount", Anchors::At({0.5f, 0.5f}, {0.f, -110.f}, {680.f, 100.f}),
               "+" + std::to_string(coins), 72, kCream);

  // The manager is given this container rather than the button in it, so showing or hiding the way
  // back goes through the container.
  engine::GameObject& container =
      ui::MakeElement(scene, view, "CloseContainer", Anchors::At({0.5f, 0.f}, {0.f, 230.f}, {420.f, 130.f}));
  engine::Button& collect =
      ui::MakeButton(scene, container, "CloseButton", Anchors::Fill(), "GREAT!", kOrange, 56);
  collect.onClick.AddPersistentListener<DailyMissionManager>(
      dm, "DailyMissionManager.OnCloseRewardUi", [](DailyMissionManager& m) { m.OnCloseRewardUi(); });
  dm.closeDailyButtonContainer = &container;
  // Hidden by itself, apart from the panel and the canvas, so opening the mission panel does not
  // bring up the reward.
  view.SetActive(false);
  dm.dailyMissionRewardUI = &view;
}

// The main menu's way into the panel: a calendar with the time left, an alert once the prize
// waits, and a shade once it is paid.
void BuildDailyButton(engine::Scene& scene, engine::GameObject& menuCanvas, DailyMissionManager& dm) {
  engine::Button& open = ui::MakeButton(scene, menuCanvas, "DailyButton",
                                        Anchors::At({0.f, 0.f}, {120.f, 230.f}, {190.f, 150.f}), "",
                                        kTeal, 30);
  AddButtonPopper(open);
  engine::GameObject& button = open.gameObject();
  NotForPresses(ui::MakeImage(scene, button, "Icon", Anchors::At({0.5f, 0.5f}, {0.f, 22.f}, {72.f, 72.f}),
                              engine::Color::White(), ui::IconSprite(procedural::IconKind::kCalendar)));
  // The countdown's place on the button, empty until the manager writes to it. It is separate from
  // the panel's timer text, so the manager holds both.
  engine::Text& timer = ui::MakeText(scene, button, "Timer",
                                     Anchors::At({0.5f, 0.f}, {0.f, 26.f}, {180.f, 40.f}), "", 26, kCream);
  NotForPresses(timer);
  dm.mainMenuTimerText = &timer;
  // Made after the icon and the timer so that it shades them, and before the alert so that the
  // alert stays bright.
  engine::Image& overlay = ui::MakeImage(scene, button, "InactiveOverlay", Anchors::Fill(),
                                         engine::Color{0.1f, 0.1f, 0.15f, 0.5f}, ui::PanelSprite());
  // The shade covers the whole button; as it takes no presses, the button can still open the panel
  // while shaded.
  NotForPresses(overlay);
  overlay.gameObject().SetActive(false);
  dm.inactiveButtonOverlay = &overlay.gameObject();
  engine::Image& alert = ui::MakeImage(scene, button, "Alert",
                                       Anchors::At({1.f, 1.f}, {-10.f, -10.f}, {48.f, 48.f}), kGold,
                                       ui::CircleSprite());
  NotForPresses(alert);
  ui::MakeText(scene, alert.gameObject(), "Mark", Anchors::Fill(), "!", 34, kInk);
  // Hiding the disc hides the "!" with it, since the mark is its child.
  alert.gameObject().SetActive(false);
  dm.alertGO = &alert.gameObject();
  // The animator is on the button object, so the icon, timer, shade and alert move with it. The
  // two names below are the states the manager can ask it for.
  dm.openDailyUIButtonAnim = &button.AddComponent<engine::Animator>();
  dm.openDailyUIAnimName = {"Waiting", "Paid"};
  open.onClick.AddPersistentListener<DailyMissionManager>(
      dm, "DailyMissionManager.OpenDailyMissionUI",
      [](DailyMissionManager& m) { m.OpenDailyMissionUI(); });
}

}  // namespace

// Creates the manager first, because the builders write their parts into it, and returns a
// reference to the component in the scene. The menu must already have its canvas: menu.canvas is
// used without a test for null.
DailyMissionManager& BuildDailyMissions(engine::Scene& scene, const MissionContent& missions,
                                        const MainMenu& menu) {
  engine::GameObject& object = scene.CreateGameObject("DailyMissionManager");
  auto& dm = object.AddComponent<DailyMissionManager>();
  dm.coinRewardAmount = missions.coinRewardAmount;
  dm.timeCheckerString = missions.timeCheckerString;
  dm.allDailyMission = missions.allDailyMission;
  dm.coinButtonSprite = ui::IconSprite(procedural::IconKind::kCalendar);

  // Under the reward icons' canvas, so the prize's coins fly over the panel.
  engine::GameObject& canvas = ui::MakeCanvas(scene, "DailyMissionCanvas", 45);
  // Kept as the component, not the object, because the manager switches drawing on and off through
  // it.
  dm.dailyMissionCanvas = canvas.GetComponent<engine::Canvas>();
  BuildMissionPanel(scene, canvas, dm);
  BuildRewardView(scene, canvas, dm, missions.coinRewardAmount);
  // Has to wait for BuildMissionPanel, which sets dailyMissionUI in its last line.
  dm.dailyMissionUI->SetActive(false);
  // The panel and its canvas are switched off separately, so both must be switched on again before
  // anything of the panel is seen.
  dm.dailyMissionCanvas->SetEnabled(false);

  // Goes on the menu's own canvas, so it stays visible while the mission canvas is off.
  BuildDailyButton(scene, menu.canvas->gameObject(), dm);
  return dm;
}

}  // namespace content
