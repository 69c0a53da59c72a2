// Bodies as the game drives them: forces, teleports, velocity writes, constraints, growth,
// activation, collider switches and which body a collider belongs to.
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>

#include "platform/core/time.h"
#include "platform_scene_bridge/scene_bridge_fixture.h"

namespace engine::testing {
namespace {

using testing::PrintTo;  // table cases print as their names

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using BodyTest = SimulationTest;

// Pushes its body once, from Update, as game code does.
class Pusher : public Behaviour {
  // Update dereferences the Rigidbody lookup unchecked, so a Pusher that is due needs a Rigidbody
  // on the same object.
  ENGINE_COMPONENT(Pusher)

 public:
  Vector3 force{0.f};
  // One-shot request: the test raises it and Update lowers it after pushing. The force is
  // therefore added once, even though several frames may run before the next fixed step uses it.
  bool due = false;
  void Update() override {
    if (!due) return;
    GetComponent<Rigidbody>()->AddForce(force);
    due = false;
  }
};

// Splits one fixed step of 0.02 s over two frames of 0.01 s to show that AddForce only stores the
// force in pendingForce. The step that comes due turns it into velocity and empties the store.
TEST_F(BodyTest, ForceActsForExactlyOneStepAndWaitsForOne) {
  Rigidbody& body = BoxBody("Box", {0.f, 5.f, 0.f});
  body.mass = 2.f;
  body.useGravity = false;
  auto& pusher = body.gameObject().AddComponent<Pusher>();
  pusher.force = {3.f, 0.f, -1.f};
  Steps(1);

  // Set only after a quiet first step, so the velocity measured below comes from this push alone.
  // Gravity is off for the same reason.
  pusher.due = true;
  runner->StepWith(0.01);  // no fixed step in this frame: the force waits
  EXPECT_EQ(body.velocity, Vector3(0.f));
  EXPECT_EQ(body.pendingForce, pusher.force);
  runner->StepWith(0.01);  // the step comes due
  // Force over mass times step length: 3 / 2 * 0.02 = 0.03 along x, and -1 / 2 * 0.02 = -0.01
  // along z. Had the force acted in both frames, these would be twice as large.
  EXPECT_FLOAT_EQ(body.velocity.x, 3.f / 2.f * 0.02f);
  EXPECT_FLOAT_EQ(body.velocity.z, -1.f / 2.f * 0.02f);
  EXPECT_EQ(body.pendingForce, Vector3(0.f));
  const Vector3 afterOne = body.velocity;
  Steps(3);
  // Exact equality over three more steps means that no force is left over and also that no damping
  // slows the body.
  EXPECT_EQ(body.velocity, afterOne) << "a force acts for one step only";
}

// Both writes go to the components between steps, and the next step has to take them over before
// it integrates. The transform is then written back from the world, so the two must agree
// afterwards.
TEST_F(BodyTest, WritingTheTransformTeleportsAndWritingVelocitySticks) {
  Rigidbody& body = BoxBody("Box", {0.f, 5.f, 0.f});
  body.useGravity = false;
  Steps(1);
  body.transform().SetPosition({10.f, 3.f, -2.f});
  body.velocity = {1.f, 0.f, 0.f};
  Steps(1);
  // The teleport counts first and the velocity then acts for one step: 10 + 1 * 0.02 = 10.02. Ten
  // more steps give 10.22 below.
  EXPECT_NEAR(body.transform().position().x, 10.02f, 1e-5f);
  EXPECT_NEAR(body.transform().position().y, 3.f, 1e-5f);
  EXPECT_EQ(body.velocity, Vector3(1.f, 0.f, 0.f));
  // Compared without tolerance: for a body with no parent, the write-back hands over the world's
  // position unchanged.
  EXPECT_EQ(world().GetPose(HandleOf(body)).position, body.transform().position());
  Steps(10);
  EXPECT_NEAR(body.transform().position().x, 10.22f, 1e-4f) << "no teleport back, no drift";
}

// A body's pose is kept in world space, but its transform is stored relative to the parent. Each
// write-back must convert between the two, and the rounding that brings must not look like a move
// made by the game.
TEST_F(BodyTest, BodyUnderAMovedParentFollowsIt) {
  GameObject& carrier = scene().CreateGameObject("Carrier");
  // The turn and the uneven scale factor make the conversion to local space inexact, which a plain
  // unrotated parent would not do.
  carrier.transform().SetEulerAngles({0.f, 33.f, 0.f});
  carrier.transform().SetLocalScale(Vector3(1.3f));
  Rigidbody& body = BoxBody("Box", {0.7f, 5.f, 0.1f});
  body.useGravity = false;
  body.velocity = {0.3f, 0.f, 0.2f};
  // Reparenting keeps the world pose: the height stays 5, where a kept local pose would give 5 *
  // 1.3 = 6.5.
  body.transform().SetParent(&carrier.transform());
  Steps(3);
  EXPECT_NEAR(body.transform().position().y, 5.f, 1e-5f) << "written back under a parent";
  EXPECT_FALSE(physics().MovedByGame(body)) << "its own write-back is no teleport";
  carrier.transform().SetPosition({0.f, 0.f, 4.f});
  // Moving only the parent changes the body's world pose too, so it counts as a move by the game
  // although the body's own local pose was not written.
  EXPECT_TRUE(physics().MovedByGame(body));
  Steps(1);
  // Start 0.1 plus the carrier's 4 gives 4.1, and four steps in all at 0.2 m/s add 4 * 0.02 * 0.2
  // = 0.016. The velocity is in world space, so the carrier's 33 degree turn does not bend it.
  EXPECT_NEAR(world().GetPose(HandleOf(body)).position.z, 4.1f + 4.f * 0.02f * 0.2f, 1e-4f);
}

struct ConstraintCase {
  const char* name;
  // Bit flags combined with |, one for each frozen axis of position or rotation.
  int constraints;
  Vector3 angularVelocity;
  // Runs once, after 1.5 simulated seconds, and sees only the final state.
  std::function<void(const Rigidbody&)> check;
};

class Constrained : public SimulationTest, public ::testing::WithParamInterface<ConstraintCase> {};

// Each case gets the same sideways speed of 2 m/s and the same pull of gravity, so a check can
// tell a frozen axis from a free one. From height 3 the box drops 2.5 m to rest at 0.5, which
// takes about 0.7 s at Earth gravity and leaves time to settle.
TEST_P(Constrained, HoldsTheBody) {
  Floor();
  Rigidbody& body = BoxBody("Box", {0.f, 3.f, 0.f});
  // Set before the first step, so the body enters the world already constrained.
  // ConstraintsSetLaterTakeHold covers the change on a live body.
  body.constraints = GetParam().constraints;
  body.angularVelocity = GetParam().angularVelocity;
  body.velocity = {2.f, 0.f, 0.f};
  Seconds(1.5);
  GetParam().check(body);
}

INSTANTIATE_TEST_SUITE_P(
    Constraints, Constrained,
    ::testing::Values(ConstraintCase{"UprightStaysUprightWhileItTurns",
                                     kFreezeRotationX | kFreezeRotationZ,
                                     {4.f, 3.f, 5.f},
                                     [](const Rigidbody& body) {
                                       // The y part of the up vector is the cosine of the tilt, so
                                       // 1 means no tilt at all, despite the spin of 4 and 5 rad/s
                                       // asked for about x and z.
                                       EXPECT_NEAR(body.transform().up().y, 1.f, 1e-4f);
                                       // For an upright body this is the cosine of the yaw: below
                                       // 0.9 it has turned by more than about 26 degrees.
                                       EXPECT_LT(body.transform().forward().z, 0.9f)
                                           << "yaw is free";
                                       // Exactly zero: the component shows the frozen axes as
                                       // stopped, not as still carrying the speed the test wrote.
                                       EXPECT_EQ(body.angularVelocity.x, 0.f);
                                       EXPECT_EQ(body.angularVelocity.z, 0.f);
                                     }},
                      ConstraintCase{"FrozenHeightFloats",
                                     kFreezePositionY,
                                     {0.f, 0.f, 0.f},
                                     [](const Rigidbody& body) {
                                       // Gravity stays on, so the start height of 3 survives only
                                       // because the axis is held.
                                       EXPECT_FLOAT_EQ(body.transform().position().y, 3.f);
                                       // Nothing touches the box up there, so 2 m/s for 1.5 s
                                       // carries it about 3 m. The bound of 2 leaves slack.
                                       EXPECT_GT(body.transform().position().x, 2.f)
                                           << "free along x";
                                     }},
                      ConstraintCase{"FrozenXKeepsItInItsPlane",
                                     kFreezePositionX | kFreezeRotation,
                                     {0.f, 3.f, 0.f},
                                     [](const Rigidbody& body) {
                                       // The 2 m/s along x is refused by the frozen axis, while y
                                       // is left free and the box falls to half its height.
                                       EXPECT_FLOAT_EQ(body.transform().position().x, 0.f);
                                       EXPECT_NEAR(body.transform().position().y, 0.5f, 0.05f)
                                           << "fell";
                                       // Still facing along z: the yaw of 3 rad/s is refused as
                                       // well, since this case freezes all rotation.
                                       EXPECT_NEAR(body.transform().forward().z, 1.f, 1e-5f);
                                     }}),
    CaseName{});

// Freezing tilt on a body that already leans must put it upright, not merely hold the lean it has.
TEST_F(BodyTest, ConstraintsSetLaterTakeHold) {
  Rigidbody& body = BoxBody("Box", {0.f, 3.f, 0.f});
  body.useGravity = false;
  body.angularVelocity = {2.f, 0.f, 1.f};
  Seconds(0.5);
  // Guards the point of the test: a box that never tipped would pass the upright check below for
  // nothing. Half a second at 2 and 1 rad/s tilts it by roughly 1.1 rad.
  ASSERT_LT(body.transform().up().y, 0.99f) << "tipped over first";
  body.constraints = kFreezeRotationX | kFreezeRotationZ;
  Steps(1);
  EXPECT_NEAR(body.transform().up().y, 1.f, 1e-4f) << "stood up again, keeping its heading";
  // The x and z spins are cleared by the freeze, and y had none to keep.
  EXPECT_EQ(body.angularVelocity, Vector3(0.f));
}

// Scaling must resize the collider of the living body. If the body were made anew instead, its
// contact would begin again and the journal would gain a second line.
TEST_F(BodyTest, GrowingBodyKeepsItsContactAndItsSize) {
  Floor();
  Rigidbody& body = BoxBody("Box", {0.f, 0.6f, 0.f});
  Listen(body.gameObject());
  Seconds(1.0);
  ASSERT_THAT(journal, ElementsAre("Box: collision Floor"));
  // At this moment the box's centre is at 0.5 while its half height becomes 1, so it reaches half
  // a metre into the floor. The following second gives the solver time to lift it to 1.
  body.transform().SetLocalScale(Vector3(2.f));
  Seconds(1.0);
  EXPECT_EQ(world().Scale(HandleOf(body)), Vector3(2.f));
  EXPECT_NEAR(body.transform().position().y, 1.f, 0.05f) << "a 2 m box rests on its face";
  // The journal is deliberately not cleared after the first check, so one entry covers the whole
  // run.
  EXPECT_THAT(journal, ElementsAre("Box: collision Floor")) << "growing is not a new touch";
}

// The first step puts the body into the world, so every later write has to reach a live body and
// not just its creation.
TEST_F(BodyTest, MassAndGravitySwitchesReachTheWorld) {
  Rigidbody& body = BoxBody("Box", {0.f, 5.f, 0.f});
  Steps(1);
  body.mass = 4.f;
  body.useGravity = false;
  // One step of gravity has already given the body some speed. Clearing it makes any change in the
  // next five steps the work of gravity.
  body.velocity = Vector3(0.f);
  Steps(5);
  EXPECT_FLOAT_EQ(world().Mass(HandleOf(body)), 4.f);
  EXPECT_EQ(body.velocity, Vector3(0.f)) << "no longer falls";
  // A kinematic body goes where its transform says: it is set to 7 and must still be there after
  // the step.
  body.isKinematic = true;
  body.transform().SetPosition({0.f, 7.f, 0.f});
  Steps(1);
  EXPECT_EQ(world().Kind(HandleOf(body)), physics::BodyKind::Kinematic);
  EXPECT_FLOAT_EQ(body.transform().position().y, 7.f);
}

// A mass of zero cannot be divided by, so the body is simulated with 1 instead and the problem is
// logged with the object's name.
TEST_F(BodyTest, BadMassIsReportedOnceAndTheBodyStillMoves) {
  Rigidbody& body = BoxBody("Box", {0.f, 5.f, 0.f});
  body.mass = 0.f;
  Seconds(0.5);
  // Half a second holds 25 steps, yet there is one error: the report is not repeated while the bad
  // value stays.
  EXPECT_EQ(log.Count(LogLevel::kError), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::kError, "'Box'"));
  EXPECT_LT(body.transform().position().y, 4.f) << "falls with a mass of 1";
  log.Clear();
}

// While inactive, a body exists only as its components. The world's body is removed, and a new one
// is built from the current transform and velocity when the object is activated again.
TEST_F(BodyTest, DeactivatedBodyLeavesTheWorldAndComesBackFromItsComponents) {
  GameObject& zone = scene().CreateGameObject("Zone");
  zone.transform().SetPosition({0.f, 1.f, 0.f});
  auto& volume = zone.AddComponent<BoxCollider>();
  // Centred at y = 1, the zone spans y from -1 to 3 and x from -2 to 2. The box starts inside it,
  // and an overlap present from the start counts as an enter.
  volume.size = Vector3(4.f);
  volume.isTrigger = true;
  Listen(zone);
  Floor();
  Rigidbody& box = BoxBody("Box", {0.f, 0.6f, 0.f});
  Seconds(0.5);
  ASSERT_THAT(journal, ElementsAre("Zone: trigger enter Box"));
  // Copied before the switch because the component's own handle is reset to 0, the value for
  // having no body.
  const physics::BodyHandle before = HandleOf(box);
  journal.clear();

  box.gameObject().SetActive(false);
  Steps(1);
  EXPECT_FALSE(world().IsAlive(before));
  EXPECT_EQ(box.bodyHandle.value, 0u);
  // Written while no body exists, so nothing in the world can hold these values. They must wait in
  // the components through the half second below, without gravity changing them.
  box.transform().SetPosition({10.f, 3.f, 0.f});  // away from the zone, in the air
  box.velocity = {0.f, 2.f, 0.f};
  Seconds(0.5);
  box.gameObject().SetActive(true);
  Steps(1);
  EXPECT_TRUE(world().IsAlive(HandleOf(box)));
  // One step at 2 m/s lifts it from 3 to 3.04. The tolerance of 0.01 leaves room for the little
  // that gravity takes in that step.
  EXPECT_NEAR(box.transform().position().y, 3.f + 0.02f * 2.f, 0.01f) << "took up its velocity";
  Seconds(1.0);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f) << "fell onto the floor";
  EXPECT_THAT(journal, IsEmpty()) << "no exit for vanishing, nothing from while it was away";

