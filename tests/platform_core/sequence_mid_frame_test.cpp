// Sequences started while a frame runs (from Update, from a collision callback, from a click
// handler, from LateUpdate) follow the same rule as those started between frames: they run at
// once up to their first wait, and never resume in the frame they began waiting.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/headless_runner.h"

namespace engine {
namespace {

enum class StartedFrom { kUpdate, kCollisionCallback, kClickHandler, kLateUpdate };
enum class Awaits { kNextFrame, kWaitZero, kWaitOneFrame, kWaitUntilAlreadyTrue };

const char* Name(StartedFrom from) {
  switch (from) {
    case StartedFrom::kUpdate: return "Update";
    case StartedFrom::kCollisionCallback: return "CollisionCallback";
    case StartedFrom::kClickHandler: return "ClickHandler";
    case StartedFrom::kLateUpdate: return "LateUpdate";
  }
  return "";
}
const char* Name(Awaits awaits) {
  switch (awaits) {
    case Awaits::kNextFrame: return "NextFrame";
    case Awaits::kWaitZero: return "WaitZero";
    case Awaits::kWaitOneFrame: return "WaitOneFrame";
    case Awaits::kWaitUntilAlreadyTrue: return "WaitUntilAlreadyTrue";
  }
  return "";
}

constexpr double kFrame = 0.02;  // one fixed step, so one round of callbacks, per frame

struct Starter : Behaviour {
  ENGINE_COMPONENT(Starter)
  StartedFrom from = StartedFrom::kUpdate;
  std::function<void(Starter&)> start;  // set to start once, in the chosen step
  void Update() override { Fire(StartedFrom::kUpdate); }
  void LateUpdate() override { Fire(StartedFrom::kLateUpdate); }
  void Fire(StartedFrom step) {
    if (step != from || !start) return;
    auto once = std::move(start);
    start = nullptr;
    once(*this);
  }
};

// Stand-ins that call back from the frame's steps where the real ones do: collision and
// trigger callbacks after each physics step, click handlers while pointer events are routed.
struct CallbackPhysics : PhysicsSystem {
  explicit CallbackPhysics(Starter& s) : starter(s) {}
  void Step(Scene&) override {}
  void DispatchCallbacks(Scene&) override { starter.Fire(StartedFrom::kCollisionCallback); }
  Starter& starter;
};
struct ClickInterface : InterfaceSystem {
  explicit ClickInterface(Starter& s) : starter(s) {}
  void ProcessPointerEvents(Scene&) override { starter.Fire(StartedFrom::kClickHandler); }
  void Settle(Scene&) override {}  // nothing on screen to settle
  Starter& starter;
};

Sequence Waiting(Awaits awaits, std::int64_t* startedAt, std::int64_t* resumedAt) {
  *startedAt = Time::frameCount();
  switch (awaits) {
    case Awaits::kNextFrame:
      co_await NextFrame();
      break;
    case Awaits::kWaitZero:
      co_await Wait(0.0);
      break;
    case Awaits::kWaitOneFrame:
      co_await Wait(kFrame);
      break;
    case Awaits::kWaitUntilAlreadyTrue:
      co_await WaitUntil([] { return true; });
      break;
  }
  *resumedAt = Time::frameCount();
}

struct MidFrameCase {
  StartedFrom from;
  Awaits awaits;
  friend void PrintTo(const MidFrameCase& c, std::ostream* out) {
    *out << Name(c.from) << " then " << Name(c.awaits);
  }
};

class SequenceStartedMidFrame : public ::testing::TestWithParam<MidFrameCase> {};

TEST_P(SequenceStartedMidFrame, RunsAtOnceAndResumesInTheNextFrameNotThisOne) {
  const MidFrameCase c = GetParam();
  HeadlessRunner runner(kFrame);
  Scene& scene = runner.scene();
  GameObject& object = scene.CreateGameObject("starter");
  Starter& starter = object.AddComponent<Starter>();
  scene.SetPhysics(std::make_unique<CallbackPhysics>(starter));
  scene.SetInterface(std::make_unique<ClickInterface>(starter));
  runner.Step(2);

  std::int64_t startedAt = -1;
  std::int64_t resumedAt = -1;
  bool ranToItsWait = false;
  starter.from = c.from;
  starter.start = [&](Starter& s) {
    s.StartSequence(Waiting(c.awaits, &startedAt, &resumedAt));
    ranToItsWait = startedAt >= 0 && resumedAt < 0;
  };
  runner.Step();
  EXPECT_EQ(startedAt, 3) << "started in the third frame";
  EXPECT_TRUE(ranToItsWait) << "ran at once up to its wait, and not past it";
  EXPECT_EQ(resumedAt, -1) << "resumed in the frame it began waiting";
  runner.Step(3);
  EXPECT_EQ(resumedAt, 4);
}

std::vector<MidFrameCase> EveryStartAndWait() {
  std::vector<MidFrameCase> cases;
  for (StartedFrom from : {StartedFrom::kUpdate, StartedFrom::kCollisionCallback,
                           StartedFrom::kClickHandler, StartedFrom::kLateUpdate})
    for (Awaits awaits : {Awaits::kNextFrame, Awaits::kWaitZero, Awaits::kWaitOneFrame,
                          Awaits::kWaitUntilAlreadyTrue})
      cases.push_back({from, awaits});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(StartsAndWaits, SequenceStartedMidFrame,
                         ::testing::ValuesIn(EveryStartAndWait()),
                         [](const ::testing::TestParamInfo<MidFrameCase>& param) {
                           return std::string(Name(param.param.from)) + "Then" +
                                  Name(param.param.awaits);
                         });

}  // namespace
}  // namespace engine
