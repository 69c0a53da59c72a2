// The result screen (place badge, eliminations, the reward and the offer to double it, the
// quit button), the revive offer's panel, and the flight of the reward icons.
#include <memory>

#include "content/procedural/sprites.h"
#include "content/remembered_pictures.h"
#include "content/scene_parts.h"
#include "content/ui_builder.h"
#include "platform/components/media_components.h"
#include "profile/flying_rewards.h"

namespace content {

namespace {

using ui::Anchors;
using ui::kCream;
using ui::kInk;
using ui::kOrange;
using ui::kTeal;
// The sparks around the victory header and the place text share this gold, so changing it
// recolours both.
constexpr engine::Color kSparkGold{1.f, 0.82f, 0.25f, 1.f};
// Black at 45 percent leaves 55 percent of what lies behind: a grey of 0.8 shows as about 0.44.
// The ranking panel uses it too and so matches the rows below it.
constexpr engine::Color kRowShade{0.f, 0.f, 0.f, 0.45f};

engine::SharedImage IconSprite(procedural::IconKind kind) {
  return ui::IconSprite(kind);
}

// The static is made on the first call and kept for the rest of the run. Later calls copy only the
// shared pointer, so the picture is generated once however many scenes are built.
engine::SharedImage GlowSprite() {
  static const engine::SharedImage glow =
      std::make_shared<const engine::ImageData>(procedural::GlowSprite(128));
  return glow;
}

// A row of the result screen: a dark pill with an icon on the left and a text beside it.
engine::Text& Row(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                  float y, engine::SharedImage icon, engine::GameObject** row) {
  // The pill is the parent of the icon and the text, so switching the one object handed back
  // through row shows or hides the whole line.
  engine::Image& pill = ui::MakeImage(scene, parent, name, Anchors::At({0.5f, 0.5f}, {0.f, y}, {460.f, 96.f}),
                                      kRowShade, ui::PanelSprite());
  ui::MakeImage(scene, pill.gameObject(), "Icon", Anchors::At({0.f, 0.5f}, {56.f, 0.f}, {76.f, 76.f}),
                engine::Color::White(), std::move(icon));
  // The text box is the pill's width less 120, moved 50 to the right: 340 wide in a pill of 460,
  // from 110 to 450 counted from the left edge. The icon ends at 56 + 38 = 94, which leaves 16
  // between them.
  engine::Text& text = ui::MakeText(scene, pill.gameObject(), "Amount",
                                    {{0.f, 0.f}, {1.f, 1.f}, {50.f, 0.f}, {-120.f, 0.f}, {0.5f, 0.5f}},
                                    "", 48, kCream);
  // A row starts hidden and with an empty text, so the amount can be filled in before the row is
  // switched on. The row pointer is written without a null check, so the caller has to pass a
  // valid address.
  pill.gameObject().SetActive(false);
  *row = &pill.gameObject();
  return text;
}

// The panel hangs on the match canvas and not under the result panel, so the revive offer can be
// up while the result screen is off. Only the saveCat fields of r are written here.
void BuildRevivePanel(engine::Scene& scene, engine::GameObject& matchCanvas, ResultScreen& r) {
  engine::GameObject& panel = ui::MakeElement(scene, matchCanvas, "SaveCatWatchAdPanel", Anchors::Fill());
  ui::MakeImage(scene, panel, "Dim", Anchors::Fill(), engine::Color{0.f, 0.f, 0.f, 0.5f});
  engine::Image& box = ui::MakeImage(scene, panel, "Dialog",
                                     Anchors::At({0.5f, 0.5f}, {0.f, 0.f}, {580.f, 460.f}), kCream,
                                     ui::PanelSprite());
  r.saveCatAnim = &panel.AddComponent<engine::Animator>();
  ui::MakeText(scene, box.gameObject(), "Question", Anchors::At({0.5f, 1.f}, {0.f, -90.f}, {520.f, 120.f}),
               "Save your cat?\n<size=32>看广告复活</size>", 46, kInk);
  // The back is 460 by 36 and the bar 452 by 28 around the same centre, so a rim of 4 units stays
  // visible even when the bar is full.
  ui::MakeImage(scene, box.gameObject(), "TimerBack", Anchors::At({0.5f, 0.5f}, {0.f, 10.f}, {460.f, 36.f}),
                engine::Color{0.f, 0.f, 0.f, 0.2f}, ui::PanelSprite());
  engine::Image& bar = ui::MakeImage(scene, box.gameObject(), "TimerBar",
                                     Anchors::At({0.5f, 0.5f}, {0.f, 10.f}, {452.f, 28.f}), kOrange);
  // A filled image draws just the share given by its fill amount, so the countdown changes one
  // number and leaves the rectangle alone. With the origin on the left the right end retreats: at
  // 0.25 the leftmost 113 of the 452 units remain.
  bar.type = engine::Image::Type::kFilled;
  bar.fillMethod = engine::Image::FillMethod::kHorizontal;
  bar.fillOrigin = engine::Image::kOriginLeft;
  r.saveCatTimerBar = &bar;
  // The two buttons mirror each other around the dialog's middle: from -255 to -15 and from 15 to
  // 255, with a gap of 30. A wider button needs both offsets changed.
  r.saveCatAccept = &ui::MakeButton(scene, box.gameObject(), "WatchAdButton",
                                    Anchors::At({0.5f, 0.f}, {-135.f, 90.f}, {240.f, 100.f}), "REVIVE",
                                    kOrange, 36);
  ui::MakeImage(scene, r.saveCatAccept->gameObject(), "Video",
                Anchors::At({0.f, 0.5f}, {34.f, 0.f}, {44.f, 44.f}), engine::Color::White(),
                IconSprite(procedural::IconKind::kVideo));
  r.saveCatDecline = &ui::MakeButton(scene, box.gameObject(), "NoThanksButton",
                                     Anchors::At({0.5f, 0.f}, {135.f, 90.f}, {240.f, 100.f}), "NO",
                                     kTeal, 36);
  panel.SetActive(false);
  r.saveCatPanel = &panel;
}

}  // namespace

// The panel as a whole ends up switched off. Inside it the backdrop, place, rows, doubling offer,
// quit button and hint are also off, so they can be revealed one at a time; the glow, sparks and
// both headers are not, and have to be chosen before the panel is shown. The returned pointers own
// nothing and hold only while the scene's objects live.
ResultScreen BuildResultScreen(engine::Scene& scene, engine::GameObject& matchCanvas) {
  ResultScreen r;
  engine::GameObject& panel = ui::MakeElement(scene, matchCanvas, "ResultPanel", Anchors::Fill());
  r.resultPanel = &panel;

  engine::Image& backdrop = ui::MakeImage(scene, panel, "BlackBG", Anchors::Fill(),
                                          engine::Color{0.05f, 0.03f, 0.12f, 0.72f});
  backdrop.gameObject().SetActive(false);
  r.blackBackdrop = &backdrop.gameObject();

  engine::Image& glow = ui::MakeImage(scene, panel, "VictoryBG",
                                      Anchors::At({0.5f, 1.f}, {0.f, -300.f}, {760.f, 520.f}),
                                      engine::Color{1.f, 0.85f, 0.35f, 0.8f}, GlowSprite());
  // The glow is decoration covering 760 by 520 units; as a raycast target it would catch touches
  // over that whole area.
  glow.raycastTarget = false;
  r.victoryBG = &glow.gameObject();
  engine::GameObject& confetti = ui::MakeElement(scene, panel, "VictoryFX",
                                                 Anchors::At({0.5f, 1.f}, {0.f, -300.f}, {600.f, 300.f}));
  const engine::Vector2 sparks[] = {{-250.f, 90.f}, {-170.f, -80.f}, {190.f, 110.f}, {260.f, -60.f},
                                    {-40.f, 140.f}, {80.f, -130.f}};
  // The offsets count from the middle of the 600 by 300 box: the first spark, at (-250, 90), has
  // its centre 50 from the left edge and 60 below the top.
  for (const engine::Vector2 spot : sparks)
    ui::MakeImage(scene, confetti, "Spark", Anchors::At({0.5f, 0.5f}, spot, {56.f, 56.f}), kSparkGold,
                  IconSprite(procedural::IconKind::kExperienceStar))
        .raycastTarget = false;
  confetti.AddComponent<engine::Animator>().Play("Pop");
  r.victoryFX = &confetti;

  engine::GameObject& win = ui::MakeElement(scene, panel, "WinHeader",
                                            Anchors::At({0.5f, 1.f}, {0.f, -300.f}, {660.f, 240.f}));
  ui::MakeImage(scene, win, "Trophy", Anchors::At({0.5f, 1.f}, {0.f, -50.f}, {120.f, 120.f}),
                engine::Color::White(), IconSprite(procedural::IconKind::kTrophy));
  ui::MakeText(scene, win, "Title", Anchors::At({0.5f, 0.f}, {0.f, 60.f}, {660.f, 120.f}),
               "<color=#FFD23F>VICTORY!</color>\n<size=36>胜利</size>", 84, kCream);
  r.winHeader = &win;
  // It has the same centre as the win header, so the two would overlap if both were active. Its
  // text is left empty here, while the win title is fixed.
  r.loseHeader = &ui::MakeText(scene, panel, "LoseHeader",
                               Anchors::At({0.5f, 1.f}, {0.f, -300.f}, {680.f, 220.f}), "", 64, kCream);

  // The place: its medal and "1st", "2nd"...
  engine::Image& ranking = ui::MakeImage(scene, panel, "RankingBG",
                                         Anchors::At({0.5f, 0.5f}, {0.f, 170.f}, {460.f, 150.f}),
                                         kRowShade, ui::PanelSprite());
  r.rankingImage = &ui::MakeImage(scene, ranking.gameObject(), "Badge",
                                  Anchors::At({0.f, 0.5f}, {80.f, 0.f}, {124.f, 124.f}),
                                  engine::Color::White());
  // The badge box is square; with this set a picture twice as wide as high is drawn 124 by 62
  // instead of being stretched.
  r.rankingImage->preserveAspect = true;
  r.rankingText = &ui::MakeText(scene, ranking.gameObject(), "Place",
                                {{0.f, 0.f}, {1.f, 1.f}, {70.f, 0.f}, {-160.f, 0.f}, {0.5f, 0.5f}}, "",
                                80, kSparkGold);
  ranking.gameObject().SetActive(false);
  r.rankingBG = &ranking.gameObject();

  // The three rows stand 110 apart and each is 96 high, which leaves 14 between them. Their places
  // are fixed, so a row that stays hidden leaves a gap.
  r.totalKillText = &Row(scene, panel, "TotalKilledBG", 40.f,
                         IconSprite(procedural::IconKind::kKnockout), &r.totalKilledBG);
  r.expGetText = &Row(scene, panel, "ExpGetBG", -70.f,
                      IconSprite(procedural::IconKind::kExperienceStar), &r.expGetBG);
  r.coinGetText = &Row(scene, panel, "CoinGetBG", -180.f, IconSprite(procedural::IconKind::kCoin),
                       &r.coinGetBG);

  engine::GameObject& doubling = ui::MakeElement(scene, panel, "DoubleRewardContainer",
                                                 Anchors::At({0.5f, 0.f}, {0.f, 330.f}, {420.f, 110.f}));
  r.doubleRewardButton = &ui::MakeButton(scene, doubling, "DoubleRewardButton", Anchors::Fill(),
                                         "  x2 REWARD", kOrange, 40);
  ui::MakeImage(scene, r.doubleRewardButton->gameObject(), "Video",
                Anchors::At({0.f, 0.5f}, {52.f, 0.f}, {60.f, 60.f}), engine::Color::White(),
                IconSprite(procedural::IconKind::kVideo));
  // The container is what gets switched; the button and its video icon inside keep their own state
  // and appear with it.
  doubling.SetActive(false);
  r.doubleRewardContainer = &doubling;

  r.quitMatchButton = &ui::MakeButton(scene, panel, "QuitMatchButton",
                                      Anchors::At({0.5f, 0.f}, {0.f, 190.f}, {360.f, 110.f}),
                                      "CONTINUE", kTeal, 44);
  r.quitMatchButton->gameObject().SetActive(false);

  engine::GameObject& end = ui::MakeElement(scene, panel, "ResultEndContainer",
                                            Anchors::At({0.5f, 0.f}, {0.f, 100.f}, {640.f, 60.f}));
  ui::MakeText(scene, end, "Hint", Anchors::Fill(), "Your reward flies home when you continue", 28,
               kCream);
  end.SetActive(false);
  r.resultEndContainer = &end;

  panel.SetActive(false);
  // Built after the result panel on the same canvas, so the revive offer lies over it if both are
  // up.
  BuildRevivePanel(scene, matchCanvas, r);
  return r;
}

RewardFlight BuildRewardFlight(engine::Scene& scene) {
  RewardFlight f;
  // Over the menu and its prompts, so the icons are seen all the way to the counters.
  engine::GameObject& canvas = ui::MakeCanvas(scene, "RewardFlightCanvas", 60);
  engine::GameObject& pocket = ui::MakeElement(scene, canvas, "FlyingRewardPocket", Anchors::Fill());
  f.pocket = &pocket.transform();

  // The icons and the two rectangles they aim in share one anchoring: the pocket's middle.
  engine::Image& icon = ui::MakeImage(scene, pocket, "FlyingReward",
                                      Anchors::At({0.5f, 0.5f}, {0.f, 0.f}, {64.f, 64.f}),
                                      engine::Color::White());
  icon.raycastTarget = false;
  // The component sits on the icon it moves and is given that same image, so the template is
  // complete before it is switched off.
  icon.gameObject().AddComponent<FlyingRewards>().thisRewardImage = &icon;
  icon.gameObject().SetActive(false);
  f.iconTemplate = &icon.gameObject();
  // Both rectangles start in the pocket's middle as mere placeholders. Because of the shared
  // anchoring, a position such as (200, 500) means the same point for a destination and for an
  // icon, with no conversion.
  f.coinDestination = &engine::RectTransformOf(
      ui::MakeElement(scene, pocket, "CoinDestination", Anchors::At({0.5f, 0.5f}, {0.f, 0.f}, {64.f, 64.f})));
  f.expDestination = &engine::RectTransformOf(
      ui::MakeElement(scene, pocket, "ExpDestination", Anchors::At({0.5f, 0.5f}, {0.f, 0.f}, {64.f, 64.f})));
  return f;
}

}  // namespace content
