#pragma once
// A small trigger under the middle of a cat's ring. When it leaves the volume over the
// playable map the cat has gone over the edge: it starts to fall, and gets 2 s to come back.
#include "platform/core/component.h"
#include "platform/core/math.h"

class Bonkling;

class GroundChecker final : public engine::Behaviour {
  ENGINE_COMPONENT(GroundChecker)

 public:
  engine::Ref<Bonkling> bonklingRef;  // the owner
  // Kept with the template; nothing reads or writes them.
  bool grounded = false;
  engine::Vector3 fakeForce{0.f};

  void OnTriggerExit(engine::Collider& other) override;
  void VisitFields(engine::FieldVisitor& v) override;
};
