#pragma once
// One touch of two bodies may begin on several collider pairs in the same physics step: each
// bumper box of a cat is a collider of its own. A cat reacts to the first of them only, so a
// single touch never counts twice or throws a cat with twice the force.
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

class StepContacts {
 public:
  // True for the first touch of `other` in the current physics step.
  bool FirstThisStep(const engine::GameObject& other) {
    const double step = engine::Time::fixedTime();
    if (step != step_) {
      step_ = step;
      seen_.clear();
    }
    for (engine::ObjectHandle seen : seen_)
      if (seen == other.handle()) return false;
    seen_.push_back(other.handle());
    return true;
  }

 private:
  std::vector<engine::ObjectHandle> seen_;
  double step_ = -1.0;
};
