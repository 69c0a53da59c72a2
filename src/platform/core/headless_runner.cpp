/*
 * Steps a scene frame by frame with a chosen frame length, on top of the process-wide Time and
 * Input state.
 */
#include "platform/core/headless_runner.h"

#include "platform/core/input.h"
#include "platform/core/time.h"

namespace engine {

HeadlessRunner::HeadlessRunner(double frameSeconds)
    : frameSeconds_(frameSeconds > 0.0 ? frameSeconds : kDefaultFrameSeconds) {
  Time::Reset();
  Input::Reset();
  scene_ = std::make_unique<Scene>();
}

HeadlessRunner::~HeadlessRunner() {
  // The scene goes first, so its OnDestroy hooks run before the input state is wiped.
  scene_.reset();
  Input::Reset();
}

void HeadlessRunner::Step(int frames) {
  for (int i = 0; i < frames; ++i) scene_->RunFrame(frameSeconds_);
}

void HeadlessRunner::StepWith(double seconds) { scene_->RunFrame(seconds); }

int HeadlessRunner::RunFor(double gameSeconds) {
  // The slack keeps rounding in summed frame times from costing an extra frame.
  const double end = Time::time() + gameSeconds - 1e-9;
  int frames = 0;
  while (Time::time() < end) {
    Step();
    ++frames;
    if (Time::timeScale() <= 0.f) break;  // paused time never reaches the end
  }
  return frames;
}

}  // namespace engine
