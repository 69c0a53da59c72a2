#pragma once
// A small trigger under the middle of a cat's ring. When it leaves the volume over the
// playable map the cat has gone over the edge: it starts to fall, and gets 2 s to come back.
#include <array>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

class Bonkling;

class GroundChecker final : public engine::Behaviour {
  ENGINE_COMPONENT(GroundChecker)

 public:
  static constexpr std::string_view kMapTag = "Map";
  // Everything OnTriggerExit reacts to; the scene lets the ground checker meet nothing else.
  static constexpr std::array<std::string_view, 1> kReactsTo{kMapTag};

  engine::Ref<Bonkling> bonklingRef;  // the owner
  // Kept with the template; nothing reads or writes them.
  bool grounded = false;
  engine::Vector3 fakeForce{0.f};

  void OnTriggerExit(engine::Collider& other) override;
  void VisitFields(engine::FieldVisitor& v) override;
};
