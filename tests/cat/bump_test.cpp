// Bumps between cats and the pushes they start.
#include <gtest/gtest.h>

#include "cat/cat_fixture.h"

namespace cattest {
namespace {

using cattest::PrintTo;

// Speed a push of `power` gives a body of `mass` in its one step.
float PushSpeed(float power, float mass) {
  // The factor is the length of one physics step: a power of 500 on a mass of 2 gives 500 / 2 *
  // 0.02 = 5 units per second.
  return power / mass * 0.02f;
}

class Bump : public CatTest {};

TEST_F(Bump, HeadOnPushesEachCatWithTheOthersPowerAndCreditsEachAsTheOthersHitter) {
  // West cat faces east, east cat faces west; the east one hits harder.
  Bonkling& west = AddBot({-0.7f, 0.f, 0.f}, 90.f);
  Bonkling& east = AddBot({0.7f, 0.f, 0.f}, -90.f, 6);
  // The expected speeds below are worked out from 800, so the test stops here if six points stop
  // meaning that power.
  ASSERT_FLOAT_EQ(east.collisionPower, 800.f);
  west.target = &east;
  east.target = &west;
  StartMatch();
  west.rigidbodyRef->velocity = {2.f, 0.f, 0.f};
  east.rigidbodyRef->velocity = {-2.f, 0.f, 0.f};

  ASSERT_TRUE(FramesUntil([&] { return west.isPushingCat && east.isPushingCat; }, 1.0));
  EXPECT_EQ(west.lastHitByPlayer, east.playerNumber);
  EXPECT_EQ(east.lastHitByPlayer, west.playerNumber);
  Frames(1);  // the step that applies both pushes

  // Powers cross over while masses do not: west is thrown by east's 800 and east by west's 500,
  // but each speed is divided by the mass of the cat that is thrown.
  EXPECT_NEAR(west.rigidbodyRef->velocity.x, -PushSpeed(800.f, west.rigidbodyRef->mass), 0.3f);
  EXPECT_NEAR(east.rigidbodyRef->velocity.x, PushSpeed(500.f, east.rigidbodyRef->mass), 0.3f);
  EXPECT_NEAR(west.rigidbodyRef->velocity.z, 0.f, 0.05f);
  EXPECT_NEAR(east.rigidbodyRef->velocity.z, 0.f, 0.05f);
  // Pushed cats are off their agents until the push ends.
  EXPECT_FALSE(west.agent->enabled());
  EXPECT_FALSE(east.agent->enabled());
  EXPECT_EQ(west.bumpedTime, 1);
  EXPECT_EQ(east.bumpedTime, 1);
}

// A cat carries several bumper colliders, so one touch can be reported more than once in a step.
// The reports are made by hand here because physics gives no control over how many pairs begin
// together.
TEST_F(Bump, TouchThatBeginsOnTwoBumperPairsInOneStepIsOneBump) {
  Bonkling& hitter = AddBot({0.f, 0.f, 0.f}, 90.f);
  Bonkling& other = AddBot({1.f, 0.f, 0.f}, -90.f);
  StartMatch();
  engine::Collision touch;
  touch.gameObject = &other.gameObject();
  touch.collider = other.bumpers[0].get();
  hitter.OnCollisionEnter(touch);
  touch.collider = other.bumpers[2].get();
  hitter.OnCollisionEnter(touch);

  // Counting both reports would leave 1000 pending here and a bump count of 2.
  EXPECT_EQ(other.rigidbodyRef->pendingForce, engine::Vector3(500.f, 0.f, 0.f));
  EXPECT_EQ(hitter.bumpedTime, 1);

  // The next step's touch is a bump of its own.
  Frames(1);
  hitter.OnCollisionEnter(touch);
  EXPECT_EQ(hitter.bumpedTime, 2);
}

TEST_F(Bump, BotGoesIdleOnceItsBumpsReachTheLimit) {
  Bonkling& bot = AddBot({0.f, 0.f, 0.f});
  Bonkling& other = AddBot({5.f, 0.f, 5.f});
  AddSpawnPoint({3.f, 0.f, -3.f});
  // Equal bounds fix the random bump limit at two, so the first touch leaves the bot active and
  // the second makes it idle.
  bot.bumpTimeMinMax = {2.f, 2.f};
  StartMatch();
  engine::Collision touch;
  touch.gameObject = &other.gameObject();
  touch.collider = other.bumpers[0].get();

  bot.OnCollisionEnter(touch);
  EXPECT_FALSE(bot.isIdle);
  // Without a step in between, the second touch would count as part of the first and the limit
  // would not be reached.
  Frames(1);
  bot.OnCollisionEnter(touch);
  EXPECT_TRUE(bot.isIdle);
  EXPECT_EQ(bot.idleTarget.get(), gameManager->inMatchSpawnPoint[0].get());
  // The idle time range keeps its defaults here, so the drawn value can only be checked against
  // the two bounds.
  EXPECT_GE(bot.idleTimer, bot.idleTimerMinMax.x);
  EXPECT_LE(bot.idleTimer, bot.idleTimerMinMax.y);
}

struct PushCase {
  const char* name;
  engine::Vector3 direction;
};

class Push : public CatTest, public ::testing::WithParamInterface<PushCase> {};

// The vertical part of the direction is dropped and the rest is not stretched back to full length.
// UpAndAhead, with 0.7 along z, pushes with 350 rather than 500, and StraightUp gives no force at
// all.
TEST_P(Push, IsFlatWhateverTheDirection) {
  const PushCase c = GetParam();
  Bonkling& player = AddPlayer({0.f, 0.f, 0.f});
  StartMatch();
  Frames(5);  // settled on the platform
  // A cat in a running match may already have a downward force pending, so the push is measured as
  // the difference from this value.
  const engine::Vector3 before = player.rigidbodyRef->pendingForce;
  player.PushCat(c.direction, 500.f);

  EXPECT_EQ(player.rigidbodyRef->pendingForce - before,
            engine::Vector3(c.direction.x * 500.f, 0.f, c.direction.z * 500.f));
  Frames(1);
  EXPECT_NEAR(player.rigidbodyRef->velocity.y, 0.f, 0.1f) << "a push never lifts a cat";
}

INSTANTIATE_TEST_SUITE_P(Directions, Push,
                         ::testing::Values(PushCase{"Flat", {0.6f, 0.f, 0.8f}},
                                           PushCase{"StraightUp", {0.f, 1.f, 0.f}},
                                           PushCase{"UpAndAhead", {0.f, 0.7f, 0.7f}},
                                           PushCase{"DownAndAside", {-0.7f, -0.7f, 0.f}}),
                         CaseName());

// A quarter of a second is twelve and a half frames, so the push still holds after frame 12 and
// ends in frame 13. Ending it stops the body dead, refills the timer for the next push, turns the
// agent back on and restores the speed that three points give.
TEST_F(Push, EndsDeadAfterAQuarterSecondWithTheSpeedOfItsPoints) {
  Bonkling& bot = AddBot({0.f, 0.f, 0.f}, 0.f, 3);
  AddBot({8.f, 0.f, 8.f});
  StartMatch();
  bot.PushCat({1.f, 0.f, 0.f}, 500.f);
  EXPECT_FLOAT_EQ(bot.agent->speed, 0.f);

  Frames(12);  // 0.24 s
  ASSERT_TRUE(bot.isPushingCat);
  EXPECT_GT(bot.rigidbodyRef->velocity.x, 5.f);
  EXPECT_FALSE(bot.agent->enabled());
  // No extra weight while the push holds the cat.
  EXPECT_EQ(bot.rigidbodyRef->pendingForce, engine::Vector3(0.f));

  Frames(1);  // 0.26 s
  EXPECT_FALSE(bot.isPushingCat);
  EXPECT_FLOAT_EQ(bot.pushCatTimer, bot.forceDuration);
  EXPECT_EQ(bot.rigidbodyRef->velocity, engine::Vector3(0.f));
  EXPECT_TRUE(bot.agent->enabled());
  EXPECT_FLOAT_EQ(bot.agent->speed, 3.4f);
  Frames(1);
  // The downward force is back one frame after the end, not in the frame that ends the push.
  EXPECT_EQ(bot.rigidbodyRef->pendingForce, engine::Vector3(0.f, -bot.fallDownSpeed, 0.f));
}

TEST_F(Push, OfThePlayersCatStopsItsDriveUntilItEnds) {
  Bonkling& player = AddPlayer({0.f, 0.f, 0.f}, 90.f);
  StartMatch();
  Frames(5);
  player.PushCat({0.f, 0.f, 0.f}, 500.f);  // a push with no direction only holds the cat
  // The push adds no force, so movement along x during the next twelve frames could only come from
  // the cat's own drive, which heads east at a yaw of 90.
  const engine::Vector3 held = player.transform().position();
  Frames(12);
  EXPECT_NEAR(player.transform().position().x, held.x, 0.01f);

  Frames(1);
  EXPECT_FALSE(player.isPushingCat);
  EXPECT_FALSE(player.agent->enabled()) << "the player's cat never steers by its agent";
  EXPECT_FLOAT_EQ(player.agent->speed, player.defaultAgentSpeed);
  Frames(10);
  // Ten frames are 0.2 s, so passing 0.4 means that the cat is again driving at more than 2 units
  // per second on average.
  EXPECT_GT(player.transform().position().x, held.x + 0.4f);
}

}  // namespace
}  // namespace cattest
