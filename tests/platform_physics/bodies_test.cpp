// Rigid-body state: forces for one step, mass, gravity, kinematic switching, freezing, scale.
#include <cmath>
#include <glm/geometric.hpp>

#include "physics_fixture.h"

namespace engine::physics::testing {
namespace {

using engine::physics::testing::PrintTo;  // table cases print by name

// EXPECT_FLOAT_EQ allows 4 units in the last place, so an expected 0 leaves practically no room:
// even a slight drift fails.
void ExpectVecEq(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
  EXPECT_FLOAT_EQ(actual.z, expected.z);
}

void ExpectVecNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The y component of the result is the cosine of the tilt; turning about the vertical leaves it at
// 1.
glm::vec3 Up(glm::quat rotation) {
  return rotation * glm::vec3(0.0f, 1.0f, 0.0f);
}

struct ForceCase {
  const char* name;
  float massAtCreation;
  float massSetLater;  // 0: keep
  std::vector<glm::vec3> forcesBeforeStep;
};

class ForceOnceTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceOnceTest, ChangesVelocityByForceOverMassForOneStepOnly) {
  const ForceCase& c = GetParam();
  BodyDesc desc = Dynamic({0.0f, 10.0f, 0.0f}, /*useGravity=*/false);
  desc.mass = c.massAtCreation;
  const BodyHandle body = Make(desc, {Sphere(1, 0.5f)});
  if (c.massSetLater > 0.0f) world.SetMass(body, c.massSetLater);
  const float mass = c.massSetLater > 0.0f ? c.massSetLater : c.massAtCreation;

  glm::vec3 total(0.0f);
  for (glm::vec3 force : c.forcesBeforeStep) {
    world.AddForce(body, force);
    total += force;
  }
  ExpectVecEq(world.LinearVelocity(body), glm::vec3(0.0f));  // waits for the step

  world.Step();
  // For MassChangedAfterCreation this is 340 / 3.4 = 100 times kFixedStep along x; a body still
  // using its creation mass would get 340 times kFixedStep. TwoForcesAddUp gives (500, -1.75, -30)
  // times kFixedStep.
  const glm::vec3 expected = total / mass * kFixedStep;
  ExpectVecEq(world.LinearVelocity(body), expected);

