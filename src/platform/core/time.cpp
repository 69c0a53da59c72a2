/*
 * Advances the static clock from the frame loop; the delta is clamped before it is scaled, so a
 * 0.5 s hitch at time scale 0.5 adds about 0.167 s to time_.
 */
#include "platform/core/time.h"

#include <algorithm>

namespace engine {

void Time::Reset() {
  delta_ = unscaledDelta_ = time_ = unscaledTime_ = fixedTime_ = 0.0;
  timeScale_ = 1.0;
  frameCount_ = 0;
  inFixedStep_ = false;
}

void Time::BeginFrame(double unscaledSeconds) {
  unscaledDelta_ = std::clamp(unscaledSeconds, 0.0, kMaximumDeltaTime);
  delta_ = unscaledDelta_ * timeScale_;
  time_ += delta_;
  unscaledTime_ += unscaledDelta_;
  ++frameCount_;
}

void Time::BeginFixedStep() {
  inFixedStep_ = true;
  fixedTime_ += kFixedDeltaTime;
}

}  // namespace engine
