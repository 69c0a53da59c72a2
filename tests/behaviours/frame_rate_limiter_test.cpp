// The frame-rate cap: how long it holds a frame, the clamp of a cap below 4, and that it holds
// through the engine's clock (a set clock moves on instead of the test waiting).
#include <gtest/gtest.h>

#include <limits>

#include "behaviours/frame_rate_limiter.h"
#include "platform/services/clock.h"
#include "support/game_fixture.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;

struct HoldCase {
  const char* name;
  float maxFrames;
  float frameSeconds;
  int milliseconds;
};

class HoldMillisecondsTest : public ::testing::TestWithParam<HoldCase> {};

TEST_P(HoldMillisecondsTest, IsTheRestOfTheCappedFrameInWholeMilliseconds) {
  const HoldCase& c = GetParam();
  EXPECT_EQ(FrameRateLimiter::HoldMilliseconds(c.maxFrames, c.frameSeconds), c.milliseconds);
}

INSTANTIATE_TEST_SUITE_P(
    Caps, HoldMillisecondsTest,
    ::testing::Values(HoldCase{"ThirtyAfterASixtiethFrame", 30.f, 1.f / 60.f, 16},
                      HoldCase{"FourAfterAnInstantFrame", 4.f, 0.f, 250},
                      HoldCase{"TwentyTruncatesTheFraction", 20.f, 0.0125f, 37},
                      HoldCase{"FiftyNineAfterASixtiethFrameHoldsUnderAMillisecond", 59.f, 1.f / 60.f, 0},
                      HoldCase{"AFrameLongerThanTheCapHoldsNothing", 4.f, 0.3f, -50}),
    testsupport::CaseName());

struct CapCase {
  const char* name;
  float maxFrames;
  double frameSeconds;
  int frames;
  float storedMaxFrames;
  std::int64_t heldSeconds;  // the set clock's move over those frames
};

class FrameRateLimiterTest : public testsupport::GameFixture,
                             public ::testing::WithParamInterface<CapCase> {};

TEST_P(FrameRateLimiterTest, HoldsEachFrameThroughTheEnginesClock) {
  const CapCase& c = GetParam();
  auto& limiter = scene().CreateGameObject("FrameRate").AddComponent<FrameRateLimiter>();
  limiter.MaxFrames = c.maxFrames;
  const std::int64_t before = engine::Clock::Now().ToUnixSeconds();
  for (int i = 0; i < c.frames; ++i) runner().StepWith(c.frameSeconds);
  EXPECT_EQ(engine::Clock::Now().ToUnixSeconds() - before, c.heldSeconds);
  EXPECT_EQ(limiter.MaxFrames, c.storedMaxFrames);
}

// Frames of an eighth of a second under a cap of 4 are each held 125 ms: eight make a second.
INSTANTIATE_TEST_SUITE_P(
    Caps, FrameRateLimiterTest,
    ::testing::Values(
        CapCase{"TheBuiltInValueNeverHolds", 9999.f, 0.125, 8, 9999.f, 0},
        CapCase{"SixtyOrMoreNeverHolds", 60.f, 0.001, 8, 60.f, 0},
        CapCase{"FourHoldsTheRestOfAQuarterSecond", 4.f, 0.125, 8, 4.f, 1},
        CapCase{"TwoBehavesAsFourAndStoresFour", 2.f, 0.125, 8, 4.f, 1},
        CapCase{"ANegativeCapBehavesAsFour", -30.f, 0.125, 16, 4.f, 2},
        CapCase{"FramesAsLongAsTheCapAreNotHeld", 4.f, 0.25, 8, 4.f, 0}),
    testsupport::CaseName());

TEST_F(FrameRateLimiterTest, ACapThatIsNotANumberBehavesAsFour) {
  auto& limiter = scene().CreateGameObject("FrameRate").AddComponent<FrameRateLimiter>();
  limiter.MaxFrames = std::numeric_limits<float>::quiet_NaN();
  const std::int64_t before = engine::Clock::Now().ToUnixSeconds();
  for (int i = 0; i < 8; ++i) runner().StepWith(0.125);
  EXPECT_EQ(limiter.MaxFrames, 4.f);
  EXPECT_EQ(engine::Clock::Now().ToUnixSeconds() - before, 1);
}

}  // namespace
