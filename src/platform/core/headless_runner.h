#pragma once
// Runs a scene without a window: the same frame as the game, stepped by a fixed frame time
// unless told otherwise. Used by the tests, the simulator and the automation driver.
#include <memory>

#include "platform/core/scene.h"

namespace engine {

class HeadlessRunner {
 public:
  static constexpr double kDefaultFrameSeconds = 1.0 / 60.0;

  // Starts game time, input and the frame count afresh.
  explicit HeadlessRunner(double frameSeconds = kDefaultFrameSeconds);
  ~HeadlessRunner();

  Scene& scene() { return *scene_; }
  double frameSeconds() const { return frameSeconds_; }
  void Step(int frames = 1);
  void StepWith(double seconds);  // one frame of the given length
  // Frames until that much scaled game time has passed; returns the frames run.
  int RunFor(double gameSeconds);
  // Frames until the predicate holds or the time limit passes; true when it held.
  template <class Predicate>
  bool RunUntil(Predicate done, double maxGameSeconds) {
    const double end = Time::time() + maxGameSeconds;
    while (!done()) {
      if (Time::time() >= end) return false;
      Step();
    }
    return true;
  }

 private:
  double frameSeconds_;
  std::unique_ptr<Scene> scene_;
};

}  // namespace engine
