// The splash scene: the logo on the backdrop, then the main scene.
#include "behaviours/splash_scene_manager.h"
#include "content/main_scene.h"
#include "content/ui_builder.h"
#include "platform/components/media_components.h"

namespace content {

using ui::Anchors;
using ui::kCream;
using ui::kInk;
using ui::kOrange;

void BuildSplashScene(engine::Scene& scene, const std::string& nextScene, float seconds) {
  engine::GameObject& canvas = ui::MakeCanvas(scene, "SplashCanvas", 0);
  ui::MakeImage(scene, canvas, "Backdrop", Anchors::Fill(), kInk);
  ui::MakeImage(scene, canvas, "Paw", Anchors::At({0.5f, 0.5f}, {0.f, 140.f}, {200.f, 200.f}),
                kOrange, ui::IconSprite(procedural::IconKind::kCoin));
  ui::MakeText(scene, canvas, "Title", Anchors::At({0.5f, 0.5f}, {0.f, -40.f}, {640.f, 140.f}),
               "<color=#FFB347>RING</color>PAW", 110, kCream);
  ui::MakeText(scene, canvas, "Studio", Anchors::At({0.5f, 0.f}, {0.f, 120.f}, {640.f, 60.f}),
               "a small cat studio", 30, kCream);
  auto& splash = canvas.AddComponent<SplashSceneManager>();
  splash.nextScene = nextScene;
  splash.delay = seconds;
  canvas.AddComponent<engine::Animator>().Play("Show");
}

}  // namespace content
