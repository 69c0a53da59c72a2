#include "behaviours/frame_rate_limiter.h"

#include "platform/core/time.h"
#include "platform/services/clock.h"

int FrameRateLimiter::HoldMilliseconds(float maxFrames, float frameSeconds) {
  return static_cast<int>(1000.f / maxFrames - frameSeconds * 1000.f);
}

void FrameRateLimiter::Update() {
  // A cap below 4 (or one that is not a number at all) is taken as 4 and kept so.
  if (!(MaxFrames >= kLowestCap))
    MaxFrames = kLowestCap;
  else if (MaxFrames >= kNoCapFrom)
    return;
  const int hold = HoldMilliseconds(MaxFrames, engine::Time::deltaTime());
  if (hold >= 1) engine::Clock::Sleep(hold);
}
