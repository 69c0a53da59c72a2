#pragma once
// A map obstacle that bounces cats away (a mushroom, a spring): a cat that runs into it is
// pushed off with the obstacle's power, and the obstacle plays its bounce.
#include <string>
#include <vector>

#include "platform/components/media_components.h"
#include "platform/core/component.h"

class InteractableBump final : public engine::Behaviour {
  ENGINE_COMPONENT(InteractableBump)

 public:
  float bumpPower = 0.f;
  engine::Ref<engine::Animator> objAnim;
  std::vector<std::string> animName;  // [0] idle, [1] plays at every touch
  static constexpr std::size_t kBounceState = 1;

  void OnCollisionEnter(const engine::Collision& collision) override;
  void VisitFields(engine::FieldVisitor& v) override;
};
