// The testers' panel of a game started with --cheats: a button at the main menu's top corner
// (and F1, anywhere) opens it over every screen but an advert.
#include <string>

#include "behaviours/cheat.h"
#include "behaviours/frame_rate_limiter.h"
#include "behaviours/time_controller.h"
#include "content/scene_parts.h"
#include "content/ui_builder.h"
#include "platform/ui/input_field.h"

namespace content {

namespace {

using ui::Anchors;
using ui::kCream;
using ui::kInk;
using ui::kOrange;
using ui::kTeal;

constexpr float kRowHeight = 74.f;
const engine::Color kFieldBack{0.02f, 0.05f, 0.15f, 0.7f};
const engine::Color kDanger{0.85f, 0.25f, 0.25f, 1.f};

// A label on the left and a text field on the right, `row` rows down from the panel's top.
engine::InputField& FieldRow(engine::Scene& scene, engine::GameObject& panel, const std::string& name,
                             const std::string& label, int row) {
  const float y = -190.f - kRowHeight * static_cast<float>(row);
  ui::MakeText(scene, panel, name + "Label", Anchors::At({0.5f, 1.f}, {-140.f, y}, {300.f, 60.f}),
               label, 30, kCream, engine::TextAnchor::kMiddleLeft);
  engine::Image& box = ui::MakeImage(scene, panel, name, Anchors::At({0.5f, 1.f}, {150.f, y}, {240.f, 60.f}),
                                     kFieldBack, ui::PanelSprite());
  auto& field = box.gameObject().AddComponent<engine::InputField>();
  field.characterLimit = 12;
  field.caretColor = kCream;
  field.caretWidth = 3.f;
  engine::Text& text = ui::MakeText(scene, box.gameObject(), "Text", Anchors::Fill(), "", 32, kCream);
  text.raycastTarget = false;
  field.textComponent = &text;
  return field;
}

// A field read by one of the panel's handlers when its text changes and when it is submitted.
void BindField(engine::InputField& field, Cheat& cheat, const std::string& binding,
               void (Cheat::*handler)()) {
  for (engine::Event<std::string>* event : {&field.onValueChanged, &field.onEndEdit})
    event->AddPersistentListener<Cheat>(cheat, "Cheat." + binding,
                                        [handler](Cheat& c, std::string) { (c.*handler)(); });
}

engine::Button& ActionButton(engine::Scene& scene, engine::GameObject& panel, const std::string& name,
                             const std::string& label, engine::Vector2 position, engine::Color color) {
  return ui::MakeButton(scene, panel, name, Anchors::At({0.5f, 1.f}, position, {280.f, 80.f}), label,
                        color, 28);
}

}  // namespace

void BuildCheatPanel(engine::Scene& scene, const MainMenu& menu) {
  engine::GameObject& canvas = ui::MakeCanvas(scene, "CheatCanvas", 200);
  auto& cheat = canvas.AddComponent<Cheat>();
  // The frame cap and the time keys come with the panel; the cap holds nothing until a tester
  // sets one.
  auto& frameCap = canvas.AddComponent<FrameRateLimiter>();
  canvas.AddComponent<TimeController>();

  engine::Image& panel = ui::MakeImage(scene, canvas, "CheatPanel",
                                       Anchors::At({0.5f, 0.5f}, {0.f, 0.f}, {640.f, 900.f}),
                                       engine::Color{kInk.r, kInk.g, kInk.b, 0.94f}, ui::PanelSprite());
  engine::GameObject& root = panel.gameObject();
  ui::MakeText(scene, root, "Title", Anchors::At({0.5f, 1.f}, {0.f, -60.f}, {600.f, 70.f}), "Cheats",
               48, kOrange);
  cheat.fpsText = &ui::MakeText(scene, root, "FpsText", Anchors::At({0.5f, 1.f}, {0.f, -120.f}, {600.f, 50.f}),
                                "FPS: 0", 32, kCream);

  engine::InputField& mapField = FieldRow(scene, root, "MapIndexInput", "Map index", 0);
  engine::InputField& progressField = FieldRow(scene, root, "MapProgressInput", "Map progress", 1);
  engine::InputField& coinField = FieldRow(scene, root, "CoinInput", "Coins on close", 2);
  engine::InputField& capField = FieldRow(scene, root, "FrameCapInput", "Frame cap", 3);
  cheat.mapModifierInput = &mapField;
  cheat.mapProgressInput = &progressField;
  cheat.coinModifierInput = &coinField;
  BindField(mapField, cheat, "OnInputMapId", &Cheat::OnInputMapId);
  BindField(progressField, cheat, "OnInputMapProgress", &Cheat::OnInputMapProgress);
  BindField(coinField, cheat, "OnInputCoinAmount", &Cheat::OnInputCoinAmount);
  // An empty field, or 0, lifts the cap; the cap itself keeps anything lower than 4 at 4.
  capField.onValueChanged.AddPersistentListener<FrameRateLimiter>(
      frameCap, "FrameRateLimiter.MaxFrames", [](FrameRateLimiter& cap, std::string text) {
        const int frames = Cheat::ReadNumber(text);
        cap.MaxFrames = frames == 0 ? 9999.f : static_cast<float>(frames);
      });
  ui::MakeText(scene, root, "TimeKeys", Anchors::At({0.5f, 1.f}, {0.f, -500.f}, {600.f, 44.f}),
               "Hold A: slower   S: faster   D: normal speed", 26, kCream);

  struct Action {
    const char* name;
    const char* label;
    engine::Vector2 position;
    engine::Color color;
    const char* binding;
    void (Cheat::*handler)();
  };
  const Action actions[] = {
      {"UnlockAllCatsButton", "Unlock all cats", {-150.f, -590.f}, kTeal, "OnUnlockAllCats",
       &Cheat::OnUnlockAllCats},
      {"ClearDataButton", "Clear all data", {150.f, -590.f}, kDanger, "OnClearPlayerData",
       &Cheat::OnClearPlayerData},
      {"ReviveOfferButton", "Revive offer", {-150.f, -690.f}, kTeal, "OnOfferRevive",
       &Cheat::OnOfferRevive},
      {"ResetupMatchButton", "Re-set-up match", {150.f, -690.f}, kTeal, "OnResetupMatch",
       &Cheat::OnResetupMatch},
  };
  for (const Action& a : actions)
    ActionButton(scene, root, a.name, a.label, a.position, a.color)
        .onClick.AddPersistentListener(cheat, std::string("Cheat.") + a.binding, a.handler);
  ActionButton(scene, root, "CloseButton", "Close", {0.f, -810.f}, kOrange)
      .onClick.AddPersistentListener<Cheat>(cheat, "Cheat.ToggleCheatInterface(false)",
                                            [](Cheat& c) { c.ToggleCheatInterface(false); });
  root.SetActive(false);
  cheat.cheatInterface = &root;

  // The way in from the main menu, at its top left under the get-coin button.
  engine::Button& open = ui::MakeButton(scene, menu.canvas->gameObject(), "CheatButton",
                                        Anchors::At({0.f, 1.f}, {58.f, -212.f}, {92.f, 50.f}), "DEV",
                                        kDanger, 26);
  open.onClick.AddPersistentListener<Cheat>(cheat, "Cheat.ToggleCheatInterface(true)",
                                            [](Cheat& c) { c.ToggleCheatInterface(true); });
}

}  // namespace content
