#pragma once
// The match camera: it follows the player's cat at an offset that widens as the cat grows,
// and opens each match with a glide in from a separate intro position.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/sequence.h"

class Bonkling;

class CameraFollow final : public engine::Behaviour {
  ENGINE_COMPONENT(CameraFollow)

 public:
  engine::Ref<Bonkling> target;
  engine::Vector3 defaultOffset{0.f};  // from the cat at 0 points
  float offsetYIncrement = 0.f;        // added per point of growth
  float offsetZIncrement = 0.f;
  engine::Vector3 introOffset{0.f};                   // from the cat as the intro begins
  engine::Ref<engine::GameObject> audioListernerRef;  // kept with the scene; unused
  engine::Vector3 offset{0.f};                        // the current follow offset

  void SetTarget(Bonkling* _bonkling);
  void LerpMainCatCameraPos();
  engine::Sequence LerpCameraCorou();
  void IntroLerpStandby();
  void IntroLerp();
  engine::Sequence IntroLerpCorou();

  void LateUpdate() override;
  void VisitFields(engine::FieldVisitor& v) override;
};
