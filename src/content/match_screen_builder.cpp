// The match screen: elimination counter, kill feed, countdown, steering hint and the stick.
#include <memory>

#include "cat/movement_analog.h"
#include "content/match_captions.h"
#include "content/procedural/sprites.h"
#include "content/scene_parts.h"
#include "content/ui_builder.h"
#include "platform/components/media_components.h"

namespace content {

namespace {
using ui::Anchors;
using ui::kCream;
}  // namespace

MatchScreen BuildMatchScreen(engine::Scene& scene) {
  MatchScreen m;
  engine::GameObject& canvas = ui::MakeCanvas(scene, "MatchCanvas", 10);
  m.canvas = canvas.GetComponent<engine::Canvas>();

  // The stick: the lower two thirds of the screen take presses and drags. Drawn clear; the
  // hint below shows where to drag.
  engine::Image& area = ui::MakeImage(scene, canvas, "ControlArea",
                                      {{0.f, 0.f}, {1.f, 0.66f}, {0.f, 0.f}, {0.f, 0.f}, {0.5f, 0.5f}},
                                      engine::Color{1.f, 1.f, 1.f, 0.f});
  m.control = &area.gameObject().AddComponent<MovementAnalog>();
  m.control->myTransform = &area.rectTransform();

  engine::Image& kills = ui::MakeImage(scene, canvas, "KillCount",
                                       Anchors::At({0.f, 1.f}, {120.f, -70.f}, {190.f, 80.f}),
                                       engine::Color{0.f, 0.f, 0.f, 0.35f}, ui::PanelSprite());
  ui::MakeImage(scene, kills.gameObject(), "Icon", Anchors::At({0.f, 0.5f}, {40.f, 0.f}, {60.f, 60.f}),
                engine::Color::White(),
                ui::IconSprite(procedural::IconKind::kKnockout));
  m.killCountText = &ui::MakeText(scene, kills.gameObject(), "Amount",
                                  {{0.f, 0.f}, {1.f, 1.f}, {30.f, 0.f}, {-70.f, 0.f}, {0.5f, 0.5f}},
                                  "0", 40, kCream);
  m.killCountObj = &kills.gameObject();

  m.killFeedText = &ui::MakeText(scene, canvas, "KillFeed",
                                 Anchors::At({0.5f, 1.f}, {0.f, -200.f}, {660.f, 140.f}), "", 40, kCream);
  m.killFeedText->gameObject().AddComponent<engine::Animator>();

  engine::GameObject& countdown =
      ui::MakeElement(scene, canvas, "CountdownPanel", Anchors::Fill());
  // Below the middle of the screen, where the camera keeps the player's cat, and above the
  // steering hint.
  engine::Text& ready = ui::MakeText(scene, countdown, "Ready",
                                     Anchors::At({0.5f, 0.5f}, {0.f, -120.f}, {660.f, 210.f}),
                                     "", 48, kCream);
  countdown.AddComponent<engine::Animator>();
  auto& counter = countdown.AddComponent<CountdownCaption>();
  counter.caption = &ready;
  counter.pop = &ready.gameObject().AddComponent<engine::Animator>();
  counter.sound = &countdown.AddComponent<AudioManagerChild>();
  countdown.SetActive(false);
  m.countdownPanel = &countdown;

  engine::GameObject& tutorial = ui::MakeElement(scene, canvas, "TutorialPanel",
                                                 Anchors::At({0.5f, 0.f}, {0.f, 300.f}, {600.f, 200.f}));
  ui::MakeText(scene, tutorial, "Hint", Anchors::Fill(),
               "Drag to steer\n<size=30>拖动来转向</size>", 46, kCream);
  m.tutorialAnim = &tutorial.AddComponent<engine::Animator>();
  tutorial.SetActive(false);
  m.tutorialPanel = &tutorial;

  // The screens switch by their canvases: this one shows from the set-up to the clean-up.
  m.canvas->SetEnabled(false);
  return m;
}

}  // namespace content
