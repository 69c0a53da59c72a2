// The cat's companions on the map: bouncing obstacles, the ground test, the projectile.
#include <gtest/gtest.h>

#include "cat/bonkling_bullet.h"
#include "cat/cat_fixture.h"
#include "cat/interactable_bump.h"
#include "content/collision_layers.h"
#include "platform/components/media_components.h"
#include "platform/core/game_object.h"

namespace cattest {
namespace {

using cattest::PrintTo;

class Obstacle : public CatTest {
 protected:
  // The capsule stands on the floor, from y = 0 to y = 1.6, and its near side is at z = 1.55,
  // straight ahead of a cat that starts at z = 0.5 facing north.
  Obstacle() {
    engine::GameObject& object = scene().CreateGameObject("Mushroom");
    content::TagWithLayer(object, "Interactable");
    object.transform().SetPosition({0.f, 0.f, 2.f});
    auto& collider = object.AddComponent<engine::CapsuleCollider>();
    collider.radius = 0.45f;
    collider.height = 1.6f;
    collider.center = {0.f, 0.8f, 0.f};
    animator = &object.AddComponent<engine::Animator>();
    bump = &object.AddComponent<InteractableBump>();
    bump->bumpPower = 600.f;
    bump->objAnim = animator;
    bump->animName = {"Idle", "Bounce"};
  }
  engine::Animator* animator = nullptr;
  InteractableBump* bump = nullptr;
};

TEST_F(Obstacle, ThrowsACatThatRunsIntoItStraightBackWithItsPowerAndBounces) {
  Bonkling& bot = AddBot({0.f, 0.f, 0.5f});
  // A second cat far from the obstacle gives the first one a rival to target, since a bot that
  // finds none ends the match.
  AddBot({10.f, 0.f, -10.f});
  StartMatch();
  bot.rigidbodyRef->velocity = {0.f, 0.f, 3.f};

  ASSERT_TRUE(FramesUntil([&] { return bot.isPushingCat; }, 1.0));
  EXPECT_EQ(animator->currentState(), "Bounce");
  // The pushing flag is set at the touch, but the speed turns only once a step has applied the
  // force, hence this second wait of up to ten frames.
  ASSERT_TRUE(FramesUntil([&] { return bot.rigidbodyRef->velocity.z < -1.f; }, 0.2));
  EXPECT_NEAR(bot.rigidbodyRef->velocity.z, -600.f / bot.rigidbodyRef->mass * 0.02f, 0.5f);
  EXPECT_NEAR(bot.rigidbodyRef->velocity.x, 0.f, 0.05f);
  EXPECT_EQ(bot.bumpedTime, 0) << "an obstacle is no bump";
}

struct GroundCase {
  const char* name;
  float height;
  bool grounded;
};

class Ground : public CatTest, public ::testing::WithParamInterface<GroundCase> {};

// The reach of the ground test lies between 0.35, which still counts as grounded, and 0.5, which
// does not. CheckGrounded is called directly so that the result belongs to the height just set up.
TEST_P(Ground, IsWhateverLiesWithinReachBelowTheCat) {
  const GroundCase c = GetParam();
  Bonkling& bot = AddBot({3.f, c.height, 3.f});  // held at its height
  Frames(2);
  bot.CheckGrounded();
  EXPECT_EQ(bot.grounded, c.grounded);
}

INSTANTIATE_TEST_SUITE_P(Heights, Ground,
                         ::testing::Values(GroundCase{"JustAboveTheFloor", 0.05f, true},
                                           GroundCase{"WithinReach", 0.35f, true},
                                           GroundCase{"OutOfReach", 0.5f, false},
                                           GroundCase{"HighUp", 3.f, false}),
                         CaseName());

class Projectile : public CatTest {};

TEST_F(Projectile, FliesStraightAheadAtItsSpeedPerPhysicsStep) {
  engine::GameObject& object = scene().CreateGameObject("Bullet");
  object.transform().SetPosition({0.f, 1.f, 0.f});
  // Forward is +z at a yaw of 0, so 90 degrees turns the flight along +x.
  object.transform().SetRotation(engine::Euler(0.f, 90.f, 0.f));
  auto& bullet = object.AddComponent<BonklingBullet>();
  bullet.speed = 5.f;
  runner().StepWith(0.05);  // two steps and a half: only whole steps move it
  // One step moves it 5 * 0.02 = 0.1, and 0.05 s holds two whole steps, which makes 0.2. The
  // remaining 0.01 s is carried over without moving anything.
  EXPECT_NEAR(object.transform().position().x, 0.2f, 1e-5f);
  Frames(8);
  // Eight more frames add eight steps, ten in all, so it stands at 10 * 0.1 = 1.
  EXPECT_NEAR(object.transform().position().x, 1.f, 1e-4f);
  EXPECT_NEAR(object.transform().position().z, 0.f, 1e-5f);
}

}  // namespace
}  // namespace cattest
