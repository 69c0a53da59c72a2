#pragma once
// Caps the frame rate below 60 by holding the main thread at the end of each frame's update
// (a tester's check of how the game plays on a slow phone). At 60 or more it does nothing, and
// the value it is built with never holds anything.
#include "platform/core/component.h"

class FrameRateLimiter final : public engine::Behaviour {
  ENGINE_COMPONENT(FrameRateLimiter)

 public:
  static constexpr float kLowestCap = 4.f;
  static constexpr float kNoCapFrom = 60.f;

  float MaxFrames = 9999.f;

  // Whole milliseconds to hold a frame that took `frameSeconds` under a cap of `maxFrames`
  // frames a second (0 or less: none).
  static int HoldMilliseconds(float maxFrames, float frameSeconds);

  void Update() override;
  void VisitFields(engine::FieldVisitor& v) override { v("MaxFrames", MaxFrames); }
};
