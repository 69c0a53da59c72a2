// Collision and trigger events: once per begin and end, right ids, silent ends on disable
// and destroy, compound children told apart.
#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>
#include <limits>

#include "physics_fixture.h"

namespace engine::physics::testing {
namespace {

using engine::physics::testing::PrintTo;  // table cases print by name

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = ContactEventKind;

// Builds small scenes in a real PhysicsWorld, steps them and compares the contact events with the
// expected ones. Events are mostly reduced to a key of kind and two collider ids, smaller id
// first, so the scenes choose ids to fix which side is A. Body poses are checked where silence or
// a pass could otherwise have a trivial cause. Parameterized tests run one scenario over several
// shapes, body kinds and trigger flags, and a fixture with settled balls serves the destruction
// tests.
MeshShape FloorMesh(float half) {  // two triangles, facing up
  return {.vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}},
          .indices = {0, 2, 1, 0, 3, 2}};
}

struct RestCase {
  const char* name;
  // Below or above the body's ids, so that the floor takes part both as A and as B.
  int floorId;
  bool meshFloor;
  std::vector<ColliderDesc> body;
  // Listed in ascending order, because the test sorts the reported events but not this list.
  std::vector<int> touchingIds;  // of the body, each reported once
};

class RestingContactTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestingContactTest, ReportsOneEnterPerColliderAndNoFlicker) {
  const RestCase& c = GetParam();
  if (c.meshFloor) {
    Make(Placed(BodyKind::Static, glm::vec3(0.0f)), {{.id = c.floorId, .shape = FloorMesh(20)}});
  } else {
    Floor(c.floorId);
  }
  Make(Dynamic({0.0f, 1.5f, 0.0f}), c.body);

  // Long enough for the fall and a long rest. A contact that flickered would add an exit and a
  // second enter to the list.
  const std::vector<ContactEvent> events = StepFor(300);

  std::vector<EventKey> expected;
  for (int id : c.touchingIds) {
    expected.push_back({Kind::CollisionEnter, std::min(id, c.floorId), std::max(id, c.floorId)});
  }
  std::vector<EventKey> got = Keys(events);
  // Children of a compound may land in different steps, so the order of arrival is not part of the
  // check.
  std::sort(got.begin(), got.end(), [](const EventKey& a, const EventKey& b) {
    return std::pair(a.colliderA, a.colliderB) < std::pair(b.colliderA, b.colliderB);
  });
  EXPECT_EQ(got, expected);
  for (const ContactEvent& e : events) {
    ASSERT_FALSE(e.points.empty());
    // Normals point from B to A: down when the floor is A.
    const float expectedNormalY = e.colliderA == c.floorId ? -1.0f : 1.0f;
    EXPECT_NEAR(e.points.front().normal.y, expectedNormalY, 1e-3f) << e.colliderA;
    // Floor tops lie at y = 0, so the contact point must be there whichever shape rests on it.
    EXPECT_NEAR(e.points.front().point.y, 0.0f, 0.05f);
  }
}

// In TwoFeetCompound the feet rest with the body at y = 0.2. Box 4 is then centered at 0.8 with
// its underside at 0.6, clear of the floor, so only 2 and 3 are expected.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RestingContactTest,
    ::testing::Values(
        RestCase{"BoxOnBox", 1, false, {Box(2, glm::vec3(1.0f))}, {2}},
        RestCase{"SphereOnBoxFloorWithLargerId", 50, false, {Sphere(2, 0.5f)}, {2}},
        RestCase{
            "LyingCapsule",
            1,
            false,
            {{.id = 2, .shape = CapsuleShape{.radius = 0.3f, .height = 2.0f, .axis = Axis::Z}}},
            {2}},
        RestCase{"SphereOnMesh", 1, true, {Sphere(2, 0.5f)}, {2}},
        RestCase{"BoxOnMeshWithLargerId", 50, true, {Box(2, glm::vec3(1.0f))}, {2}},
        RestCase{"TwoFeetCompound",
                 1,
                 false,
                 {Box(2, {0.4f, 0.4f, 0.4f}, {-0.6f, 0.0f, 0.0f}),
                  Box(3, {0.4f, 0.4f, 0.4f}, {0.6f, 0.0f, 0.0f}),
                  Box(4, {0.4f, 0.4f, 0.4f}, {0.0f, 0.6f, 0.0f})},
                 {2, 3}}),
    CaseName{});

