// The debug time keys: A slows game time, S speeds it up, D puts it back, once per frame each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviours/time_controller.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "support/game_fixture.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;

// Holds keys down through the input queue, steps frames and compares the global time scale with
// the expected one. A queued key stays down until a release is queued, so one call per key covers
// all frames of a case.
struct KeysCase {
  const char* name;
  std::vector<std::string> held;
  int frames;
  double startScale;
  float difference;
  float scaleAfter;
};

class TimeControllerTest : public testsupport::GameFixture,
                           public ::testing::WithParamInterface<KeysCase> {
 protected:
  // Key states are static and would otherwise still be held in the next test.
  ~TimeControllerTest() override { engine::Input::Reset(); }
};

TEST_P(TimeControllerTest, ChangesTheTimeScaleOncePerFrameWhileAKeyIsHeld) {
  const KeysCase& c = GetParam();
  auto& keys = scene().CreateGameObject("TimeKeys").AddComponent<TimeController>();
  keys.difference = c.difference;
  engine::Time::SetTimeScale(c.startScale);
  for (const std::string& key : c.held) engine::Input::QueueKey(key, true);
  runner().Step(c.frames);
  EXPECT_NEAR(engine::Time::timeScale(), c.scaleAfter, 1e-4f);
}

// Ten frames at 0.01 move the scale by 0.1, so 1.0 becomes 0.9 or 1.1. In the last case 150 frames
// would lead to -0.5, but the scale stops at 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, TimeControllerTest,
    ::testing::Values(KeysCase{"NoKeyLeavesIt", {}, 10, 0.7, 0.01f, 0.7f},
                      KeysCase{"AHeldSlowsByTheDifferenceEachFrame", {"A"}, 10, 1.0, 0.01f, 0.9f},
                      KeysCase{"SHeldSpeedsUpByTheDifferenceEachFrame", {"S"}, 10, 1.0, 0.01f, 1.1f},
                      KeysCase{"TheScenesDifference", {"S"}, 4, 1.0, 0.05f, 1.2f},
                      KeysCase{"DPutsItBackToNormal", {"D"}, 1, 0.3, 0.01f, 1.f},
                      KeysCase{"AAndSTogetherCancel", {"A", "S"}, 10, 0.5, 0.01f, 0.5f},
                      KeysCase{"DWinsOverTheOthers", {"A", "D"}, 5, 0.5, 0.01f, 1.f},
                      KeysCase{"SlowingStopsAtStandstill", {"A"}, 150, 1.0, 0.01f, 0.f}),
    testsupport::CaseName());

TEST_F(TimeControllerTest, LettingGoKeepsTheScaleReached) {
  // Keeps the component's built-in difference: 20 frames down to 0.8 means 0.01 a frame.
  scene().CreateGameObject("TimeKeys").AddComponent<TimeController>();
  engine::Input::QueueKey("A", true);
  runner().Step(20);
  engine::Input::QueueKey("A", false);
  runner().Step(20);
  EXPECT_NEAR(engine::Time::timeScale(), 0.8f, 1e-4f);
  // Scaled game time runs at that pace.
  const double before = engine::Time::time();
  // Sixty frames are one unscaled second, which at 0.8 adds 0.8 s of game time.
  runner().Step(60);
  EXPECT_NEAR(engine::Time::time() - before, 0.8, 1e-3);
}

}  // namespace
