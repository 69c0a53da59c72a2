// The prompts over the main menu and the match set-up: the rate prompt, the first-match hint
// and the warning that no advert is available, each a dimmed screen with a dialog that pops.
#include "content/scene_parts.h"
#include "content/ui_builder.h"
#include "core/game_manager.h"
#include "platform/components/media_components.h"
#include "platform/services/application.h"

namespace content {

namespace {

using ui::Anchors;
using ui::kCream;
using ui::kInk;
using ui::kOrange;
using ui::kTeal;

// Builds three modal dialogs as hidden canvases and connects their buttons to the game manager.
// MakeDialog assembles the shared dim, box and message and returns pointers to them in a Dialog,
// which BuildPrompts uses to hang buttons on the box and fill a Prompts. WirePrompts then copies
// the panels and animators into GameManager and attaches the click handlers. It dereferences the
// button pointers, so it must be given a Prompts that BuildPrompts has filled.
struct Dialog {
  engine::GameObject* panel = nullptr;
  engine::GameObject* box = nullptr;
  engine::Animator* animator = nullptr;
};

// A full-screen dim over everything below `sortingOrder`, with a cream dialog in the middle.
Dialog MakeDialog(engine::Scene& scene, const std::string& name, int sortingOrder,
                  engine::Vector2 size, const std::string& message) {
  Dialog d;
  engine::GameObject& panel = ui::MakeCanvas(scene, name, sortingOrder);
  ui::MakeImage(scene, panel, "Dim", Anchors::Fill(), engine::Color{0.f, 0.f, 0.f, 0.55f});
  engine::Image& box = ui::MakeImage(scene, panel, "Dialog", Anchors::At({0.5f, 0.5f}, {0.f, 0.f}, size),
                                     kCream, ui::PanelSprite());
  d.animator = &box.gameObject().AddComponent<engine::Animator>();
  // The text area scales with the dialog: a 580 by 420 box gives 520 by 210, offset 151.2 from the
  // top anchor, which leaves the lower part for buttons. It is no raycast target, so the label
  // takes no pointer hits.
  ui::MakeText(scene, box.gameObject(), "Message",
               Anchors::At({0.5f, 1.f}, {0.f, -size.y * 0.36f}, {size.x - 60.f, size.y * 0.5f}), message,
               40, kInk)
      .raycastTarget = false;
  // Hiding the root canvas hides the dim and the box together, so callers toggle this one object.
  panel.SetActive(false);
  d.panel = &panel;
  d.box = &box.gameObject();
  return d;
}

}  // namespace

Prompts BuildPrompts(engine::Scene& scene) {
  Prompts p;
  // The three prompts take sorting orders 52, 53 and 54, so if they overlap, the later built one
  // covers the earlier.
  Dialog rate = MakeDialog(scene, "RateUsPanel", 52, {580.f, 420.f},
                           "Having fun in the arena?\nRate Ringpaw in the store!");
  p.rateUsPanel = rate.panel;
  p.rateAnim = rate.animator;
  // The pair mirrors about the middle: centres 270 apart and widths of 230 leave a gap of 40.
  p.rateYes = &ui::MakeButton(scene, *rate.box, "RateButton",
                              Anchors::At({0.5f, 0.f}, {-135.f, 90.f}, {230.f, 100.f}), "RATE", kOrange);
  p.rateNo = &ui::MakeButton(scene, *rate.box, "LaterButton",
                             Anchors::At({0.5f, 0.f}, {135.f, 90.f}, {230.f, 100.f}), "LATER", kTeal);

  Dialog hint = MakeDialog(scene, "NewbiePanel", 53, {600.f, 520.f},
                           "Drag low on the screen to steer.\nBump the other cats off the map\n"
                           "and be the last one standing!");
  p.newbiePanel = hint.panel;
  p.newbieAnim = hint.animator;
  p.newbieClose = &ui::MakeButton(scene, *hint.box, "GotItButton",
                                  Anchors::At({0.5f, 0.f}, {0.f, 90.f}, {280.f, 100.f}), "GOT IT!", kOrange);

  Dialog noAds = MakeDialog(scene, "NoAdsWarningPanel", 54, {560.f, 360.f},
                            "No video is available right now.\nPlease try again later.");
  p.noAdsWarningPanel = noAds.panel;
  p.noAdsClose = &ui::MakeButton(scene, *noAds.box, "OkButton",
                                 Anchors::At({0.5f, 0.f}, {0.f, 80.f}, {220.f, 100.f}), "OK", kTeal);
  return p;
}

void WirePrompts(GameManager& gm, const Prompts& prompts, const ContentData& data) {
  gm.rateUsPanel = prompts.rateUsPanel;
  gm.rateAnim = prompts.rateAnim;
  gm.rateAnimName = kOpenClose;
  gm.matchPlayedToShowRateApp = data.tuning.matchPlayedToShowRateApp;
  gm.storePageAddress = data.addresses.storePage;
  gm.newbiePanel = prompts.newbiePanel;
  gm.newbieAnim = prompts.newbieAnim;
  gm.newbieAnimName = kOpenClose;
  gm.noAdsWarningPanel = prompts.noAdsWarningPanel;
  prompts.rateYes->onClick.AddPersistentListener(gm, "GameManager.ConfirmRate", &GameManager::ConfirmRate);
  // The toggles need an argument, so a captureless lambda supplies false and receives the manager
  // as its parameter; ConfirmRate needs none and is passed as a member pointer. The label spells
  // out the same call, so change both together.
  prompts.rateNo->onClick.AddPersistentListener<GameManager>(
      gm, "GameManager.ToggleRateUsUi(false)", [](GameManager& g) { g.ToggleRateUsUi(false); });
  prompts.newbieClose->onClick.AddPersistentListener<GameManager>(
      gm, "GameManager.ToggleNewbiePanel(false)", [](GameManager& g) { g.ToggleNewbiePanel(false); });
  prompts.noAdsClose->onClick.AddPersistentListener<GameManager>(
      gm, "GameManager.ToggleNoAdsWarning(false)", [](GameManager& g) { g.ToggleNoAdsWarning(false); });
}

}  // namespace content
