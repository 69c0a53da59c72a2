#pragma once
// Game time, one clock per process. Seconds in double throughout; frames only where counted.
#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr double kFixedDeltaTime = 0.02;
  // A frame longer than this is treated as this long (a hitch must not tunnel cats).
  static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

  // Scaled seconds of this frame; inside FixedUpdate the fixed step, as game code expects.
  static float deltaTime() { return static_cast<float>(inFixedStep_ ? fixedDelta() : delta_); }
  static double deltaTimeD() { return inFixedStep_ ? fixedDelta() : delta_; }
  static float unscaledDeltaTime() { return static_cast<float>(unscaledDelta_); }
  static double unscaledDeltaTimeD() { return unscaledDelta_; }
  static float fixedDeltaTime() { return static_cast<float>(kFixedDeltaTime); }
  static double time() { return inFixedStep_ ? fixedTime_ : time_; }
  static double unscaledTime() { return unscaledTime_; }
  static double fixedTime() { return fixedTime_; }
  static std::int64_t frameCount() { return frameCount_; }
  static float timeScale() { return static_cast<float>(timeScale_); }
  static void SetTimeScale(double scale) { timeScale_ = scale < 0.0 ? 0.0 : scale; }

  // Used by the frame loop only.
  static void Reset();
  static void BeginFrame(double unscaledSeconds);
  static void BeginFixedStep();
  static void EndFixedStep() { inFixedStep_ = false; }

 private:
  static double fixedDelta() { return kFixedDeltaTime; }
  static inline double delta_ = 0.0;
  static inline double unscaledDelta_ = 0.0;
  static inline double time_ = 0.0;
  static inline double unscaledTime_ = 0.0;
  static inline double fixedTime_ = 0.0;
  static inline double timeScale_ = 1.0;
  static inline std::int64_t frameCount_ = 0;
  static inline bool inFixedStep_ = false;
};

}  // namespace engine
