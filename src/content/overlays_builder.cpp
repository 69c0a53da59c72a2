// What shows over every screen: the loading screen, the quit prompt and the screen transition.
#include "content/match_captions.h"
#include "content/scene_parts.h"
#include "content/ui_builder.h"
#include "platform/components/media_components.h"

namespace content {

using ui::Anchors;
using ui::kCream;
using ui::kInk;
using ui::kOrange;
using ui::kTeal;

// Each of the three canvases is filled first and switched off last, so nothing built here shows
// until its holder activates a panel. The result keeps plain addresses of objects made in the
// scene. The canvas numbers, 100 for loading, 80 for the transition and 50 for the prompt, must
// keep loading the highest.
Overlays BuildOverlays(engine::Scene& scene) {
  Overlays o;
  // The loading screen sits above everything while the game starts.
  engine::GameObject& loading = ui::MakeCanvas(scene, "LoadingPanel", 100);
  ui::MakeImage(scene, loading, "Backdrop", Anchors::Fill(), kInk);
  ui::MakeText(scene, loading, "Title", Anchors::At({0.5f, 0.5f}, {0.f, 80.f}, {640.f, 140.f}),
               "<color=#FFB347>RING</color>PAW", 110, kCream);
  // This line mixes Latin and Chinese characters, so the interface's font needs glyphs for both.
  ui::MakeText(scene, loading, "Loading", Anchors::At({0.5f, 0.5f}, {0.f, -60.f}, {640.f, 60.f}),
               "Loading... 加载中", 36, kCream);
  loading.SetActive(false);
  o.loadingPanel = &loading;

  engine::GameObject& quit = ui::MakeCanvas(scene, "QuitGamePanel", 50);
  ui::MakeImage(scene, quit, "Dim", Anchors::Fill(), engine::Color{0.f, 0.f, 0.f, 0.55f});
  engine::Image& box = ui::MakeImage(scene, quit, "Dialog",
                                     Anchors::At({0.5f, 0.5f}, {0.f, 0.f}, {560.f, 380.f}), kCream,
                                     ui::PanelSprite());
  // The animator sits on the dialog box and not on the canvas, so the box moves with its question
  // and buttons while the dim layer, a sibling, stays put.
  o.quitAnim = &box.gameObject().AddComponent<engine::Animator>();
  ui::MakeText(scene, box.gameObject(), "Question", Anchors::At({0.5f, 1.f}, {0.f, -110.f}, {500.f, 120.f}),
               "Leave the arena already?", 42, kInk);
  // The two buttons are 220 wide with centres 260 apart, which leaves a gap of 40 between YES and
  // NO.
  o.quitYes = &ui::MakeButton(scene, box.gameObject(), "YesButton",
                              Anchors::At({0.5f, 0.f}, {-130.f, 90.f}, {220.f, 100.f}), "YES", kOrange);
  o.quitNo = &ui::MakeButton(scene, box.gameObject(), "NoButton",
                             Anchors::At({0.5f, 0.f}, {130.f, 90.f}, {220.f, 100.f}), "NO", kTeal);
  quit.SetActive(false);
  o.quitGamePanel = &quit;

  engine::GameObject& transition = ui::MakeCanvas(scene, "TransitionPanel", 80);
  engine::Image& curtain = ui::MakeImage(scene, transition, "Curtain", Anchors::Fill(), kInk);
  // The curtain and the things on it ignore pointer input, so they do not swallow touches meant
  // for what lies below.
  curtain.raycastTarget = false;
  o.transitionAnim = &curtain.gameObject().AddComponent<engine::Animator>();
  // While the arena is made behind it, the curtain shows a hopping paw, where the match is
  // played and a hint; they fade with it.
  engine::GameObject& curtainObject = curtain.gameObject();
  auto& caption = curtainObject.AddComponent<TransitionCaption>();
  // The picture is the coin icon's sprite, and the white tint leaves the sprite's own colours
  // unchanged.
  engine::Image& paw = ui::MakeImage(scene, curtainObject, "Paw",
                                     Anchors::At({0.5f, 0.5f}, {0.f, 170.f}, {150.f, 150.f}),
                                     engine::Color::White(), ui::IconSprite(procedural::IconKind::kCoin));
  paw.raycastTarget = false;
  caption.paw = &paw.rectTransform();
  // Both texts start empty. The caption component gets their addresses and the list of hints, so
  // it has what it needs to fill them.
  caption.mapName = &ui::MakeText(scene, curtainObject, "MapName",
                                  Anchors::At({0.5f, 0.5f}, {0.f, -20.f}, {660.f, 110.f}), "", 72, kCream);
  caption.hint = &ui::MakeText(scene, curtainObject, "Hint",
                               Anchors::At({0.5f, 0.5f}, {0.f, -150.f}, {620.f, 130.f}), "", 34,
                               engine::Color{1.f, 0.97f, 0.9f, 0.8f});
  caption.hints = {"Press and drag low on the screen to steer",
                   "Hit a cat from behind for a double push",
                   "Every cat you bump off makes you bigger",
                   "Mushrooms and posts bounce you away"};
  caption.mapName->raycastTarget = false;
  caption.hint->raycastTarget = false;
  transition.SetActive(false);
  o.transitionPanel = &transition;
  return o;
}

}  // namespace content
