// What shows over every screen: the loading screen, the quit prompt and the screen transition.
#include "content/scene_parts.h"
#include "content/ui_builder.h"
#include "platform/components/media_components.h"

namespace content {

using ui::Anchors;
using ui::kCream;
using ui::kInk;
using ui::kOrange;
using ui::kTeal;

Overlays BuildOverlays(engine::Scene& scene) {
  Overlays o;
  // The loading screen sits above everything while the game starts.
  engine::GameObject& loading = ui::MakeCanvas(scene, "LoadingPanel", 100);
  ui::MakeImage(scene, loading, "Backdrop", Anchors::Fill(), kInk);
  ui::MakeText(scene, loading, "Title", Anchors::At({0.5f, 0.5f}, {0.f, 80.f}, {640.f, 140.f}),
               "<color=#FFB347>RING</color>PAW", 110, kCream);
  ui::MakeText(scene, loading, "Loading", Anchors::At({0.5f, 0.5f}, {0.f, -60.f}, {640.f, 60.f}),
               "Loading... 加载中", 36, kCream);
  loading.SetActive(false);
  o.loadingPanel = &loading;

  engine::GameObject& quit = ui::MakeCanvas(scene, "QuitGamePanel", 50);
  ui::MakeImage(scene, quit, "Dim", Anchors::Fill(), engine::Color{0.f, 0.f, 0.f, 0.55f});
  engine::Image& box = ui::MakeImage(scene, quit, "Dialog",
                                     Anchors::At({0.5f, 0.5f}, {0.f, 0.f}, {560.f, 380.f}), kCream,
                                     ui::PanelSprite());
  o.quitAnim = &box.gameObject().AddComponent<engine::Animator>();
  ui::MakeText(scene, box.gameObject(), "Question", Anchors::At({0.5f, 1.f}, {0.f, -110.f}, {500.f, 120.f}),
               "Leave the arena already?", 42, kInk);
  o.quitYes = &ui::MakeButton(scene, box.gameObject(), "YesButton",
                              Anchors::At({0.5f, 0.f}, {-130.f, 90.f}, {220.f, 100.f}), "YES", kOrange);
  o.quitNo = &ui::MakeButton(scene, box.gameObject(), "NoButton",
                             Anchors::At({0.5f, 0.f}, {130.f, 90.f}, {220.f, 100.f}), "NO", kTeal);
  quit.SetActive(false);
  o.quitGamePanel = &quit;

  engine::GameObject& transition = ui::MakeCanvas(scene, "TransitionPanel", 80);
  engine::Image& curtain = ui::MakeImage(scene, transition, "Curtain", Anchors::Fill(), kInk);
  curtain.raycastTarget = false;
  o.transitionAnim = &curtain.gameObject().AddComponent<engine::Animator>();
  transition.SetActive(false);
  o.transitionPanel = &transition;
  return o;
}

}  // namespace content
