/*
 * Checks in a table that small stick movements are removed and the remaining travel is stretched
 * back to the full range.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/desktop/window.h"

namespace engine::desktop {
namespace {

struct StickCase {
  glm::vec2 raw;
  float deadzone;
  glm::vec2 expected;
};

class StickDeadzone : public ::testing::TestWithParam<StickCase> {};

TEST_P(StickDeadzone, RemovesDriftAndKeepsFullTravel) {
  const glm::vec2 out = ApplyStickDeadzone(GetParam().raw, GetParam().deadzone);
  EXPECT_NEAR(out.x, GetParam().expected.x, 1e-4f);
  EXPECT_NEAR(out.y, GetParam().expected.y, 1e-4f);
}

// Beyond the edge the length is rescaled: (0.6 - 0.2) / (1 - 0.2) = 0.5, so movement starts from
// zero without a jump. The length is capped at 1, which turns the corner (1, 1) into 0.70711 on
// each axis. A NaN on one axis zeroes both.
INSTANTIATE_TEST_SUITE_P(
    Table, StickDeadzone,
    ::testing::Values(StickCase{{0.0f, 0.0f}, 0.2f, {0.0f, 0.0f}},
                      StickCase{{0.15f, -0.1f}, 0.2f, {0.0f, 0.0f}},  // drift
                      StickCase{{0.2f, 0.0f}, 0.2f, {0.0f, 0.0f}},    // the edge is still zero
                      StickCase{{0.6f, 0.0f}, 0.2f, {0.5f, 0.0f}},    // rescaled
                      StickCase{{0.0f, -1.0f}, 0.2f, {0.0f, -1.0f}},  // full travel stays 1
                      StickCase{{1.0f, 1.0f}, 0.2f, {0.70711f, 0.70711f}},  // square gate corner
                      StickCase{{0.5f, 0.0f}, 0.0f, {0.5f, 0.0f}},          // no deadzone
                      StickCase{{3.0f, 0.0f}, 0.2f, {1.0f, 0.0f}},          // out of range input
                      StickCase{{NAN, 0.5f}, 0.2f, {0.0f, 0.0f}}));

}  // namespace
}  // namespace engine::desktop
