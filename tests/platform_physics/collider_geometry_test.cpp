// Where colliders sit under a body scale, and standing bodies upright.
#include "platform/physics/collider_geometry.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "physics_fixture.h"

namespace engine::physics::testing {
namespace {

using engine::physics::testing::PrintTo;  // table cases print by name

using detail::PlaceCollider;

// Checks the collider geometry helpers against values worked out by hand, without a world or any
// stepping. Table cases hand PlaceCollider a collider and a body scale and compare the origin and
// shape scaling it returns, while the plain tests probe IsOffset and UprightKeepingYaw. Vectors
// are compared one component at a time within 1e-5, because turning them through quaternions
// leaves rounding error.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Turns local +z onto the body's +x and local +x onto the body's -z, so a stretch along one body
// axis lands on a different shape axis.
const glm::quat kQuarterYaw = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));

struct PlaceCase {
  const char* name;
  ColliderDesc collider;
  glm::vec3 bodyScale;
  glm::vec3 origin;
  // Given along the shape's own axes, not the body's.
  glm::vec3 shapeScaling;
};

class PlaceColliderTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceColliderTest, ScalesOffsetInBodyFrameAndShapeAlongItsAxes) {
  const PlaceCase& c = GetParam();
  const detail::ColliderPlacement placement = PlaceCollider(c.collider, c.bodyScale);
  ExpectNear(placement.origin, c.origin);
  ExpectNear(placement.shapeScaling, c.shapeScaling);
}

// CenterTurnsWithCollider: the center (0, 0, 1) turns to (1, 0, 0) first and is then stretched by
// 2 along body x, giving (2, 0, 0). The sphere has one radius, so it takes the largest factor, 2.
// The capsule keeps 3 along its axis and uses the larger of 1 and 2 across it.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PlaceColliderTest,
    ::testing::Values(
        PlaceCase{"UniformGrowth",
                  {.id = 1, .shape = BoxShape{.center = {0, 1, 0}}, .localPosition = {1, 0, 0}},
                  glm::vec3(1.5f),
                  {1.5f, 1.5f, 0},
                  glm::vec3(1.5f)},
        // The box's own x axis lies along the body's z after a quarter yaw.
        PlaceCase{"TurnedBoxStretchedAlongBodyX",
                  {.id = 1, .shape = BoxShape{}, .localRotation = kQuarterYaw},
                  {2, 1, 1},
                  {0, 0, 0},
                  {1, 1, 2}},
        PlaceCase{
            "CenterTurnsWithCollider",
            {.id = 1, .shape = SphereShape{.center = {0, 0, 1}}, .localRotation = kQuarterYaw},
            {2, 1, 1},
            {2, 0, 0},
            glm::vec3(2)},
        PlaceCase{"CapsuleKeepsRoundCrossSection",
                  {.id = 1, .shape = CapsuleShape{.axis = Axis::Y}},
                  {1, 3, 2},
                  {0, 0, 0},
                  {2, 3, 2}},
        PlaceCase{
            "MeshFollowsScale", {.id = 1, .shape = MeshShape{}}, {1, 2, 3}, {0, 0, 0}, {1, 2, 3}}),
    CaseName{});

TEST(ColliderGeometryTest, OffsetMeansAnyShiftOrTurn) {
  EXPECT_FALSE(detail::IsOffset({.id = 1}));
  EXPECT_TRUE(detail::IsOffset({.id = 1, .localPosition = {0, 0.1f, 0}}));
  EXPECT_TRUE(detail::IsOffset({.id = 1, .shape = SphereShape{.center = {0.1f, 0, 0}}}));
  EXPECT_TRUE(detail::IsOffset({.id = 1, .localRotation = kQuarterYaw}));
  // A quaternion and its negative describe the same rotation, so w = -1 is still no turn.
  EXPECT_FALSE(detail::IsOffset({.id = 1, .localRotation = glm::quat(-1, 0, 0, 0)}));
}

TEST(ColliderGeometryTest, UprightKeepsHeadingWhateverTheTilt) {
  for (float yaw : {-170.0f, -45.0f, 0.0f, 30.0f, 120.0f}) {
    const glm::quat heading = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
    for (glm::vec3 tiltAxis : {glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)}) {  // pitch, roll
      // The tilt is on the right, so it acts in the body's own frame before the heading does, and
      // the heading is still the yaw to recover.
      const glm::quat tilted = heading * glm::angleAxis(glm::radians(35.0f), tiltAxis);
      const glm::quat upright = detail::UprightKeepingYaw(tilted);
      // Up and forward together pin the whole rotation, whichever sign the quaternion has.
      ExpectNear(upright * glm::vec3(0, 1, 0), {0, 1, 0});
      ExpectNear(upright * glm::vec3(0, 0, 1), heading * glm::vec3(0, 0, 1));
    }
  }
}

}  // namespace
}  // namespace engine::physics::testing
