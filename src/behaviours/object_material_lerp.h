#pragma once
// Fades a material: counts "_Blend" of the renderer's shared material down from `duration`
// to zero, then switches itself off. Every object sharing the material fades with it.
#include "platform/components/render_components.h"
#include "platform/core/component.h"

class ObjectMaterialLerp final : public engine::Behaviour {
  ENGINE_COMPONENT(ObjectMaterialLerp)

 public:
  float duration = 1.f;
  float tempDuration = 0.f;
  engine::Ref<engine::Renderer> objRenderer;

  void OnEnable() override;
  void Update() override;
  void VisitFields(engine::FieldVisitor& v) override {
    v("duration", duration);
    v("tempDuration", tempDuration);
  }
};
