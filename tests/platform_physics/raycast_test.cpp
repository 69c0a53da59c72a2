// Ray casts: nearest hit in any direction, triggers on request, fresh after teleports.
#include "physics_fixture.h"

namespace engine::physics::testing {
namespace {

using engine::physics::testing::PrintTo;  // table cases print by name

// Casts rays at small scenes and checks which collider is hit, where and how far away. Scenes come
// from the fixture's builders, and most rays point down, so the x of the origin picks the collider
// to test. Several tests cast straight after a teleport, a change of scale or the disabling of a
// collider, with no step between, so queries must see such changes at once. The last test steps
// after each change instead, to follow a trigger carried by its body.
constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

TEST_F(PhysicsTest, RayDownHitsFloorTop) {
  const BodyHandle floor = Floor(3);
  // The direction is seven units long, yet the limit and the reported distance stay in world
  // units: from y = 5 to the floor at 0 is 5, not 5 / 7.
  const std::optional<RayHit> hit = world.Raycast({1.0f, 5.0f, 2.0f}, kDown * 7.0f, 10.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->colliderId, 3);
  EXPECT_EQ(hit->body, floor);
  EXPECT_NEAR(hit->distance, 5.0f, 1e-4f);
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
  EXPECT_NEAR(hit->point.x, 1.0f, 1e-4f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);

  EXPECT_FALSE(world.Raycast({1.0f, 5.0f, 2.0f}, kDown, 4.9f).has_value());  // too short
}

TEST_F(PhysicsTest, RaySkipsTriggersUnlessAsked) {
  Floor();
  Make(Placed(BodyKind::Static, {0.0f, 2.0f, 0.0f}),
       {Box(2, glm::vec3(1.0f), glm::vec3(0.0f), /*trigger=*/true)});
  // The trigger cube spans y = 1.5 to 2.5, right in the ray's path, so hitting the floor shows
  // that it was passed over.
  EXPECT_EQ(world.Raycast({0.0f, 5.0f, 0.0f}, kDown, 10.0f)->colliderId, 1);
  const std::optional<RayHit> trigger = world.Raycast({0.0f, 5.0f, 0.0f}, kDown, 10.0f, true);
  ASSERT_TRUE(trigger.has_value());
  EXPECT_EQ(trigger->colliderId, 2);
  EXPECT_NEAR(trigger->point.y, 2.5f, 1e-4f);
}

// Directions need not be unit length: {2, 0, 0} and {0, 0, 0.5} both expect 2.5, so a distance
// scaled by the vector's length would fail.
struct DirectionCase {
  const char* name;
  glm::vec3 direction;
  int expectedId;
  float expectedDistance;
};

class RayDirectionTest : public PhysicsTest, public ::testing::WithParamInterface<DirectionCase> {};

// Unit cubes around the origin at distance 3 (surface at 2.5) on each side, one diagonal.
TEST_P(RayDirectionTest, HitsTheCubeInThatDirection) {
  const glm::vec3 cube(1.0f);
  Make(Placed(BodyKind::Static, glm::vec3(0.0f)),
       {Box(1, cube, {3, 0, 0}), Box(2, cube, {-3, 0, 0}), Box(3, cube, {0, 3, 0}),
        Box(4, cube, {0, -3, 0}), Box(5, cube, {0, 0, 3}), Box(6, cube, {0, 0, -3})});
  // The diagonal ray slips between cubes 1 and 3, since it is already at y = 2.5 when it reaches x
  // = 2.5. It meets this sphere at its centre's distance less its radius, 5.657 - 0.5 = 5.157.
  Make(Placed(BodyKind::Kinematic, {4.0f, 4.0f, 0.0f}), {Sphere(7, 0.5f)});
  const DirectionCase& c = GetParam();
  const std::optional<RayHit> hit = world.Raycast(glm::vec3(0.0f), c.direction, 20.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->colliderId, c.expectedId);
  EXPECT_NEAR(hit->distance, c.expectedDistance, 1e-3f);
  EXPECT_LT(glm::dot(hit->normal, c.direction), 0.0f);  // faces the ray
}

INSTANTIATE_TEST_SUITE_P(Directions, RayDirectionTest,
                         ::testing::Values(DirectionCase{"PlusX", {2, 0, 0}, 1, 2.5f},
                                           DirectionCase{"MinusX", {-1, 0, 0}, 2, 2.5f},
                                           DirectionCase{"Up", {0, 1, 0}, 3, 2.5f},
                                           DirectionCase{"Down", {0, -1, 0}, 4, 2.5f},
                                           DirectionCase{"PlusZ", {0, 0, 0.5f}, 5, 2.5f},
                                           DirectionCase{"MinusZ", {0, 0, -1}, 6, 2.5f},
                                           DirectionCase{
                                               "Diagonal", {1, 1, 0}, 7, 5.1568542f}),  // 4√2 − 0.5
                         CaseName{});

TEST_F(PhysicsTest, RayFindsBodiesRightAfterTeleportAndNamesCompoundChild) {
  Floor();
  // The boxes cover x = -1.5 to -0.5 and 0.5 to 1.5, leaving a gap round the body's centre that
  // holds only the trigger sphere.
  const BodyHandle bar = Make(Dynamic({20.0f, 0.5f, 0.0f}), {Box(11, glm::vec3(1.0f), {-1, 0, 0}),
                                                             Box(12, glm::vec3(1.0f), {1, 0, 0}),
                                                             Sphere(13, 0.3f, /*trigger=*/true)});
  world.SetPose(bar, {0.0f, 3.0f, 0.0f}, kNoRotation);  // no step in between

  EXPECT_EQ(world.Raycast({1.0f, 10.0f, 0.0f}, kDown, 20.0f)->colliderId, 12);
  EXPECT_EQ(world.Raycast({-1.0f, 10.0f, 0.0f}, kDown, 20.0f)->colliderId, 11);
  // The ray goes down the gap 0.2 off centre, within the sphere's radius of 0.3; without triggers,
  // the next cast falls through to the floor.
  EXPECT_EQ(world.Raycast({0.0f, 10.0f, 0.2f}, kDown, 20.0f, true)->colliderId, 13);
  EXPECT_EQ(world.Raycast({0.0f, 10.0f, 0.2f}, kDown, 20.0f)->colliderId, 1);
  EXPECT_EQ(world.Raycast({1.0f, 10.0f, 0.0f}, kDown, 20.0f)->body, bar);

  // Takes effect without a step as well: the same ray that found collider 12 now reaches the
  // floor.
  world.SetColliderEnabled(12, false);
  EXPECT_EQ(world.Raycast({1.0f, 10.0f, 0.0f}, kDown, 20.0f)->colliderId, 1);
}

struct ScaledRayCase {
  const char* name;
  BodyKind kind;
};

class ScaledRayTest : public PhysicsTest, public ::testing::WithParamInterface<ScaledRayCase> {};

// Scaling moves offset colliders outwards and enlarges them at once.
TEST_P(ScaledRayTest, ScaleStretchesOffsetsAndSizes) {
  const BodyHandle body = Make(
      Placed(GetParam().kind, glm::vec3(0.0f)),  // never falls
      {Box(1, glm::vec3(0.5f), {1.0f, 0.0f, 0.0f}), Box(2, glm::vec3(0.5f), {-1.0f, 0.0f, 0.0f})});
  // At scale 1 the first box covers x = 0.75 to 1.25, so a ray at x = 2 misses, and there is no
  // floor to catch it.
  EXPECT_FALSE(world.Raycast({2.0f, 5.0f, 0.0f}, kDown, 10.0f).has_value());

  // Doubling moves the box's centre from x = 1 to 2 and its size from 0.5 to 1, so its top rises
  // from 0.25 to 0.5.
  world.SetScale(body, glm::vec3(2.0f));
  const std::optional<RayHit> hit = world.Raycast({2.0f, 5.0f, 0.0f}, kDown, 10.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->colliderId, 1);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);
  EXPECT_EQ(world.Scale(body), glm::vec3(2.0f));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScaledRayTest,
                         ::testing::Values(ScaledRayCase{"Static", BodyKind::Static},
                                           ScaledRayCase{"Kinematic", BodyKind::Kinematic}),
                         CaseName{});

// A trigger riding on a moving body keeps its place on the body as the body grows and moves.
TEST_F(PhysicsTest, ATriggerOnAMovingBodyFollowsItsScaleAndItsMoves) {
  ColliderDesc spot = Sphere(2, 0.25f, /*trigger=*/true);
  spot.localPosition = {1.0f, 0.0f, 0.0f};
  const BodyHandle body =
      Make(Placed(BodyKind::Kinematic, glm::vec3(0.0f)), {Box(1, glm::vec3(0.5f)), spot});
  // True only if the trigger is the first thing hit at that x; a miss, or a hit on the body's
  // solid box, counts as false.
  const auto spotAt = [this](float x) {
    const std::optional<RayHit> hit = world.Raycast({x, 5.0f, 0.0f}, kDown, 10.0f, true);
    return hit.has_value() && hit->colliderId == 2;
  };
  world.Step();
  EXPECT_TRUE(spotAt(1.0f));
  world.SetScale(body, glm::vec3(2.0f));
  world.Step();
  EXPECT_TRUE(spotAt(2.0f));
  // At twice the size the sphere covers x = 1.5 to 2.5 and the solid box ends at 0.5, so a hit
  // here would mean the trigger had stayed at its old offset.
  EXPECT_FALSE(spotAt(1.0f));
  world.MoveKinematic(body, {3.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  world.Step();
  EXPECT_TRUE(spotAt(5.0f)) << "3 m along, and 2 m out at twice the size";
  // Shrinking must pull the offset back in while keeping the move: 3 + 1 = 4.
  world.SetScale(body, glm::vec3(1.0f));
  world.Step();
  EXPECT_TRUE(spotAt(4.0f));
}

}  // namespace
}  // namespace engine::physics::testing
