// The timed deactivation: when it is planned (every time the object comes on, or once at
// start), that switching the component off cancels it, and what it puts out.
#include <gtest/gtest.h>

#include <vector>

#include "behaviours/timed_object_disabler.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "support/game_fixture.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;

// Plays a timetable of switching the component or its object on and off, then checks whether the
// object is still active at a chosen moment. Times in a case count from the moment the object
// first comes on, and the runner advances game time up to each of them. With everyEnable set, each
// switching on plans a new deactivation; without it there is one plan, and once cancelled it is
// not made again.
enum class Action { kDisableComponent, kEnableComponent, kDeactivateObject, kActivateObject };

// Steps are played in the order listed, so their times must ascend.
struct Step {
  double at;  // seconds of game time after the object first came on
  Action action;
};

struct DisablerCase {
  const char* name;
  bool everyEnable;
  float timer;
  std::vector<Step> steps;
  double checkAt;
  bool activeThen;
};

class TimedObjectDisablerTest : public testsupport::GameFixture,
                                public ::testing::WithParamInterface<DisablerCase> {};

TEST_P(TimedObjectDisablerTest, PutsItsObjectOutWhenPlanned) {
  const DisablerCase& c = GetParam();
  // Built switched off, so the scene's values are in before the object first comes on.
  engine::GameObject& effect = scene().CreateGameObject("Effect");
  effect.SetActive(false);
  auto& disabler = effect.AddComponent<TimedObjectDisabler>();
  disabler.everyEnable = c.everyEnable;
  disabler.timer = c.timer;
  effect.SetActive(true);
  // Read right after the object comes on, as the zero point for the steps and the final check.
  const double start = engine::Time::time();

  for (const Step& step : c.steps) {
    // Runs only the time still missing up to the step, so the rounding of earlier runs to whole
    // frames does not add up. With steps at 0.2 and 0.4 the second run is about 0.2 s long.
    runner().RunFor(start + step.at - engine::Time::time());
    switch (step.action) {
      case Action::kDisableComponent: disabler.SetEnabled(false); break;
      case Action::kEnableComponent: disabler.SetEnabled(true); break;
      case Action::kDeactivateObject: effect.SetActive(false); break;
      case Action::kActivateObject: effect.SetActive(true); break;
    }
  }
  runner().RunFor(start + c.checkAt - engine::Time::time());
  EXPECT_EQ(effect.activeSelf(), c.activeThen);
}

using A = Action;

// The checks sit on both sides of the due time. An object that went out at 0.5 and comes on again
// at 0.7 is due at 1.2, so it is checked at 1.1 and 1.3. A component enabled again at 0.4 is due
// at 0.9, checked at 0.8 and 0.95.
INSTANTIATE_TEST_SUITE_P(
    Plans, TimedObjectDisablerTest,
    ::testing::Values(
        DisablerCase{"StillOnJustBeforeItsTimer", true, 0.5f, {}, 0.45, true},
        DisablerCase{"GoesOutAfterItsTimer", true, 0.5f, {}, 0.6, false},
        DisablerCase{"TheSceneTimerHolds", true, 0.25f, {}, 0.3, false},
        DisablerCase{"ComingOnAgainWaitsAWholeTimer", true, 0.5f, {{0.7, A::kActivateObject}}, 1.1, true},
        DisablerCase{"ComingOnAgainGoesOutAgain", true, 0.5f, {{0.7, A::kActivateObject}}, 1.3, false},
        DisablerCase{"DisablingCancelsThePlannedDeactivation", true, 0.5f,
                     {{0.2, A::kDisableComponent}}, 1.5, true},
        DisablerCase{"EnablingAgainWaitsAWholeTimer", true, 0.5f,
                     {{0.2, A::kDisableComponent}, {0.4, A::kEnableComponent}}, 0.8, true},
        DisablerCase{"EnablingAgainGoesOutAWholeTimerLater", true, 0.5f,
                     {{0.2, A::kDisableComponent}, {0.4, A::kEnableComponent}}, 0.95, false},
        DisablerCase{"OnceOnlyGoesOutAfterItsTimer", false, 0.5f, {}, 0.6, false},
        DisablerCase{"OnceOnlyStaysOnWhenSwitchedOnAgain", false, 0.5f,
                     {{0.7, A::kActivateObject}}, 2.0, true},
        DisablerCase{"OnceOnlyDisabledEarlyNeverGoesOut", false, 0.5f,
                     {{0.2, A::kDisableComponent}, {0.3, A::kEnableComponent}}, 2.0, true},
        DisablerCase{"OnceOnlyDisabledEarlyNeverGoesOutAfterComingOnAgain", false, 0.5f,
                     {{0.2, A::kDisableComponent},
                      {0.3, A::kDeactivateObject},
                      {0.4, A::kActivateObject},
                      {0.5, A::kEnableComponent}},
                     2.0, true}),
    testsupport::CaseName());

TEST_F(TimedObjectDisablerTest, PutsOutOnlyItsOwnObject) {
  engine::GameObject& parent = scene().CreateGameObject("Banner");
  engine::GameObject& effect = scene().CreateGameObject("Effect", &parent.transform());
  // Left at its built-in settings, which must put the object out within the 0.6 s run below.
  effect.AddComponent<TimedObjectDisabler>();
  runner().RunFor(0.6);
  EXPECT_FALSE(effect.activeSelf());
  // activeSelf is the parent's own flag, so it would show if the parent had been switched off as
  // well.
  EXPECT_TRUE(parent.activeSelf());
}

}  // namespace
