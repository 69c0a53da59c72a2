// Collider layers: colliders on layers that do not meet never touch, never report, and a
// change of the matrix ends or begins pairs the way disabling and enabling a collider does.
#include "platform_physics/physics_fixture.h"

namespace engine::physics::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = ContactEventKind;

// Steps small scenes to show that the world's layer matrix decides which colliders touch, judging
// by event keys, touching queries and body heights. OnLayer puts a layer on a copy of a descriptor
// from the fixture's builders, and SetLayersMeet then switches a pair of layers before or between
// steps. In the falling scenes a height near 0.5 means unit boxes rest on the floor's top at y =
// 0, and one below -2 means they fell through.
ColliderDesc OnLayer(ColliderDesc collider, int layer) {
  collider.layer = layer;
  return collider;
}

// The events must match in content and order, so an extra exit or a swapped pair fails a case just
// as a missing enter does.
struct MeetCase {
  const char* name;
  bool meet;
  bool moverIsTrigger;
  std::vector<EventKey> events;
  bool rests;  // on the floor, or fell through it
};

class LayerMeetTest : public PhysicsTest, public ::testing::WithParamInterface<MeetCase> {};

TEST_P(LayerMeetTest, ColliderOnALayerThatIsIgnoredIsNeverTouched) {
  const MeetCase& c = GetParam();
  // Set before either body exists, so the first step already runs under the case's matrix.
  world.SetLayersMeet(3, 5, c.meet);
  Make(Placed(BodyKind::Static, {0.0f, -0.5f, 0.0f}),
       {OnLayer(Box(1, {40.0f, 1.0f, 40.0f}), 3)});
  // The mover's own solid keeps it on whatever it meets; its trigger rides along.
  std::vector<ColliderDesc> mover{OnLayer(Box(2, glm::vec3(1.0f), {}, c.moverIsTrigger), 5)};
  // This solid stays off layer 5, so switching layers 3 and 5 apart silences the trigger but still
  // leaves the body resting on the floor.
  if (c.moverIsTrigger) mover.push_back(Box(3, glm::vec3(1.0f)));
  const BodyHandle box = Make(Dynamic({0.0f, 0.6f, 0.0f}), mover);

  EXPECT_EQ(Keys(StepFor(60)), c.events);
  const float y = world.GetPose(box).position.y;
  if (c.rests) {
    EXPECT_NEAR(y, 0.5f, 0.03f);
  } else {
    EXPECT_LT(y, -2.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layers, LayerMeetTest,
    ::testing::Values(
        MeetCase{"SolidsThatMeetCollide", true, false, {{Kind::CollisionEnter, 1, 2}}, true},
        MeetCase{"SolidsThatDoNotMeetPassThrough", false, false, {}, false},
        MeetCase{"TriggerThatMeetsReports",
                 true,
                 true,
                 {{Kind::TriggerEnter, 1, 2}, {Kind::CollisionEnter, 1, 3}},
                 true},
        MeetCase{"TriggerThatDoesNotMeetIsSilent", false, true, {{Kind::CollisionEnter, 1, 3}},
                 true}),
    CaseName{});

TEST_F(PhysicsTest, LayersThatStopMeetingEndTheirPairsSilentlyAndMeetingAgainEnters) {
  Make(Placed(BodyKind::Static, glm::vec3(0.0f)),
       {OnLayer(Box(1, glm::vec3(3.0f), {}, /*trigger=*/true), 2)});
  Make(Placed(BodyKind::Kinematic, glm::vec3(0.0f)),
       {OnLayer(Sphere(5, 0.5f), 4), OnLayer(Sphere(6, 0.3f, /*trigger=*/true), 7)});
  EXPECT_THAT(Keys(StepFor(1)),
              ElementsAre(EventKey{Kind::TriggerEnter, 1, 5}, EventKey{Kind::TriggerEnter, 1, 6}));

  // The layers are named in the opposite order to the query below and the later call, which shows
  // that one call covers both directions.
  world.SetLayersMeet(4, 2, false);
  EXPECT_FALSE(world.LayersMeet(2, 4)) << "the matrix is symmetric";
  EXPECT_THAT(Keys(StepFor(5)), IsEmpty());
  EXPECT_FALSE(world.IsTouching(1, 5));
  EXPECT_TRUE(world.IsTouching(1, 6)) << "other layers keep their pairs";

  // Neither body has moved since the first step, so the new enter can come only from the change of
  // the matrix.
  world.SetLayersMeet(2, 4, true);
  EXPECT_THAT(Keys(StepFor(1)), ElementsAre(EventKey{Kind::TriggerEnter, 1, 5}));
  EXPECT_THAT(Keys(StepFor(5)), IsEmpty());
}

TEST_F(PhysicsTest, MovingBodyMeetsWhatAnyOfItsSolidCollidersLayersMeet) {
  Make(Placed(BodyKind::Static, {0.0f, -0.5f, 0.0f}), {OnLayer(Box(1, {40.0f, 1.0f, 40.0f}), 3)});
  const BodyHandle bar = Make(Dynamic({0.0f, 0.6f, 0.0f}),
                              {OnLayer(Box(2, glm::vec3(1.0f), {-0.5f, 0.0f, 0.0f}), 5),
                               OnLayer(Box(3, glm::vec3(1.0f), {0.5f, 0.0f, 0.0f}), 6)});
  // Only the half from x = -1 to 0 loses the floor; the half from 0 to 1 must carry the whole
  // body.
  world.SetLayersMeet(3, 5, false);
  StepFor(60);
  EXPECT_NEAR(world.GetPose(bar).position.y, 0.5f, 0.03f) << "held by the child on layer 6";

  world.SetLayersMeet(3, 6, false);
  StepFor(60);
  EXPECT_LT(world.GetPose(bar).position.y, -2.0f);
}

TEST_F(PhysicsTest, LayersOutsideTheRangeAreRefused) {
  EXPECT_TRUE(world.LayersMeet(0, 31)) << "every layer meets every other at first";
  // Only the collider with the bad layer is dropped; the body is still made with collider 2.
  const BodyHandle body = Make(Placed(BodyKind::Static, glm::vec3(0.0f)),
                               {OnLayer(Box(1, glm::vec3(1.0f)), 32), Box(2, glm::vec3(1.0f))});
  EXPECT_TRUE(world.IsAlive(body));
  EXPECT_THAT(errors, ElementsAre("physics: CreateBody: collider 1: layer must be 0 to 31; left out"));
  EXPECT_FALSE(world.BodyOfCollider(1));
  world.SetLayersMeet(-1, 3, false);
  EXPECT_EQ(errors.back(), "physics: SetLayersMeet: layers must be 0 to 31");
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_TRUE(world.LayersMeet(3, 3));
  // Both messages were expected, and TearDown fails the test if they are left in the list.
  errors.clear();
}

}  // namespace
}  // namespace engine::physics::testing
