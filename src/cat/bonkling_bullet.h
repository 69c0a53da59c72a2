#pragma once
// A projectile that flies straight ahead at a constant speed. Scenes may hold one; no rule of
// a match fires or reads one.
#include "platform/core/component.h"
#include "platform/core/math.h"

class BonklingBullet final : public engine::Behaviour {
  ENGINE_COMPONENT(BonklingBullet)

 public:
  int playerNumber = -1;  // the cat that fired it
  float speed = 1.f;      // units per second
  float power = 500.f;
  engine::Vector3 normalizeDir{0.f};

  void FixedUpdate() override;
  void VisitFields(engine::FieldVisitor& v) override;
};