  // A force kept past its step would add the same amount three more times, and damping would show
  // as a loss.
  StepFor(3);  // the force is spent: the body coasts
  ExpectVecEq(world.LinearVelocity(body), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Forces, ForceOnceTest,
    ::testing::Values(
        ForceCase{"Single", 1.0f, 0.0f, {{500.0f, 0.0f, 0.0f}}},
        ForceCase{"HeavyBody", 2.6f, 0.0f, {{0.0f, 50.0f, -20.0f}}},
        ForceCase{"TwoForcesAddUp", 1.0f, 0.0f, {{300.0f, 0.0f, 10.0f}, {200.0f, -1.75f, -40.0f}}},
        ForceCase{"MassChangedAfterCreation", 1.0f, 3.4f, {{340.0f, 0.0f, 0.0f}}}),
    CaseName{});

TEST_F(PhysicsTest, GravityAccelerationAppliesPerStepAndCanBeSwitched) {
  const BodyHandle body =
      Make(Dynamic({0.0f, 50.0f, 0.0f}, /*useGravity=*/false), {Sphere(1, 0.5f)});
  StepFor(5);
  ExpectVecEq(world.LinearVelocity(body), glm::vec3(0.0f));

  world.SetUseGravity(body, true);
  world.Step();
  ExpectVecEq(world.LinearVelocity(body), kDefaultGravity * kFixedStep);

  // Removing gravity ends the acceleration but takes away no speed, so the value from the previous
  // step remains. The new gravity has to reach a body that was already in the world.
  world.SetGravity({0.0f, 0.0f, 0.0f});
  world.Step();
  ExpectVecEq(world.LinearVelocity(body), kDefaultGravity * kFixedStep);
}

TEST_F(PhysicsTest, KinematicRoundTripKeepsGravitySettingAndStartsFromRest) {
  const BodyHandle body =
      Make(Dynamic({0.0f, 50.0f, 0.0f}, /*useGravity=*/false), {Sphere(1, 0.5f)});
  // This speed and the force below are there to be lost: if either survived the switch back to
  // dynamic, the body would drift off x = 0 in the second StepFor(5).
  world.SetLinearVelocity(body, {1.0f, 0.0f, 0.0f});
  world.SetKinematic(body, true);
  EXPECT_EQ(world.Kind(body), BodyKind::Kinematic);
  world.AddForce(body, {1000.0f, 0.0f, 0.0f});  // ignored while kinematic
  StepFor(5);
  ExpectVecEq(world.GetPose(body).position, {0.0f, 50.0f, 0.0f});

  world.SetKinematic(body, false);
  StepFor(5);
  EXPECT_EQ(world.Kind(body), BodyKind::Dynamic);
  ExpectVecEq(world.GetPose(body).position, {0.0f, 50.0f, 0.0f});  // still floats
  world.SetUseGravity(body, true);
  world.Step();
  EXPECT_LT(world.LinearVelocity(body).y, 0.0f);
}

TEST_F(PhysicsTest, KinematicBodyIgnoresGravityAndShovesDynamicBodies) {
  Floor();
  const BodyHandle crate = Make(Dynamic({0.0f, 0.5f, 0.0f}), {Box(2, glm::vec3(1.0f))});
  // The pusher's right face starts at x = -1 and the crate's left face at -0.5. At 0.04 per step
  // that gap closes during step 13, and step 50 leaves the pusher at -1.5 + 2 = 0.5.
  const BodyHandle pusher =
      Make(Placed(BodyKind::Kinematic, {-1.5f, 0.5f, 0.0f}), {Box(3, glm::vec3(1.0f))});
  for (int i = 1; i <= 50; ++i) {
    world.MoveKinematic(pusher, {-1.5f + 0.04f * static_cast<float>(i), 0.5f, 0.0f},
                        glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    world.Step();
  }
  EXPECT_NEAR(world.GetPose(pusher).position.x, 0.5f, 1e-4f);
  EXPECT_NEAR(world.GetPose(pusher).position.y, 0.5f, 1e-4f);
  // The pusher's face ends at x = 1, so a crate just touching it has its centre at 1.5; the
  // remaining 0.1 allows for some overlap in the contact.
  EXPECT_GT(world.GetPose(crate).position.x, 1.4f);  // stays ahead of the pusher's face
}

// Bullet puts bodies at rest to sleep after 2 s; a sleeping cat would hang in the air when
// the ground under it goes away.
TEST_F(PhysicsTest, RestingBodyNeverSleeps) {
  Floor();
  const BodyHandle box = Make(Dynamic({0.0f, 0.5f, 0.0f}), {Box(2, glm::vec3(1.0f))});
  StepFor(200);
  // No call is made on the box itself, so nothing but the world's own stepping can set it falling.
  world.SetColliderEnabled(1, false);
  StepFor(30);
  EXPECT_LT(world.GetPose(box).position.y, -0.5f);
}

TEST_F(PhysicsTest, FreezeChangeCleansVelocitiesAndStandsBodyUpright) {
  const glm::quat heading = glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  // The right-hand factor applies first: a 20 degree tilt about x, then the 30 degree turn about
  // y. Standing the body up must remove the first and keep the second.
  const glm::quat tilted = heading * glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
  BodyDesc desc = Dynamic({1.0f, 2.0f, 3.0f}, /*useGravity=*/false);
  desc.rotation = tilted;
  const BodyHandle body = Make(desc, {Box(1, glm::vec3(1.0f))});
  world.SetLinearVelocity(body, {1.0f, 2.0f, 3.0f});
  world.SetAngularVelocity(body, {1.0f, 2.0f, 3.0f});

  world.SetFreeze(body, {false, true, false}, {true, false, true});

  // No step has run since SetFreeze, so the call itself must clear the frozen parts: linear y, and
  // angular x and z. The frozen y coordinate stays at 2.
  ExpectVecEq(world.LinearVelocity(body), {1.0f, 0.0f, 3.0f});
  ExpectVecEq(world.AngularVelocity(body), {0.0f, 2.0f, 0.0f});
  const Pose pose = world.GetPose(body);
  ExpectVecEq(pose.position, {1.0f, 2.0f, 3.0f});
  ExpectVecNear(Up(pose.rotation), {0.0f, 1.0f, 0.0f}, 1e-5f);
  ExpectVecNear(pose.rotation * glm::vec3(0, 0, 1), heading * glm::vec3(0, 0, 1), 1e-5f);
}

struct FreezeCase {
  const char* name;
  bool frozen;
};

class FrozenBodyTest : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

// A ball hits a block off its axis while a force lifts the block: a free block climbs and
// tumbles; one frozen like a cat on the map slides in its plane and stays upright.
TEST_P(FrozenBodyTest, OffCentreHitMovesBlockOnlyWithinItsFreedom) {
  world.SetGravity(glm::vec3(0.0f));
  BodyDesc block = Dynamic({0.0f, 0.0f, 0.0f});
  if (GetParam().frozen) {
    block.freezePosition = {false, true, false};
    block.freezeRotation = {true, false, true};
  }
  const BodyHandle target = Make(block, {Box(1, {1.0f, 1.0f, 1.0f})});
  // The ball aims above and beside the block's centre: 0.35 in y gives a torque about z, 0.3 in z
  // one about y. The frozen block is free to follow only the second.
  const BodyHandle ball = Make(Dynamic({-3.0f, 0.35f, 0.3f}), {Sphere(2, 0.25f)});
  world.SetLinearVelocity(ball, {12.0f, 0.5f, 0.0f});
  world.AddForce(target, {0.0f, 200.0f, 0.0f});
  StepFor(60);

  const Pose pose = world.GetPose(target);
  // Rounding can push the cosine just above 1, where acos returns NaN and both tilt checks below
  // would fail.
  const float tiltDegrees = glm::degrees(std::acos(std::min(1.0f, Up(pose.rotation).y)));
  EXPECT_GT(std::abs(pose.position.x), 0.05f);  // the hit landed either way
  if (GetParam().frozen) {
    EXPECT_FLOAT_EQ(pose.position.y, 0.0f);
    EXPECT_LT(tiltDegrees, 0.01f);
  } else {
    EXPECT_GT(pose.position.y, 0.5f);
    EXPECT_GT(tiltDegrees, 5.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Freeze, FrozenBodyTest,
                         ::testing::Values(FreezeCase{"Free", false}, FreezeCase{"Frozen", true}),
                         CaseName{});

TEST_F(PhysicsTest, GrownBallRestsHigherWithoutNewContactEvents) {
  Floor();
  const BodyHandle ball = Make(Dynamic({0.0f, 0.5f, 0.0f}), {Sphere(2, 0.5f)});
  EXPECT_EQ(Keys(StepFor(50)), (std::vector<EventKey>{{ContactEventKind::CollisionEnter, 1, 2}}));
  EXPECT_NEAR(world.GetPose(ball).position.y, 0.5f, 0.03f);

  for (int i = 1; i <= 10; ++i) {  // grows over a few steps, as a cat does after scoring
    // The scale is absolute, not a factor on the previous one: i = 10 gives 2, so the radius ends
    // at 1 and the resting centre rises from 0.5 to 1.
    world.SetScale(ball, glm::vec3(1.0f + 0.1f * static_cast<float>(i)));
    // Checked after each single step, so a resize that broke and remade the floor contact would
    // show up at the step that caused it.
    EXPECT_THAT(Keys(StepFor(1)), ::testing::IsEmpty());
  }
  EXPECT_THAT(Keys(StepFor(100)), ::testing::IsEmpty());
  EXPECT_NEAR(world.GetPose(ball).position.y, 1.0f, 0.03f);
  EXPECT_TRUE(world.IsTouching(1, 2));
}

}  // namespace
}  // namespace engine::physics::testing
