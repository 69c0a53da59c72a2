#pragma once
// Spins its object about the vertical axis at 100 degrees a second (the marker ring under the
// player's cat), from the angles it had when it started.
#include "platform/core/component.h"
#include "platform/core/math.h"

class Rotate final : public engine::Behaviour {
  ENGINE_COMPONENT(Rotate)

 public:
  static constexpr float kDegreesPerSecond = 100.f;

  engine::Vector3 angle{0.f};  // Euler angles in degrees; set by the spin itself

  void Start() override;
  void Update() override;
  void VisitFields(engine::FieldVisitor& v) override { v("angle", angle); }
};
