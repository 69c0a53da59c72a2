// A bot's choices: whom it chases, when it has arrived, idling, and what a critical hit on
// the weak spot does to both cats.
#include <gtest/gtest.h>

#include "cat/cat_fixture.h"
#include "cat/critical_hit_spot.h"
#include "cat/ground_checker.h"
#include "platform/core/game_object.h"

namespace cattest {
namespace {

using cattest::PrintTo;

class BotTargets : public CatTest {};

// A bot whose target is itself is asking for a new one, and the next frame settles the request.
// Two other cats stand here, so the test accepts whichever is chosen and rules out just the bot
// itself.
TEST_F(BotTargets, BotChasingItselfChoosesAnotherCatInItsNextFrame) {
  AddPlayer({0.f, 0.f, -12.f});
  Bonkling& bot = AddBot({5.f, 0.f, 0.f});
  AddBot({-5.f, 0.f, 0.f});
  StartMatch();
  bot.target = &bot;

  Frames(1);
  ASSERT_TRUE(bot.target);
  EXPECT_NE(bot.target.get(), &bot);
}

// The same request with nobody left to choose: the other cat carries the eliminated flag, so the
// search finds no one. The target must then be null rather than still the bot itself, and the
// failed search is what ends the match.
TEST_F(BotTargets, LastBotStandingNeedingATargetDecidesTheMatch) {
  Bonkling& bot = AddBot({5.f, 0.f, 0.f});
  Bonkling& fallen = AddBot({-5.f, 0.f, 0.f});
  fallen.isEliminated = true;
  StartMatch();
  bot.target = &bot;

  Frames(1);
  EXPECT_FALSE(bot.target);
  EXPECT_TRUE(gameManager->matchEnded);
}

struct ArrivalCase {
  const char* name;
  bool enabled;
  bool pathPending;
  float remainingDistance;
  bool hasPath;
  engine::Vector3 velocity;
  bool reached;
};

class Arrival : public CatTest, public ::testing::WithParamInterface<ArrivalCase> {};

// CheckDestinationReached is called straight after the agent's fields are written. No frame runs
// in between, so the values it reads are exactly those of the table row.
TEST_P(Arrival, IsCloseEnoughWithNoPathLeftOrAtRest) {
  const ArrivalCase c = GetParam();
  Bonkling& bot = AddBot({0.f, 0.f, 0.f});
  engine::NavMeshAgent& agent = *bot.agent;
  agent.SetEnabled(c.enabled);
  agent.pathPending = c.pathPending;
  agent.remainingDistance = c.remainingDistance;
  agent.hasPath = c.hasPath;
  agent.velocity = c.velocity;
  EXPECT_EQ(bot.CheckDestinationReached(), c.reached);
}

// The limit is inclusive: 0.25 counts as close, 0.26 does not. Being close is not enough by
// itself; the agent must also have no path or stand still. CloseWithoutPath still moves at speed 1
// and passes, while CloseStillMoving has a path and a speed of just 0.01 and fails. A disabled
// agent or a pending path fails even at distance 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Arrival,
    ::testing::Values(
        ArrivalCase{"AgentOff", false, false, 0.f, false, {0.f, 0.f, 0.f}, false},
        ArrivalCase{"PathStillPlanned", true, true, 0.f, false, {0.f, 0.f, 0.f}, false},
        ArrivalCase{"TooFar", true, false, 0.26f, true, {0.f, 0.f, 0.f}, false},
        ArrivalCase{"CloseWithoutPath", true, false, 0.25f, false, {1.f, 0.f, 0.f}, true},
        ArrivalCase{"CloseAtRest", true, false, 0.1f, true, {0.f, 0.f, 0.f}, true},
        ArrivalCase{"CloseStillMoving", true, false, 0.1f, true, {0.f, 0.f, 0.01f}, false}),
    CaseName());

struct IdleCase {
  const char* name;
  bool othersRemain;
};

class IdleSpot : public CatTest, public ::testing::WithParamInterface<IdleCase> {};

// The bot starts out idle and walks 3 units east to its spot. Arrival replaces idleTarget in both
// cases, which makes that change the sign to wait for; what differs is whether the bot stays idle
// afterwards.
TEST_P(IdleSpot, ReachedEndsIdlenessWhileOthersRemainElseTheBotWandersOn) {
  const IdleCase c = GetParam();
  BuildNavMesh();
  Bonkling& bot = AddBot({0.f, 0.f, 0.f}, 90.f);
  Bonkling& other = AddBot({-10.f, 0.f, -10.f});
  other.agent->SetEnabled(false);  // stands still
  other.isEliminated = !c.othersRemain;
  engine::Transform& farSpot = AddSpawnPoint({-6.f, 0.f, 8.f});
  engine::GameObject& nearSpot = scene().CreateGameObject("NearSpot");
  // This spot is not in the manager's spawn point list, so the next idle target can only be
  // farSpot, the one entry there.
  nearSpot.transform().SetPosition({3.f, 0.f, 0.f});
  bot.isIdle = true;
  bot.idleTarget = &nearSpot.transform();
  bot.target = &other;
  StartMatch();

  ASSERT_TRUE(FramesUntil([&] { return bot.idleTarget.get() != &nearSpot.transform(); }, 4.0))
      << "never arrived; stands at x " << bot.transform().position().x;
  // The tolerance leaves room for arrival being granted up to 0.25 short of the spot.
  EXPECT_NEAR(bot.transform().position().x, 3.f, 0.3f);
  EXPECT_EQ(bot.isIdle, !c.othersRemain);
  EXPECT_EQ(bot.idleTarget.get(), &farSpot);
}

INSTANTIATE_TEST_SUITE_P(Cases, IdleSpot,
                         ::testing::Values(IdleCase{"OthersRemain", true},
                                           IdleCase{"LastCatIn", false}),
                         CaseName());

TEST_F(BotTargets, IdleSpellEndsAfterItsTimeAndClearsTheBumpCount) {
  Bonkling& bot = AddBot({0.f, 0.f, 0.f});
  AddBot({8.f, 0.f, 8.f});
  AddSpawnPoint({3.f, 0.f, 3.f});
  // Equal bounds pin the random idle time to exactly one second. The checks then fall on either
  // side of it: 45 frames make 0.9 s, and 10 more make 1.1 s.
  bot.idleTimerMinMax = {1.f, 1.f};
  bot.bumpedTime = 4;
  StartMatch();
  bot.StartSequence(bot.IdleCountdownCorou());
  ASSERT_TRUE(bot.isIdle);
  bot.StartSequence(bot.IdleCountdownCorou());  // a second one while idle ends at once

  Seconds(0.9);
  EXPECT_TRUE(bot.isIdle);
  EXPECT_EQ(bot.bumpedTime, 4);
  Seconds(0.2);
  EXPECT_FALSE(bot.isIdle);
  EXPECT_EQ(bot.bumpedTime, 0);
}

class CriticalHit : public CatTest {
 protected:
  // The spot is found by its child name and dereferenced unchecked, so the cat must have been
  // built from the template or copied from such a cat.
  CriticalHitSpot& WeakSpotOf(Bonkling& cat) {
    return *cat.transform().Find("WeakSpot")->gameObject().GetComponent<CriticalHitSpot>();
  }
};

TEST_F(CriticalHit, OnTheWeakSpotOfThePlayersCatThrowsItWithTwiceTheAttackersPower) {
  // The player's cat drives north; a bot rams its back (the weak spot) from the south.
  Bonkling& player = AddPlayer({0.f, 0.f, 0.f});
  Bonkling& attacker = AddBot({0.f, 0.f, -1.3f}, 0.f, 2);  // power 600
  attacker.target = &player;
  StartMatch();
  // There is no navigation mesh here, so this starting speed alone carries the attacker into the
  // spot.
  attacker.rigidbodyRef->velocity = {0.f, 0.f, 6.f};

  ASSERT_TRUE(FramesUntil([&] { return player.isPushingCat; }, 1.0));
  EXPECT_EQ(player.lastHitByPlayer, attacker.playerNumber);
  EXPECT_EQ(attacker.lastHitByPlayer, player.playerNumber);
  // The attacker's bumper boxes reach the spot one after another, each throwing the cat
  // afresh; the throw takes over once the last of them is in.
  ASSERT_TRUE(FramesUntil([&] { return player.rigidbodyRef->velocity.z > 1.f; }, 0.2));
  // The throw is a force that acts for one 0.02 s step, so the speed gained is force / mass *
  // 0.02. With power 600 the force is 1200, which gives 24 / mass.
  const float twice = 2.f * attacker.collisionPower / player.rigidbodyRef->mass * 0.02f;
  EXPECT_NEAR(player.rigidbodyRef->velocity.z, twice, 0.5f);
  EXPECT_NEAR(player.rigidbodyRef->velocity.x, 0.f, 0.05f);
  EXPECT_FALSE(attacker.isPushingCat) << "the attacker is not thrown";
}

TEST_F(CriticalHit, OnABotMakesTheAttackingBotChooseAnew) {
  AddPlayer({0.f, 0.f, -12.f});
  Bonkling& owner = AddBot({0.f, 0.f, 0.f});
  Bonkling& attacker = AddBot({0.f, 0.f, -1.f});
  AddBot({8.f, 0.f, 8.f});
  attacker.target = &owner;
  StartMatch();

  // Calling the trigger by hand skips physics, so the force is still pending and can be compared
  // exactly: the attacker's 500 doubled, pointing north because it stands south of the owner.
  WeakSpotOf(owner).OnTriggerEnter(*attacker.bumpers[0]);
  // Targeting itself is how the attacker asks for a new choice; the frame below answers it.
  EXPECT_EQ(attacker.target.get(), &attacker);
  EXPECT_EQ(owner.rigidbodyRef->pendingForce, engine::Vector3(0.f, 0.f, 1000.f))
      << "away from the attacker, twice its power";
  Frames(1);
  ASSERT_TRUE(attacker.target);
  EXPECT_NE(attacker.target.get(), &attacker);
}

class CatCopy : public CriticalHit {};

// Both components live on child objects and point back at their cat. Instantiate must redirect
// those references to the copy; otherwise a hit on the copy's weak spot would throw the cat it was
// copied from.
TEST_F(CatCopy, HasItsOwnWeakSpotAndGroundChecker) {
  Bonkling& bot = AddBot({0.f, 0.f, 0.f});
  Bonkling& copy = scene().Instantiate(bot);
  EXPECT_EQ(WeakSpotOf(copy).bonklingRef.get(), &copy);
  EXPECT_EQ(WeakSpotOf(bot).bonklingRef.get(), &bot);
  const auto checkerOf = [](Bonkling& cat) {
    return cat.transform().Find("GroundChecker")->gameObject().GetComponent<GroundChecker>();
  };
  EXPECT_EQ(checkerOf(copy)->bonklingRef.get(), &copy);
}

}  // namespace
}  // namespace cattest