  box.transform().SetPosition({0.f, 0.6f, 0.f});  // back into the zone
  // Being heard again shows that the old overlap was forgotten on removal: a pair still remembered
  // would be no new enter.
  Steps(2);
  EXPECT_THAT(journal, ElementsAre("Zone: trigger enter Box"));
}

// A collider stops touching from the next step, by its own switch or its object's.
struct SwitchCase {
  const char* name;
  // Called between two steps, so the world can learn of the switch only at the next one.
  std::function<void(GameObject& shell)> off;
};

class ColliderSwitch : public SimulationTest, public ::testing::WithParamInterface<SwitchCase> {};

// The collider sits on a child and the Rigidbody on its parent, which shows that the child's
// switch reaches the parent's body. The body itself stays alive and keeps falling.
TEST_P(ColliderSwitch, StopsContactsAtTheNextStep) {
  Floor();
  GameObject& box = scene().CreateGameObject("Box");
  box.transform().SetPosition({0.f, 0.6f, 0.f});
  box.AddComponent<Rigidbody>();
  GameObject& shell = scene().CreateGameObject("Shell", &box.transform());
  shell.AddComponent<BoxCollider>();
  Listen(box);
  Seconds(0.5);
  ASSERT_NEAR(box.transform().position().y, 0.5f, 0.05f);
  GetParam().off(shell);
  // Read after the switch: the component keeps its id, because the collider is disabled in the
  // world and not removed.
  const int shellId = shell.GetComponent<BoxCollider>()->colliderId.value;
  EXPECT_TRUE(world().IsColliderEnabled(shellId)) << "nothing changes before the step";
  Steps(1);
  EXPECT_FALSE(world().IsColliderEnabled(shellId));
  Seconds(0.5);
  // Resting would mean 0.5, so -0.3 is clear of any contact jitter. Half a second of free fall
  // takes it well past that.
  EXPECT_LT(box.transform().position().y, -0.3f) << "fell through the floor";
  // Only the first landing is recorded: losing the contact adds no line.
  EXPECT_THAT(journal, ElementsAre("Box: collision Floor"));
}

