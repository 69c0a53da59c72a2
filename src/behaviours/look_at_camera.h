#pragma once
// Keeps an object turned the way the match camera looks (the cats' floating name labels), so
// it reads face-on whichever way the cat under it turns. With `stuckTo` set it also follows
// that object's position. Where no one looks at the interface it only follows.
#include "platform/components/render_components.h"
#include "platform/core/component.h"
#include "platform/core/transform.h"

class LookAtCamera final : public engine::Behaviour {
  ENGINE_COMPONENT(LookAtCamera)

 public:
  engine::Ref<engine::Transform> stuckTo;
  engine::Ref<engine::Camera> targetCamera;  // taken from the game manager when enabled

  void OnEnable() override;
  void Update() override;
  void VisitFields(engine::FieldVisitor& v) override {
    v("stuckTo", stuckTo);
    v("targetCamera", targetCamera);
  }
};
