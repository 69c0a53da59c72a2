#pragma once
// The splash scene: shows the logo for a while, then loads the game's main scene.
#include <string>

#include "platform/components/media_components.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/core/sequence.h"

class SplashSceneManager final : public engine::Behaviour {
  ENGINE_COMPONENT(SplashSceneManager)

 public:
  std::string nextScene;
  float delay = 3.f;
  engine::Ref<engine::AudioSource> audioSource;
  engine::SharedClip splashClip;

  void Start() override { StartSequence(LoadNextScene()); }
  // Played by the splash's animation, not by the game itself.
  void PlaySound() {
    if (audioSource && splashClip) audioSource->PlayOneShot(splashClip);
  }
  void VisitFields(engine::FieldVisitor& v) override {
    v("nextScene", nextScene);
    v("delay", delay);
    v("audioSource", audioSource);
  }

 private:
  engine::Sequence LoadNextScene() {
    co_await engine::Wait(delay);
    scene().LoadScene(nextScene);
  }
};