struct PassCase {
  const char* name;
  BodyKind mover;
  bool moverIsTrigger;
  bool gateIsTrigger;
};

// Each case has a trigger on at least one side, so nothing blocks the mover.
class PassThroughTest : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PassThroughTest, EntersAndLeavesTheGateOnceEach) {
  const PassCase& c = GetParam();
  const BodyHandle gate = Make(Placed(BodyKind::Static, glm::vec3(0.0f)),
                               {Box(1, glm::vec3(1.0f), glm::vec3(0.0f), c.gateIsTrigger)});
  const BodyHandle mover =
      Make(Placed(c.mover, {-3.0f, 0.0f, 0.0f}), {Sphere(7, 0.25f, c.moverIsTrigger)});
  // Without gravity the ball stays on the line y = 0 through the middle of the gate.
  world.SetUseGravity(mover, false);
  world.SetLinearVelocity(mover, {5.0f, 0.0f, 0.0f});

  std::vector<ContactEvent> events;
  for (int i = 1; i <= 80; ++i) {
    if (c.mover == BodyKind::Kinematic) {
      // The pose is set before the step, so the step sees the new place. The gate reaches 0.5 from
      // its center and the ball 0.25, so they overlap while |x| is below 0.75, which is from i =
      // 23 (x = -0.7) to i = 37 (x = 0.7).
      world.SetPose(mover, {-3.0f + 0.1f * static_cast<float>(i), 0.0f, 0.0f},
                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    world.Step();
    events.insert(events.end(), world.Events().begin(), world.Events().end());
  }

  // Without this, a ball stopped inside the gate would be harder to tell from a missing exit.
  EXPECT_GT(world.GetPose(mover).position.x, 2.0f);  // went all the way through
  // One trigger in the pair is enough to make both events trigger events, even when the other side
  // is a solid wall.
  ASSERT_THAT(Keys(events),
              ElementsAre(EventKey{Kind::TriggerEnter, 1, 7}, EventKey{Kind::TriggerExit, 1, 7}));
  EXPECT_EQ(events[0].bodyA, gate);
  EXPECT_EQ(events[0].bodyB, mover);
  EXPECT_FALSE(events[0].points.empty());
  // The exit must still name the body, although the pair no longer touches.
  EXPECT_EQ(events[1].bodyB, mover);
}

INSTANTIATE_TEST_SUITE_P(
    Movers, PassThroughTest,
    ::testing::Values(PassCase{"DynamicThroughTrigger", BodyKind::Dynamic, false, true},
                      PassCase{"KinematicThroughTrigger", BodyKind::Kinematic, false, true},
                      PassCase{"DynamicTriggerThroughTrigger", BodyKind::Dynamic, true, true},
                      PassCase{"DynamicTriggerThroughWall", BodyKind::Dynamic, true, false},
                      PassCase{"KinematicTriggerThroughWall", BodyKind::Kinematic, true, false}),
    CaseName{});

class KinematicMoveTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

// MoveKinematic takes the body to its target during the step, triggers riding on it included:
// the overlap starts and ends in the step of the move, not one later.
TEST_P(KinematicMoveTest, OverlapFollowsTheMoveWithinTheSameStep) {
  const bool moverIsTrigger = GetParam();
  Make(Placed(BodyKind::Static, glm::vec3(0.0f)),
       {Box(1, glm::vec3(2.0f), glm::vec3(0.0f), /*trigger=*/true)});
  const BodyHandle mover =
      Make(Placed(BodyKind::Kinematic, {10.0f, 0.0f, 0.0f}), {Sphere(2, 0.5f, moverIsTrigger)});
  const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
  // The ball starts 10 away from a volume that reaches 1, so nothing may be reported before the
  // move.
  EXPECT_THAT(Keys(StepFor(2)), IsEmpty());

  world.MoveKinematic(mover, glm::vec3(0.0f), identity);
  EXPECT_THAT(Keys(StepFor(1)), ElementsAre(EventKey{Kind::TriggerEnter, 1, 2}));
  // Compared exactly: the body must land on the target itself, with no error from moving there by
  // a velocity.
  EXPECT_EQ(world.GetPose(mover).position, glm::vec3(0.0f));
  // Jumps to the far side in one step, so the exit has to show up in that same step.
  world.MoveKinematic(mover, {-10.0f, 0.0f, 0.0f}, identity);
  EXPECT_THAT(Keys(StepFor(1)), ElementsAre(EventKey{Kind::TriggerExit, 1, 2}));
}

// The parameter is a bare bool with no name field, so the test names are made here.
INSTANTIATE_TEST_SUITE_P(Movers, KinematicMoveTest, ::testing::Bool(), [](const auto& param) {
  return std::string(param.param ? "Trigger" : "Solid");
});

struct LeaveCase {
  const char* name;
  // Must have length 1, since the gap is measured by projecting the ball's position onto it.
  glm::vec3 direction;  // of travel, unit
  glm::vec3 velocity;
  bool useGravity;
};

class LeaveTriggerTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

// A ball that starts deep inside a volume leaves straight along a face normal (a cat falling
// off the map). The exit must come once the surfaces part, not when Bullet later drops the
// pair, and never before they part.
TEST_P(LeaveTriggerTest, ExitComesWhenSurfacesPart) {
  const LeaveCase& c = GetParam();
  Make(Placed(BodyKind::Static, glm::vec3(0.0f)),
       {Box(1, glm::vec3(2.0f), glm::vec3(0.0f), /*trigger=*/true)});
  const BodyHandle ball = Make(Dynamic(glm::vec3(0.0f), c.useGravity), {Sphere(2, 0.5f)});
  world.SetLinearVelocity(ball, c.velocity);
  // Distance between the surfaces along the way out: the volume reaches 1 from its center and the
  // ball's radius is 0.5. A ball at 1.6 gives 0.1, and a negative value means they still overlap.
  const auto gap = [&] { return glm::dot(world.GetPose(ball).position, c.direction) - 1.5f; };

  int exitStep = -1;
  // The largest int lets std::min keep the first clear step, and lets the final check pass when
  // the exit comes before the gap ever exceeds 0.05.
  int clearlyApartStep = std::numeric_limits<int>::max();  // until seen
  float gapAtExit = 0.0f;
  for (int step = 0; step < 100 && exitStep < 0; ++step) {
    const float gapBefore = gap();  // contacts describe the start of the step
    // The 0.05 is the allowed delay. An exit may come in any step that starts with a positive gap,
    // up to and including the first one that starts with more than 0.05.
    if (gapBefore > 0.05f) clearlyApartStep = std::min(clearlyApartStep, step);
    world.Step();
    for (const ContactEvent& e : world.Events()) {
      if (e.kind == Kind::TriggerExit) {
        exitStep = step;
        // Takes the gap from before the step, because the pose has already moved on by the time
        // the events are read.
        gapAtExit = gapBefore;
      }
    }
  }
  // Still -1 if 100 steps passed without an exit, and then the checks below would mean nothing.
  ASSERT_GE(exitStep, 0);
  EXPECT_GT(gapAtExit, 0.0f);
  EXPECT_LE(exitStep, clearlyApartStep);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeaveTriggerTest,
    ::testing::Values(LeaveCase{"RisesOutOfTop", {0, 1, 0}, {0, 2, 0}, false},
                      LeaveCase{"FallsOutOfBottom", {0, -1, 0}, {0, 0, 0}, true},
                      LeaveCase{"SlidesOutOfSide", {1, 0, 0}, {2, 0, 0}, false}),
    CaseName{});

TEST_F(PhysicsTest, StaticPairsKinematicOnStaticAndOwnCollidersNeverReport) {
  // Both colliders belong to one body, so their overlap is not a pair, trigger or not.
  Make(Placed(BodyKind::Static, glm::vec3(0.0f)),
       {Box(1, glm::vec3(2.0f)), Box(2, glm::vec3(2.0f), glm::vec3(0.5f), /*trigger=*/true)});
  // Overlaps both boxes of the first body, but static against static is not reported, even with
  // trigger 2.
  Make(Placed(BodyKind::Static, glm::vec3(0.5f)), {Box(3, glm::vec3(2.0f))});
  // Overlaps 1, 2 and 3. The solid static boxes 1 and 3 give nothing against a kinematic body,
  // which leaves trigger 2.
  Make(Placed(BodyKind::Kinematic, glm::vec3(0.0f, 0.0f, 0.5f)), {Box(4, glm::vec3(1.0f))});
  // A cat-like body: solid ring and its own trigger overlap each other, far from the rest.
  Make(Dynamic({20.0f, 0.0f, 0.0f}, /*useGravity=*/false),
       {Box(5, glm::vec3(1.0f)), Box(6, glm::vec3(1.0f), glm::vec3(0.2f), /*trigger=*/true)});

  // Only the kinematic box against the static trigger is a reportable pair.
  EXPECT_THAT(Keys(StepFor(20)), ElementsAre(EventKey{Kind::TriggerEnter, 2, 4}));
}

// The scene for toggling: a static box (id 1) around the origin and a body overlapping it.
struct ToggleCase {
  const char* name;
  bool staticIsTrigger;
  BodyKind moverKind;
  std::vector<ColliderDesc> mover;
  // May be the static box or one of the mover's colliders, so both sides of a pair get switched
  // off.
  int toggled;
  std::vector<EventKey> atStart;     // the first step's events
  // Holds the toggled collider's pairs alone, since the others never ended.
  std::vector<EventKey> onReenable;  // after switching `toggled` back on
  std::vector<std::pair<int, int>> stillTouchingWhileOff;
};

class ColliderToggleTest : public PhysicsTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ColliderToggleTest, DisabledColliderEndsItsPairsSilentlyAndReentersWhenEnabled) {
  const ToggleCase& c = GetParam();
  Make(Placed(BodyKind::Static, glm::vec3(0.0f)),
       {Box(1, glm::vec3(3.0f), glm::vec3(0.0f), c.staticIsTrigger)});
  BodyDesc mover = Placed(c.moverKind, glm::vec3(0.0f));
  // Keeps a dynamic mover at the origin, so the toggle is the one thing that can change its
  // contacts.
  mover.useGravity = false;
  Make(mover, c.mover);