INSTANTIATE_TEST_SUITE_P(
    Colliders, ColliderSwitch,
    ::testing::Values(
        SwitchCase{"Disabled",
                   [](GameObject& shell) { shell.GetComponent<BoxCollider>()->SetEnabled(false); }},
        SwitchCase{"ItsObjectDeactivated", [](GameObject& shell) { shell.SetActive(false); }}),
    CaseName{});

// Changing what a collider is re-creates its body in the world.
struct ReshapeCase {
  const char* name;
  std::function<void(BoxCollider&)> change;
  float restingHeight;  // NaN: falls through the floor
};

class ReshapedCollider : public SimulationTest,
                         public ::testing::WithParamInterface<ReshapeCase> {};

// The change is made on a box at rest, so the new shape has to replace the one in use. The resized
// box has a half height of 2 / 2 = 1 and therefore rests with its centre at 1.
TEST_P(ReshapedCollider, TakesEffectOnALiveBody) {
  Floor();
  Rigidbody& body = BoxBody("Box", {0.f, 0.6f, 0.f});
  Seconds(0.5);
  ASSERT_NEAR(body.transform().position().y, 0.5f, 0.05f);
  GetParam().change(*body.GetComponent<BoxCollider>());
  Seconds(1.0);
  // NaN is unequal to everything, itself included, so the marker needs isnan, and EXPECT_NEAR
  // against it would always fail.
  if (std::isnan(GetParam().restingHeight)) {
    EXPECT_LT(body.transform().position().y, -1.f);
  } else {
    EXPECT_NEAR(body.transform().position().y, GetParam().restingHeight, 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Colliders, ReshapedCollider,
    ::testing::Values(ReshapeCase{"Resized", [](BoxCollider& box) { box.size = Vector3(2.f); },
                                  1.f},
                      ReshapeCase{"Recentred",
                                  [](BoxCollider& box) {
                                    // The underside is then 0.5 + 0.5 = 1 below the object's
                                    // origin, so the origin comes to rest at 1 although the size
                                    // is unchanged.
                                    box.center = {0.f, -0.5f, 0.f};
                                  },
                                  1.f},
                      ReshapeCase{"TurnedIntoATrigger",
                                  [](BoxCollider& box) { box.isTrigger = true; }, std::nanf("")}),
    CaseName{});

// Walks through the ownership rule: a collider belongs to the closest Rigidbody on its own object
// or above it, and to a static body if there is none. Reparenting or destroying a Rigidbody must
// make the owner be worked out again.
TEST_F(BodyTest, CollidersJoinTheNearestBodyAbove) {
  GameObject& cat = scene().CreateGameObject("Cat");
  auto& catBody = cat.AddComponent<Rigidbody>();
  catBody.useGravity = false;
  GameObject& ring = scene().CreateGameObject("Ring", &cat.transform());
  auto& ringBox = ring.AddComponent<BoxCollider>();
  GameObject& rider = scene().CreateGameObject("Rider", &cat.transform());
  auto& riderBody = rider.AddComponent<Rigidbody>();
  riderBody.useGravity = false;
  // Has two bodies above it, Rider and Cat. The nearer one wins, so the hat is not part of the cat
  // yet.
  GameObject& hat = scene().CreateGameObject("Hat", &rider.transform());
  auto& hatBall = hat.AddComponent<SphereCollider>();
  GameObject& rock = scene().CreateGameObject("Rock");
  rock.transform().SetPosition({5.f, 0.f, 0.f});
  auto& rockBox = rock.AddComponent<BoxCollider>();
  Steps(1);

  EXPECT_EQ(world().BodyOfCollider(ringBox.colliderId.value), HandleOf(catBody));
  EXPECT_EQ(world().BodyOfCollider(hatBall.colliderId.value), HandleOf(riderBody));
  // Kept so that its removal can be checked after the rock has moved to another body.
  const physics::BodyHandle rockBody = world().BodyOfCollider(rockBox.colliderId.value);
  EXPECT_EQ(world().Kind(rockBody), physics::BodyKind::Static);
  EXPECT_LT(ringBox.colliderId.value, hatBall.colliderId.value) << "ids in creation order";

  // Skips the Rider, which leaves Cat as the nearest body. The rock, so far without any body above
  // it, gains one.
  hat.transform().SetParent(&cat.transform());
  rock.transform().SetParent(&cat.transform());
  Steps(1);
  EXPECT_EQ(world().BodyOfCollider(hatBall.colliderId.value), HandleOf(catBody));
  EXPECT_EQ(world().BodyOfCollider(rockBox.colliderId.value), HandleOf(catBody));
  EXPECT_FALSE(world().IsAlive(rockBody)) << "a static body without colliders is gone";

  // Removes the component only; the Cat object and its children stay.
  scene().Destroy(catBody);
  Steps(2);  // swept at the end of the first frame, the world told at the next step
  EXPECT_EQ(world().Kind(world().BodyOfCollider(ringBox.colliderId.value)),
            physics::BodyKind::Static)
      << "without its body the ring stands still";
}

// A static collider has no velocity to move it, so the world must pick up the new pose from the
// transform.
TEST_F(BodyTest, StaticColliderFollowsItsObject) {
  GameObject& wall = scene().CreateGameObject("Wall");
  wall.AddComponent<BoxCollider>().size = {1.f, 4.f, 4.f};
  Steps(1);
  wall.transform().SetPosition({3.f, 0.f, 0.f});
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(scene(), {0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 10.f, &hit));
  // The wall's centre is at 3 and it is 1 thick, so its near face is at 2.5.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

// Repeats one crowded scene and compares every number without tolerance. State carried over
// between runs, or a result that depends on memory addresses, would show up as a difference.
TEST_F(BodyTest, SameSceneTwiceGivesBitIdenticalPositions) {
  runner.reset();  // each run makes its own
  auto run = [] {
    // Lives only inside the lambda, so the second run starts from a new scene. The Rigidbody
    // pointers below are valid just as long.
    HeadlessRunner local(SimulationTest::kFrame);
    Scene& scene = local.scene();
    InstallSceneBridge(scene);
    GameObject& floor = scene.CreateGameObject("Floor");
    floor.transform().SetPosition({0.f, -0.5f, 0.f});
    floor.AddComponent<BoxCollider>().size = {20.f, 1.f, 20.f};
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 6; ++i) {
      GameObject& box = scene.CreateGameObject("Box");
      // Heights go from 1 to 6.5 in steps of 1.1, with odd ones shifted by 0.3. The bodies fall
      // onto one another off centre and tilted, so the outcome depends on many contacts and their
      // order.
      box.transform().SetPosition({0.3f * static_cast<float>(i % 2), 1.f + 1.1f * i, 0.f});
      box.transform().SetEulerAngles({10.f * i, 7.f * i, 0.f});
      bodies.push_back(&box.AddComponent<Rigidbody>());
      if (i % 2) {
        box.AddComponent<BoxCollider>();
      } else {
        box.AddComponent<SphereCollider>();
      }
    }
    bodies[0]->velocity = {1.f, 0.f, 0.5f};
    local.Step(150);
    std::vector<float> numbers;
    for (const Rigidbody* body : bodies) {
      const Vector3 p = body->transform().position();
      const Quaternion q = body->transform().rotation();
      // Seven numbers for each of six bodies, 42 in all, in creation order, so that equal indexes
      // mean the same body.
      numbers.insert(numbers.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return numbers;
  };
  const std::vector<float> first = run();
  const std::vector<float> second = run();
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace engine::testing
