// The main menu: title, name field, counters, rank, the get-coin and start buttons.
#include <memory>

#include "behaviours/button_popper.h"
#include "content/main_scene.h"
#include "content/procedural/sprites.h"
#include "content/scene_parts.h"
#include "content/ui_builder.h"
#include "platform/components/media_components.h"
#include "platform/ui/input_field.h"

namespace content {

namespace {

using ui::Anchors;
using ui::kCream;
using ui::kOrange;
using ui::kTeal;


// A pill with an icon and a number, as the counters at the top of the menu.
engine::Text& Counter(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                      engine::Vector2 anchor, engine::Vector2 position, procedural::IconKind icon) {
  engine::Image& pill = ui::MakeImage(scene, parent, name, Anchors::At(anchor, position, {220.f, 72.f}),
                                      engine::Color{0.f, 0.f, 0.f, 0.35f}, ui::PanelSprite());
  ui::MakeImage(scene, pill.gameObject(), "Icon", Anchors::At({0.f, 0.5f}, {36.f, 0.f}, {60.f, 60.f}),
                engine::Color::White(), ui::IconSprite(icon));
  return ui::MakeText(scene, pill.gameObject(), "Amount",
                      {{0.f, 0.f}, {1.f, 1.f}, {30.f, 0.f}, {-80.f, 0.f}, {0.5f, 0.5f}}, "0", 36,
                      kCream, engine::TextAnchor::kMiddleCenter);
}

// The rank block at the top right: the badge, the rank's name, and the experience bar with
// the experience gained in this rank over what the next one needs.
void RankBlock(engine::Scene& scene, engine::GameObject& canvas, MainMenu& menu) {
  engine::Image& block = ui::MakeImage(scene, canvas, "RankCounter",
                                       Anchors::At({1.f, 1.f}, {-190.f, -70.f}, {340.f, 110.f}),
                                       engine::Color{0.f, 0.f, 0.f, 0.35f}, ui::PanelSprite());
  menu.rankIcon = &ui::MakeImage(scene, block.gameObject(), "RankIcon",
                                 Anchors::At({0.f, 0.5f}, {52.f, 0.f}, {92.f, 92.f}),
                                 engine::Color::White());
  menu.rankNameText = &ui::MakeText(scene, block.gameObject(), "RankName",
                                    {{0.f, 0.5f}, {1.f, 1.f}, {50.f, -2.f}, {-120.f, -8.f}, {0.5f, 0.5f}},
                                    "", 30, kCream, engine::TextAnchor::kMiddleLeft);
  engine::Image& track = ui::MakeImage(
      scene, block.gameObject(), "ExpBar",
      {{0.f, 0.f}, {1.f, 0.5f}, {50.f, 4.f}, {-124.f, -18.f}, {0.5f, 0.5f}},
      engine::Color{0.f, 0.f, 0.f, 0.45f}, ui::PanelSprite());
  engine::Image& fill = ui::MakeImage(scene, track.gameObject(), "Fill", Anchors::Fill(), kTeal,
                                      ui::PanelSprite());
  fill.type = engine::Image::Type::kFilled;
  fill.fillMethod = engine::Image::FillMethod::kHorizontal;
  fill.fillAmount = 0.f;
  menu.expBar = &fill;
  menu.expText = &ui::MakeText(scene, track.gameObject(), "Amount", Anchors::Fill(), "0/0", 24,
                               kCream);
}

// The player's name: a field to type it in, the name drawn over it while nobody types, and a
// hint while there is no name. The saved record has no escaping, so the field keeps its
// separators out; 16 characters fit the menu.
void NameField(engine::Scene& scene, engine::GameObject& canvas, MainMenu& menu) {
  engine::Image& box = ui::MakeImage(scene, canvas, "NameInputField",
                                     Anchors::At({0.5f, 1.f}, {0.f, -420.f}, {460.f, 72.f}),
                                     engine::Color{0.02f, 0.05f, 0.15f, 0.55f}, ui::PanelSprite());
  auto& field = box.gameObject().AddComponent<engine::InputField>();
  field.characterLimit = 16;
  field.excludedCharacters = "|,";
  field.caretColor = kCream;
  field.caretWidth = 3.f;
  engine::Text& label =
      ui::MakeText(scene, box.gameObject(), "Text", Anchors::Fill(), "", 44, kCream);
  label.raycastTarget = false;
  field.textComponent = &label;
  menu.nameField = &field;
  menu.nameText = &ui::MakeText(scene, box.gameObject(), "PlayerName", Anchors::Fill(), "Player",
                                44, kCream);
  menu.nameText->raycastTarget = false;
  engine::Text& hint = ui::MakeText(scene, box.gameObject(), "EmptyNameIcon", Anchors::Fill(),
                                    "Tap to name yourself", 32, engine::Color{1.f, 0.97f, 0.9f, 0.55f});
  hint.raycastTarget = false;
  hint.gameObject().SetActive(false);
  menu.emptyNameIcon = &hint.gameObject();
}

// A text over the bright sky: a soft dark shadow (two offset copies, fainter further out)
// under the cream letters. `plain` is the text without colour tags, which lays out the same.
void ShadowedText(engine::Scene& scene, engine::GameObject& canvas, const std::string& name,
                  const Anchors& anchors, const std::string& text, const std::string& plain,
                  int fontSize) {
  const float step = static_cast<float>(fontSize) * 0.03f + 1.f;
  for (const float reach : {2.f, 1.f}) {
    Anchors shifted = anchors;
    shifted.position += engine::Vector2(reach * step, -reach * step);
    ui::MakeText(scene, canvas, name + "Shadow" + std::to_string(static_cast<int>(reach)), shifted,
                 plain, fontSize, engine::Color{0.05f, 0.1f, 0.25f, reach > 1.5f ? 0.18f : 0.32f})
        .raycastTarget = false;
  }
  ui::MakeText(scene, canvas, name, anchors, text, fontSize, kCream);
}

}  // namespace

MainMenu BuildMainMenu(engine::Scene& scene) {
  MainMenu menu;
  engine::GameObject& canvas = ui::MakeCanvas(scene, "MainMenuCanvas", 0);
  menu.canvas = canvas.GetComponent<engine::Canvas>();
  // First, so everything of the menu lies over it.
  menu.view = &ui::MakeElement(scene, canvas, "MenuView", Anchors::Fill()).AddComponent<engine::RawImage>();
  menu.view->raycastTarget = false;

  ShadowedText(scene, canvas, "Title", Anchors::At({0.5f, 1.f}, {0.f, -250.f}, {640.f, 140.f}),
               "<color=#FFB347>RING</color>PAW", "RINGPAW", 110);
  ShadowedText(scene, canvas, "Tagline", Anchors::At({0.5f, 1.f}, {0.f, -340.f}, {640.f, 60.f}),
               "Bump them off the map!", "Bump them off the map!", 34);
  NameField(scene, canvas, menu);

  menu.coinText = &Counter(scene, canvas, "CoinCounter", {0.f, 1.f}, {140.f, -60.f},
                           procedural::IconKind::kCoin);
  RankBlock(scene, canvas, menu);
  menu.coinButton = &ui::MakeButton(scene, canvas, "GetCoinButton",
                                    Anchors::At({0.f, 1.f}, {140.f, -138.f}, {190.f, 60.f}),
                                    "+ COINS", kTeal, 28);
  // The daily mission panel takes this button over while it is open.
  AddButtonPopper(*menu.coinButton, /*outsideForce=*/true);

  menu.startButton = &ui::MakeButton(scene, canvas, "StartButton",
                                     Anchors::At({0.5f, 0.f}, {0.f, 230.f}, {420.f, 150.f}),
                                     "PLAY", kOrange, 64);
  AddButtonPopper(*menu.startButton);
  // A bigger cat for the next match, for a video; the clean-up shows it once a match has been
  // played.
  menu.growthButton = &ui::MakeButton(scene, canvas, "GrowthBoostButton",
                                      Anchors::At({0.5f, 0.f}, {0.f, 380.f}, {340.f, 90.f}),
                                      "BIGGER CAT!", kTeal, 36);
  AddButtonPopper(*menu.growthButton);
  menu.growthButton->gameObject().SetActive(false);
  return menu;
}

void AddButtonPopper(engine::Button& button, bool outsideForce) {
  engine::GameObject& object = button.gameObject();
  auto* animator = object.GetComponent<engine::Animator>();
  if (!animator) animator = &object.AddComponent<engine::Animator>();
  auto& popper = object.AddComponent<ButtonPopper>();
  popper.animator = animator;
  popper.outsideForce = outsideForce;
  // The pop settles back to rest when it has played (0.3 s), so the next press shows again.
  animator->AddStateEvent(popper.popAnimName, 0.3)
      .AddPersistentListener(popper, "ButtonPopper.DefaultButton", &ButtonPopper::DefaultButton);
}

}  // namespace content