  EXPECT_EQ(Keys(StepFor(1)), c.atStart);
  // The overlap goes on, but an enter is sent once and not repeated.
  EXPECT_THAT(Keys(StepFor(5)), IsEmpty());

  world.SetColliderEnabled(c.toggled, false);
  EXPECT_FALSE(world.IsColliderEnabled(c.toggled));
  // Switching off must not send an exit, neither at once nor some steps later.
  EXPECT_THAT(Keys(StepFor(10)), IsEmpty());
  EXPECT_FALSE(world.IsTouching(1, c.toggled));
  // Other children of the same body keep their contacts while this one is off.
  for (auto [a, b] : c.stillTouchingWhileOff) EXPECT_TRUE(world.IsTouching(a, b)) << a << b;

  world.SetColliderEnabled(c.toggled, true);
  // The tracker must have forgotten the pair, or the overlap would count as continuing and no
  // enter would come.
  EXPECT_EQ(Keys(StepFor(1)), c.onReenable);
  EXPECT_THAT(Keys(StepFor(5)), IsEmpty());
}

// In OneChildOfCompound box 6 is switched while box 5 stays in the trigger. The pair 1-5 must hold
// throughout, and only 1-6 enters again.
INSTANTIATE_TEST_SUITE_P(Toggles, ColliderToggleTest,
                         ::testing::Values(ToggleCase{"KinematicSolidInTrigger",
                                                      true,
                                                      BodyKind::Kinematic,
                                                      {Sphere(5, 0.5f)},
                                                      5,
                                                      {{Kind::TriggerEnter, 1, 5}},
                                                      {{Kind::TriggerEnter, 1, 5}},
                                                      {}},
                                           ToggleCase{"StaticTriggerAroundKinematic",
                                                      true,
                                                      BodyKind::Kinematic,
                                                      {Sphere(5, 0.5f)},
                                                      1,
                                                      {{Kind::TriggerEnter, 1, 5}},
                                                      {{Kind::TriggerEnter, 1, 5}},
                                                      {}},
                                           ToggleCase{"DynamicBodyTriggerInWall",
                                                      false,
                                                      BodyKind::Dynamic,
                                                      {Sphere(5, 0.5f, /*trigger=*/true)},
                                                      5,
                                                      {{Kind::TriggerEnter, 1, 5}},
                                                      {{Kind::TriggerEnter, 1, 5}},
                                                      {}},
                                           ToggleCase{"OneChildOfCompound",
                                                      true,
                                                      BodyKind::Kinematic,
                                                      {Box(5, glm::vec3(0.5f), {-0.4f, 0.0f, 0.0f}),
                                                       Box(6, glm::vec3(0.5f), {0.4f, 0.0f, 0.0f})},
                                                      6,
                                                      {{Kind::TriggerEnter, 1, 5},
                                                       {Kind::TriggerEnter, 1, 6}},
                                                      {{Kind::TriggerEnter, 1, 6}},
                                                      {{1, 5}}}),
                         CaseName{});

TEST_F(PhysicsTest, ColliderCreatedDisabledTouchesNothingUntilEnabled) {
  Make(Placed(BodyKind::Static, glm::vec3(0.0f)),
       {Box(1, glm::vec3(3.0f), glm::vec3(0.0f), /*trigger=*/true)});
  ColliderDesc ball = Sphere(5, 0.5f);
  ball.enabled = false;
  // Sphere 6 is enabled and does report, which shows that the silence of 5 comes from its own flag
  // and not from the body.
  Make(Placed(BodyKind::Kinematic, glm::vec3(0.0f)), {ball, Sphere(6, 0.2f, /*trigger=*/true)});
  EXPECT_THAT(Keys(StepFor(5)), ElementsAre(EventKey{Kind::TriggerEnter, 1, 6}));
  world.SetColliderEnabled(5, true);
  // Sphere 6 has been touching all along, so 5 is the one new pair.
  EXPECT_THAT(Keys(StepFor(5)), ElementsAre(EventKey{Kind::TriggerEnter, 1, 5}));
}

TEST_F(PhysicsTest, DisabledFootLetsBodyFallThroughFloor) {
  Floor();
  const BodyHandle box = Make(Dynamic({0.0f, 0.5f, 0.0f}), {Box(2, glm::vec3(1.0f))});
  StepFor(20);
  // The box must be at rest on the floor first, or the later fall would not show that disabling
  // let go of it.
  ASSERT_NEAR(world.GetPose(box).position.y, 0.5f, 0.03f);
  world.SetColliderEnabled(2, false);
  // The contact with the floor ends without an exit, as for a trigger.
  EXPECT_THAT(Keys(StepFor(60)), IsEmpty());
  EXPECT_LT(world.GetPose(box).position.y, -2.0f);
}

struct ChildCase {
  const char* name;
  // Also decides whether the pillar is a single collider or a compound.
  BodyKind pillarKind;
  float pillarX;
  int expectedChild;
  int expectedPillar;
};

class CompoundChildTest : public PhysicsTest, public ::testing::WithParamInterface<ChildCase> {};

// A three-box bar lies across a pillar; the pillar's own collider may sit in a compound too.
TEST_P(CompoundChildTest, ContactNamesTheChildThatTouches) {
  const ChildCase& c = GetParam();
  // One step must be enough, and without gravity the bar keeps the overlap it was placed with.
  world.SetGravity(glm::vec3(0.0f));
  const glm::vec3 cube(1.0f);
  const BodyHandle bar =
      Make(Dynamic({0.0f, 0.0f, 0.0f}),
           {Box(11, cube, {-1.5f, 0, 0}), Box(12, cube, {0, 0, 0}), Box(13, cube, {1.5f, 0, 0})});
  // The pillar's top pokes 1 cm into the bar's underside (y = -0.5).
  std::vector<ColliderDesc> pillar = {Box(1, {0.5f, 1.0f, 0.5f})};
  if (c.pillarKind != BodyKind::Static) {
    // Goes in front of the touching box and 5 away along z. The box that touches is then the
    // second child, so mixing up child indices would report id 2 instead of 1.
    pillar.insert(pillar.begin(), Box(2, {0.5f, 1.0f, 0.5f}, {0.0f, 0.0f, 5.0f}));
  }
  // The pillar is 1 high, so its top is at -0.99 + 0.5 = -0.49.
  Make(Placed(c.pillarKind, {c.pillarX, -0.99f, 0.0f}), pillar);

  world.Step();
  ASSERT_EQ(world.Events().size(), 1u);
  const ContactEvent& e = world.Events().front();
  // The pillar's ids are smaller than the bar's, which makes the pillar side A and the bar side B.
  EXPECT_EQ(Keys({e}),
            (std::vector<EventKey>{{Kind::CollisionEnter, c.expectedPillar, c.expectedChild}}));
  EXPECT_EQ(e.bodyB, bar);
  // Half the pillar's width is 0.25, so 0.3 leaves a little room but stays far below the 1.5
  // between cubes.
  EXPECT_NEAR(e.points.front().point.x, c.pillarX, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(
    Children, CompoundChildTest,
    ::testing::Values(ChildCase{"LeftOnStatic", BodyKind::Static, -1.5f, 11, 1},
                      ChildCase{"MiddleOnStatic", BodyKind::Static, 0.0f, 12, 1},
                      ChildCase{"RightOnStatic", BodyKind::Static, 1.5f, 13, 1},
                      ChildCase{"RightOnKinematicCompound", BodyKind::Kinematic, 1.5f, 13, 1},
                      ChildCase{"LeftOnKinematicCompound", BodyKind::Kinematic, -1.5f, 11, 1}),
    CaseName{});

// Gives each test a scene that has already settled, so events seen later come from what the test
// itself does.
class DestroyTest : public PhysicsTest {
 protected:
  // Floor (1), a trigger volume over it (2), and two balls resting inside the volume.
  void SetUp() override {
    Floor();
    // Spans y = 0 to 2, so a resting ball of radius 0.5 lies wholly inside it.
    zone = Make(Placed(BodyKind::Static, {0.0f, 1.0f, 0.0f}),
                {Box(2, {10.0f, 2.0f, 10.0f}, glm::vec3(0.0f), /*trigger=*/true)});
    first = Make(Dynamic({-2.0f, 0.5f, 0.0f}), {Sphere(10, 0.5f)});
    second = Make(Dynamic({2.0f, 0.5f, 0.0f}), {Sphere(20, 0.5f)});
    // Also uses up the enter events of the start, which would otherwise mix with those of the
    // test.
    StepFor(30);
    ASSERT_TRUE(world.IsTouching(2, 10));
    ASSERT_TRUE(world.IsTouching(1, 20));
  }
  BodyHandle zone, first, second;
};

TEST_F(DestroyTest, DestroyedBodyLeavesNoEventsBehind) {
  world.DestroyBody(first);
  EXPECT_FALSE(world.IsAlive(first));
  // Holds right after the call, before another step has run.
  EXPECT_FALSE(world.IsTouching(2, 10));
  // Runs many steps, so an exit that came late, when a leftover pair is dropped, would be caught
  // too.
  for (const ContactEvent& e : StepFor(100)) {
    EXPECT_FALSE(Mentions(e, 10));
    EXPECT_NE(e.bodyA, first);
    EXPECT_NE(e.bodyB, first);
  }
  EXPECT_TRUE(world.IsTouching(2, 20));

  // The freed id may be used again, and that body starts its own contacts.
  Make(Dynamic({-2.0f, 0.5f, 0.0f}), {Sphere(10, 0.5f)});
  // Both contacts start in the first step, since the ball is placed touching the floor, and they
  // come ordered by pair: 1-10 before 2-10.
  EXPECT_THAT(Keys(StepFor(1)), ElementsAre(EventKey{Kind::CollisionEnter, 1, 10},
                                            EventKey{Kind::TriggerEnter, 2, 10}));
}

TEST_F(DestroyTest, DestroyedTriggerVolumeSendsNoExits) {
  world.DestroyBody(zone);
  // Both balls were inside the volume, yet neither gets an exit, and their floor contacts carry on
  // unreported.
  EXPECT_THAT(Keys(StepFor(50)), IsEmpty());
}

TEST_F(DestroyTest, DestroyingWhileReadingEventsKeepsThemIntact) {
  // At y = 3 the ball's underside is at 2.5, above the volume's top at 2, so one step ends its
  // contact with both floor and volume.
  world.SetPose(first, {-2.0f, 3.0f, 0.0f}, glm::quat(1, 0, 0, 0));  // lift both out
  world.SetPose(second, {2.0f, 3.5f, 0.0f}, glm::quat(1, 0, 0, 0));
  world.Step();
  const std::vector<ContactEvent> before(world.Events().begin(), world.Events().end());
  // Two balls, each leaving the floor and the volume, give four exits.
  ASSERT_EQ(before.size(), 4u) << ::testing::PrintToString(Keys(before));
  for (const ContactEvent& e : world.Events()) {
    // Each ball is side B of two events, so the second time round it is already gone and must not
    // be destroyed again.
    if (world.IsAlive(e.bodyB)) world.DestroyBody(e.bodyB);
  }
  // Destroying a body must not edit or drop events of the last step while a caller is still
  // reading them.
  EXPECT_EQ(Keys({world.Events().begin(), world.Events().end()}), Keys(before));
  EXPECT_THAT(Keys(StepFor(20)), IsEmpty());
}

}  // namespace
}  // namespace engine::physics::testing

namespace engine::physics::testing {
namespace {

// A flat square of side 4 at y = 0, as triangles or as their convex hull.
ColliderDesc FlatSquare(int id, bool convex, bool trigger) {
  MeshShape mesh;
  mesh.vertices = {{-2.0f, 0.0f, -2.0f}, {2.0f, 0.0f, -2.0f}, {2.0f, 0.0f, 2.0f}, {-2.0f, 0.0f, 2.0f}};
  // Wound so that both triangles face up, the side the box lands on.
  mesh.indices = {0, 2, 1, 0, 3, 2};
  mesh.convex = convex;
  return {.id = id, .shape = mesh, .isTrigger = trigger};
}

class ConvexMeshTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ConvexMeshTest, FlatHullHoldsABoxAtTheTopAndLetsASphereLeavePastTheEdgeLikeItsTriangles) {
  const bool convex = GetParam();
  Make(Placed(BodyKind::Static, glm::vec3(0.0f)), {FlatSquare(1, convex, false)});
  // Same square as a trigger, 20 away, so that the box and the sphere cannot meet.
  Make(Placed(BodyKind::Static, {20.0f, 0.0f, 0.0f}), {FlatSquare(2, convex, true)});
  const BodyHandle box = Make(Dynamic({0.0f, 0.6f, 0.0f}), {Box(3, glm::vec3(1.0f))});
  // The center is 0.05 above the square and the radius is 0.25, so the sphere overlaps it from the
  // start.
  BodyDesc rider = Placed(BodyKind::Kinematic, {20.0f, 0.05f, 0.0f});
  const BodyHandle sphere = Make(rider, {Sphere(4, 0.25f)});

