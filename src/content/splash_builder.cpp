// The splash scene: the logo on the backdrop, then the main scene.
#include "audio/audio_manager.h"
#include "behaviours/splash_scene_manager.h"
#include "content/main_scene.h"
#include "content/procedural/sound_library.h"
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
  // The chime keeps the player's sound switch, read before the audio manager exists.
  auto& player = canvas.AddComponent<engine::AudioSource>();
  const auto volumes = AudioManager::LoadSavedVolumes();
  player.volume = volumes ? volumes->sound : 1.f;
  splash.audioSource = &player;
  splash.splashClip = procedural::MakeSound("sparkle", /*render=*/true);
  auto& animator = canvas.AddComponent<engine::Animator>();
  // Rung as the logo has faded in.
  animator.AddStateEvent("Show", 0.2).AddPersistentListener(splash, "SplashSceneManager.PlaySound",
                                                            &SplashSceneManager::PlaySound);
  animator.Play("Show");
}

}  // namespace content
