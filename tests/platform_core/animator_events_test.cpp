// An animator's state events: a call bound to a moment of a state runs once each time the state
// plays, when that moment of scaled time is reached, and a copy calls its own copy's target.
#include <gtest/gtest.h>

#include "platform/components/media_components.h"
#include "platform/core/headless_runner.h"
#include "platform/core/time.h"

namespace {

class Chime final : public engine::Behaviour {
  ENGINE_COMPONENT(Chime)

 public:
  int rung = 0;
  void Ring() { ++rung; }
};

struct AnimatorEvents : ::testing::Test {
  AnimatorEvents() {
    engine::GameObject& logo = scene.CreateGameObject("Logo");
    chime = &logo.AddComponent<Chime>();
    animator = &logo.AddComponent<engine::Animator>();
    animator->AddStateEvent("Show", 0.25).AddPersistentListener(*chime, "Chime.Ring", &Chime::Ring);
  }
  engine::HeadlessRunner runner;
  engine::Scene& scene = runner.scene();
  Chime* chime = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(AnimatorEvents, RunOnceWhenTheirMomentOfTheStateIsReached) {
  animator->Play("Show");
  runner.RunFor(0.2);
  EXPECT_EQ(chime->rung, 0);
  runner.RunFor(0.1);
  EXPECT_EQ(chime->rung, 1);
  runner.RunFor(2.0);
  EXPECT_EQ(chime->rung, 1) << "once per playing of the state";
}

TEST_F(AnimatorEvents, RunAgainEachTimeTheStateIsPlayedAgain) {
  animator->Play("Show");
  runner.RunFor(0.5);
  animator->Play("Show");
  runner.RunFor(0.5);
  EXPECT_EQ(chime->rung, 2);
}

TEST_F(AnimatorEvents, DoNotRunForAnotherStateOrAStateLeftEarly) {
  animator->Play("Hide");
  runner.RunFor(1.0);
  EXPECT_EQ(chime->rung, 0);
  animator->Play("Show");
  runner.RunFor(0.1);
  animator->Play("Hide");
  runner.RunFor(1.0);
  EXPECT_EQ(chime->rung, 0);
}

TEST_F(AnimatorEvents, FollowScaledTime) {
  engine::Time::SetTimeScale(0.5);
  animator->Play("Show");
  runner.Step(20);  // a third of a second of frames, a sixth of game time
  EXPECT_EQ(chime->rung, 0);
  runner.Step(12);  // past half a second of frames, a quarter of game time
  EXPECT_EQ(chime->rung, 1);
  engine::Time::SetTimeScale(1.0);
}

TEST_F(AnimatorEvents, ACopyCallsItsOwnCopyOfTheTarget) {
  engine::GameObject& copy = scene.Instantiate(animator->gameObject());
  auto* copiedChime = copy.GetComponent<Chime>();
  auto* copiedAnimator = copy.GetComponent<engine::Animator>();
  ASSERT_NE(copiedChime, nullptr);
  ASSERT_NE(copiedAnimator, nullptr);
  copiedAnimator->Play("Show");
  runner.RunFor(0.5);
  EXPECT_EQ(copiedChime->rung, 1);
  EXPECT_EQ(chime->rung, 0);
}

}  // namespace