  // The sphere's enter comes first, as the box still has to fall 0.1. Events from different steps
  // stay in step order, not pair order.
  EXPECT_THAT(Keys(StepFor(30)), ElementsAre(EventKey{Kind::TriggerEnter, 2, 4},
                                             EventKey{Kind::CollisionEnter, 1, 3}));
  // Any padding around the flat hull would hold the box up by that much.
  EXPECT_NEAR(world.GetPose(box).position.y, 0.5f, 0.02f) << "the box rests on the top, no higher";
  // Out past the edge at x = 2: the overlap ends once the sphere no longer reaches the square.
  int leftAt = -1;
  for (int step = 0; step < 40 && leftAt < 0; ++step) {
    // Relative to the square, the center is at x = 1.8 + 0.02 * step and passes the edge at step
    // 10. At height 0.05 the sphere reaches about 0.245 sideways, so contact ends near x = 2.245,
    // which step 23 (x = 2.26) is the first to clear. The bounds 20 and 26 bracket that.
    world.MoveKinematic(sphere, {20.0f + 1.8f + 0.02f * static_cast<float>(step), 0.05f, 0.0f},
                        glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    world.Step();
    for (const ContactEvent& e : world.Events())
      if (e.kind == Kind::TriggerExit) leftAt = step;
  }
  EXPECT_GE(leftAt, 20) << "not before the sphere's middle is past the edge";
  EXPECT_LE(leftAt, 26) << "within its radius past the edge";
}

INSTANTIATE_TEST_SUITE_P(Tops, ConvexMeshTest, ::testing::Bool(), [](const auto& param) {
  return std::string(param.param ? "ConvexHull" : "Triangles");
});

}  // namespace
}  // namespace engine::physics::testing
