// Collision and trigger callbacks: who hears them, how often, what they carry, and what a
// behaviour may do to the scene while they are being delivered.
#include <functional>

#include "platform_scene_bridge/scene_bridge_fixture.h"

namespace engine::testing {
namespace {

using testing::PrintTo;  // table cases print as their names

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using CallbackTest = SimulationTest;

// Both sides get their own view of one contact: each is told of the other, with the normal
// pointing towards itself. Two seconds cover the fall and a long rest, so the single line for each
// side shows that a lasting contact is not reported again.
TEST_F(CallbackTest, BoxDroppedOnTheFloorIsHeardOnceOnEachSide) {
  GameObject& floor = Floor();
  Rigidbody& box = BoxBody("Box", {0.f, 2.f, 0.f});
  Listen(floor);
  Listener& onBox = Listen(box.gameObject());
  Seconds(2.0);  // falls, lands, settles

  // The floor is created first here, so its collider has the lower id and it hears first.
  // MeddlingCallback relies on the reverse order.
  EXPECT_THAT(journal, ElementsAre("Floor: collision Box", "Box: collision Floor"));
  const Collision& heard = onBox.lastCollision;
  EXPECT_EQ(heard.gameObject, &floor);
  EXPECT_EQ(heard.collider, floor.GetComponent<BoxCollider>());
  // Callbacks that use this pointer must expect null, which is what a collider without a Rigidbody
  // gives.
  EXPECT_EQ(heard.rigidbody, nullptr) << "the floor is static";
  // Stops the test before contacts[0] is read from an empty list.
  ASSERT_FALSE(heard.contacts.empty());
  EXPECT_NEAR(heard.contacts[0].normal.y, 1.f, 1e-3f) << "points from the floor up to the box";
  EXPECT_NEAR(heard.contacts[0].point.y, 0.f, 0.05f);
  const Collision& floorHeard = floor.GetComponent<Listener>()->lastCollision;
  EXPECT_EQ(floorHeard.rigidbody, &box);
  EXPECT_NEAR(floorHeard.contacts[0].normal.y, -1.f, 1e-3f) << "points from the box down";
}

// The ball flies straight through at constant speed, so its place at each check can be worked out.
// Clearing the journal between the two stretches separates enter from exit.
TEST_F(CallbackTest, TriggerZoneHearsEnterThenExitOnBothSides) {
  GameObject& zone = scene().CreateGameObject("Zone");
  zone.transform().SetPosition({0.f, 1.f, 0.f});
  auto& volume = zone.AddComponent<BoxCollider>();
  volume.size = Vector3(2.f);
  volume.isTrigger = true;
  Listen(zone);
  Rigidbody& ball = Ball("Ball", {-4.f, 1.f, 0.f});
  ball.useGravity = false;
  ball.velocity = {5.f, 0.f, 0.f};
  Listen(ball.gameObject());

  // -4 + 5 * 0.6 = -1, the zone's near face: the ball's centre is just there, so its front half is
  // already inside.
  Seconds(0.6);  // into the zone
  EXPECT_THAT(journal, ElementsAre("Zone: trigger enter Ball", "Ball: trigger enter Zone"));
  journal.clear();
  // 1.6 s in all bring the ball to -4 + 5 * 1.6 = 4, well past the far face at x = 1.
  Seconds(1.0);  // through and out
  EXPECT_THAT(journal, ElementsAre("Zone: trigger exit Ball", "Ball: trigger exit Zone"));
  EXPECT_FLOAT_EQ(ball.velocity.x, 5.f) << "a trigger pushes nothing";
}

// The ball sits in the middle of the zone throughout, so silence or an event is due to the layers
// alone and not to movement.
TEST_F(CallbackTest, CollidersTakeTheirObjectsLayerAndIgnoredLayersAreNeverHeard) {
  GameObject& zone = scene().CreateGameObject("Zone");
  zone.layer = 3;
  zone.transform().SetPosition({0.f, 1.f, 0.f});
  auto& volume = zone.AddComponent<BoxCollider>();
  volume.size = Vector3(2.f);
  volume.isTrigger = true;
  Listen(zone);
  Rigidbody& ball = Ball("Ball", {0.f, 1.f, 0.f});
  ball.useGravity = false;
  // Written after the collider was added but before the first step, which is when the world takes
  // the layer over.
  ball.gameObject().layer = 5;
  Physics::IgnoreLayerCollision(scene(), 5, 3);
  // Asked with the layers in the other order than they were given above: the rule holds for the
  // pair, not for a direction.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(scene(), 3, 5));
  Steps(5);
  EXPECT_THAT(journal, IsEmpty());

  // A new layer is a new collider to the world: what it overlaps is heard afresh.
  ball.gameObject().layer = 4;
  Steps(2);
  EXPECT_THAT(journal, ElementsAre("Zone: trigger enter Ball"));
  journal.clear();
  // Ignores a pair that is overlapping at this moment. It ends without an exit, so code that
  // counts enters against exits must allow for this.
  Physics::IgnoreLayerCollision(scene(), 3, 4);
  Steps(5);
  EXPECT_THAT(journal, IsEmpty()) << "no exit for a pair the layers end";
}

// A collision names the collider that was struck, but carries the Rigidbody that moves it. For a
// compound body these are on different objects, here Bumper and Cat.
TEST_F(CallbackTest, BumperOnAChildIsTheColliderTheOtherSideMeets) {
  GameObject& cat = scene().CreateGameObject("Cat");
  auto& catBody = cat.AddComponent<Rigidbody>();
  catBody.useGravity = false;
  GameObject& bumper = scene().CreateGameObject("Bumper", &cat.transform());
  bumper.transform().SetLocalPosition({1.f, 0.f, 0.f});
  auto& bumperBox = bumper.AddComponent<BoxCollider>();
  // Centred at x = 1 and 0.5 wide, its outer face is at 1.25. The ball covers up to 4 m in the
  // second simulated, enough to reach it from x = 4.
  bumperBox.size = {0.5f, 1.f, 2.f};
  Listen(cat);
  Listen(bumper);
  Rigidbody& ball = Ball("Ball", {4.f, 0.f, 0.f});
  ball.useGravity = false;
  ball.velocity = {-4.f, 0.f, 0.f};
  Listener& onBall = Listen(ball.gameObject());
  Seconds(1.0);

  // Lower id first: the bumper, heard on its own object and on its body's object.
  EXPECT_THAT(journal, ElementsAre("Bumper: collision Ball", "Cat: collision Ball",
                                   "Ball: collision Bumper"));
  EXPECT_EQ(onBall.lastCollision.collider, &bumperBox);
  EXPECT_EQ(onBall.lastCollision.gameObject, &bumper);
  EXPECT_EQ(onBall.lastCollision.rigidbody, &catBody);
  EXPECT_EQ(cat.GetComponent<Listener>()->lastCollision.rigidbody, &ball);
  EXPECT_LT(catBody.velocity.x, -0.5f) << "the bump pushed the whole cat along";
  // The ball's copy of the normal points from the bumper to the ball, back against its flight
  // along -x.
  EXPECT_NEAR(onBall.lastCollision.contacts[0].normal.x, 1.f, 1e-3f);
}

// What a behaviour does to the scene from inside its callback, and who hears the rest.
enum class BoxAfter { kRests, kFallsThrough, kIsGone };

struct MeddleCase {
  const char* name;
  // Runs inside the box's callback, while the floor's callback for the same contact is still to
  // come.
  std::function<void(Listener& self, Collider& other)> meddle;
  // The whole journal of both listeners in order, so an undue callback fails a case just as a
  // lacking one does.
  std::vector<std::string> heard;
  BoxAfter box;
};

class MeddlingCallback : public SimulationTest, public ::testing::WithParamInterface<MeddleCase> {};

TEST_P(MeddlingCallback, IsSafeAndNothingReachesWhatWasRemoved) {
  // The box is made first, so its collider has the lower id and it hears first.
  Rigidbody& box = BoxBody("Box", {0.f, 0.6f, 0.f});
  GameObject& floor = Floor();
  Listen(floor);
  // Only the box meddles; the floor's listener just records. This makes the second line of the
  // journal the one in question.
  Listen(box.gameObject()).react = GetParam().meddle;
  Seconds(0.5);
  Seconds(1.0);  // destroys swept, the world told

  EXPECT_THAT(journal, ::testing::ElementsAreArray(GetParam().heard));
  switch (GetParam().box) {
    case BoxAfter::kRests:
      EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
      break;
    case BoxAfter::kFallsThrough:  // the floor left the world at the next step
      EXPECT_LT(box.transform().position().y, -1.f);
      break;
    case BoxAfter::kIsGone:
      // Looks the object up by path because box is a reference into an object that has been
      // destroyed and must not be touched in this case.
      EXPECT_EQ(scene().FindPath("/Box"), nullptr);
      break;
  }
}

// The second line depends on what was removed. If the floor's object is destroyed or deactivated,
// its own callback is dropped. If only its collider is disabled or destroyed, or the box destroys
// itself, the listener on the floor is still alive and active and does hear the contact.
INSTANTIATE_TEST_SUITE_P(
    Callbacks, MeddlingCallback,
    ::testing::Values(
        MeddleCase{"LeavesTheSceneAlone",
                   [](Listener&, Collider&) {},
                   {"Box: collision Floor", "Floor: collision Box"},
                   BoxAfter::kRests},
        MeddleCase{
            "DestroysTheOther",
            [](Listener& self, Collider& other) { self.scene().Destroy(other.gameObject()); },
            {"Box: collision Floor"},
            BoxAfter::kFallsThrough},
        MeddleCase{"DeactivatesTheOther",
                   [](Listener&, Collider& other) { other.gameObject().SetActive(false); },
                   {"Box: collision Floor"},
                   BoxAfter::kFallsThrough},
        MeddleCase{"DestroysItsOwnObject",
                   [](Listener& self, Collider&) { self.scene().Destroy(self.gameObject()); },
                   {"Box: collision Floor", "Floor: collision Box"},
                   BoxAfter::kIsGone},
        MeddleCase{"DisablesTheOthersCollider",
                   [](Listener&, Collider& other) { other.SetEnabled(false); },
                   {"Box: collision Floor", "Floor: collision Box"},
                   BoxAfter::kFallsThrough},
        MeddleCase{"DestroysTheOthersCollider",
                   [](Listener& self, Collider& other) { self.scene().Destroy(other); },
                   {"Box: collision Floor", "Floor: collision Box"},
                   BoxAfter::kFallsThrough}),
    CaseName{});

// Covers two ways of being deaf: the floor's listener is disabled while its collider still works,
// and the shell's whole object is inactive, collider included.
TEST_F(CallbackTest, DisabledBehavioursAndInactiveObjectsHearNothing) {
  GameObject& floor = Floor();
  Listen(floor).SetEnabled(false);
  Rigidbody& box = BoxBody("Box", {0.f, 0.6f, 0.f});
  GameObject& shell = scene().CreateGameObject("Shell", &box.transform());
  shell.AddComponent<BoxCollider>();
  Listen(shell);
  shell.SetActive(false);  // its collider takes no part either
  Seconds(0.5);
  EXPECT_THAT(journal, IsEmpty());
  // Shows that a contact really took place, so the empty journal is not down to a box that never
  // landed.
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f) << "the box's own collider stands";
}

}  // namespace
}  // namespace engine::testing
