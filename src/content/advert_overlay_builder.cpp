// The advert demo's screens: the full-screen advert with its countdown and close button, and
// the banner strip. They sit above every other canvas, as a native SDK's own views would.
#include <memory>

#include "content/procedural/sprites.h"
#include "content/remembered_pictures.h"
#include "content/scene_parts.h"
#include "content/ui_builder.h"
#include "sdk/advert_overlay.h"

namespace content {

namespace {
using ui::Anchors;
// An alpha of 0.96 leaves the scene behind the advert just barely visible.
constexpr engine::Color kAdvertBackdrop{0.05f, 0.05f, 0.08f, 0.96f};
constexpr engine::Color kBannerColor{0.98f, 0.8f, 0.25f, 1.f};
}  // namespace

// The overlay component sits on the canvas, which is never switched off here, while the advert and
// the banner below it end up inactive. Either can then be shown or hidden without switching off
// the component that holds the references to them.
void BuildAdvertOverlay(engine::Scene& scene) {
  engine::GameObject& canvas = ui::MakeCanvas(scene, "AdvertCanvas", 300);
  auto& overlay = canvas.AddComponent<AdvertOverlay>();

  engine::Image& panel = ui::MakeImage(scene, canvas, "Advert", Anchors::Fill(), kAdvertBackdrop);
  engine::GameObject& advert = panel.gameObject();
  overlay.advertPanel = &advert;
  ui::MakeText(scene, advert, "Sponsor", Anchors::At({0.5f, 1.f}, {0.f, -120.f}, {640.f, 60.f}),
               "DEMO ADVERT · 演示广告", 34, ui::kMutedGrey);
  // Title and countdown start empty; the overlay keeps both texts so that they can be filled in
  // later.
  overlay.titleText = &ui::MakeText(scene, advert, "Title",
                                    Anchors::At({0.5f, 0.5f}, {0.f, 220.f}, {680.f, 90.f}), "", 46,
                                    ui::kCream);
  ui::MakeImage(scene, advert, "Picture", Anchors::At({0.5f, 0.5f}, {0.f, 20.f}, {260.f, 260.f}),
                ui::kTeal,
                ui::IconSprite(procedural::IconKind::kVideo, 192))
      .raycastTarget = false;
  overlay.countdownText = &ui::MakeText(scene, advert, "Countdown",
                                        Anchors::At({0.5f, 0.5f}, {0.f, -200.f}, {640.f, 90.f}),
                                        "", 64, ui::kCream);
  engine::Button& close = ui::MakeButton(scene, advert, "CloseButton",
                                         Anchors::At({1.f, 1.f}, {-70.f, -70.f}, {96.f, 96.f}), "X",
                                         ui::kInk, 44);
  close.onClick.AddPersistentListener(overlay, "AdvertOverlay.OnCloseButton",
                                      &AdvertOverlay::OnCloseButton);
  // The overlay gets the button's object rather than the button, because what it needs is
  // something to switch on and off.
  overlay.closeButton = &close.gameObject();
  // Off in its own right, not just through its parent: activating the advert panel alone does not
  // bring up the close button, which needs its own SetActive(true).
  close.gameObject().SetActive(false);
  advert.SetActive(false);

  // The banner is a sibling of the advert panel, not a child, so each shows without the other.
  engine::Image& banner = ui::MakeImage(scene, canvas, "Banner",
                                        Anchors::At({0.5f, 0.f}, {0.f, 50.f}, {720.f, 100.f}),
                                        kBannerColor);
  ui::MakeText(scene, banner.gameObject(), "Text", Anchors::Fill(), "Banner advert · 横幅广告", 32,
               ui::kInk)
      .raycastTarget = false;
  overlay.bannerStrip = &banner.gameObject();
  banner.gameObject().SetActive(false);
}

}  // namespace content
