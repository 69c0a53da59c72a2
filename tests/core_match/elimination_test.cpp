// A cat that reaches the elimination zone, through its own collision reaction, and what the
// match rules make of it.
#include <limits>
#include <string>

#include "core_match/released_match.h"
#include "platform/ui/text.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;  // table cases print as their names
using testsupport::ReleasedMatchTest;

// The zone is never met through physics here: Touch hands a cat the collision directly, so a test
// picks exactly which cat goes out and when, whatever its position.
class Elimination : public ReleasedMatchTest {
 protected:
  void SetUp() override {
    ReleasedMatchTest::SetUp();
    engine::GameObject& zoneObject = scene().CreateGameObject("Zone");
    // Apart from its name, the tag is all that marks this box as the elimination zone; without it
    // the collision would be with a plain collider.
    zoneObject.tag = "Eliminate";
    zone = &zoneObject.AddComponent<engine::BoxCollider>();
  }
  // The zone's collision as the cat receives it.
  void Touch(int number) {
    engine::Collision collision;
    collision.collider = zone;
    collision.gameObject = &zone->gameObject();
    Cat(number).OnCollisionEnter(collision);
  }
  // Writes the hit straight into the victim's record. The timer counts up from the hit, so 2.9 is
  // a hit about to be forgotten and 0 one made in this very step.
  void HitBy(int victim, int hitter, float secondsAgo) {
    Cat(victim).lastHitByPlayer = hitter;
    Cat(victim).lastHitTimer = secondsAgo;
  }

  engine::BoxCollider* zone = nullptr;
};

struct EliminationCreditCase {
  const char* name;
  int hitter;
  float secondsAgo;
  int victimPoints;
  // Not always the hitter: a hit with a timer of 0 names cat 1 and still credits nobody.
  int creditedCat;  // -1: nobody
};

class EliminationCredit : public Elimination, public ::testing::WithParamInterface<EliminationCreditCase> {};

// Only the victim starts with points, so the credited cat's total is exactly the award. A victim
// with 4 points hit by cat 2 gives that cat 4 + 1 = 5 points, but a single kill.
TEST_P(EliminationCredit, GoesToTheLastHitterWithTheVictimsPointsPlusOne) {
  const EliminationCreditCase& c = GetParam();
  Cat(4).point = c.victimPoints;
  HitBy(4, c.hitter, c.secondsAgo);
  Touch(4);

  EXPECT_TRUE(Cat(4).isEliminated);
  EXPECT_EQ(Cat(4).deathOrder, 0) << "the first cat out";
  EXPECT_EQ(gm->GetRemainingInMatchBonklingCount(), 5);
  for (int n = 0; n <= 5; ++n) {
    if (n == 4) continue;
    const bool credited = n == c.creditedCat;
    EXPECT_EQ(Cat(n).point, credited ? c.victimPoints + 1 : 0) << "cat " << n;
    EXPECT_EQ(Cat(n).kill, credited ? 1 : 0) << "cat " << n;
  }
  // Only the player's own eliminations show on the counter and in the feed.
  const bool byPlayer = c.creditedCat == 0;
  EXPECT_EQ(built.killCountText->text, byPlayer ? "1" : "0");
  EXPECT_EQ(built.killFeedText->gameObject().activeSelf(), byPlayer);
  if (byPlayer) {
    EXPECT_NE(built.killFeedText->text.find(Cat(4).playerName), std::string::npos);
    EXPECT_NE(built.killFeedText->text.find("+" + std::to_string(c.victimPoints + 1)),
              std::string::npos);
  }
  // Five cats are left and the player is among them, so neither ending applies yet.
  EXPECT_FALSE(gm->matchEnded);
}
INSTANTIATE_TEST_SUITE_P(Cases, EliminationCredit,
                         ::testing::Values(EliminationCreditCase{"ByABot", 3, 1.2f, 0, 3},
                                           EliminationCreditCase{"SnowballsWithPoints", 2, 2.9f, 4, 2},
                                           EliminationCreditCase{"ByThePlayer", 0, 0.5f, 2, 0},
                                           EliminationCreditCase{"NobodyHitIt", -1, 3.f, 3, -1},
                                           EliminationCreditCase{"BumpedInThisVeryStep", 1, 0.f, 1, -1}),
                         testsupport::CaseName());

// One more than the largest int would overflow, so the award stops there, and the feed has to show
// the same capped number.
TEST_F(Elimination, AVictimWithTheMostPointsACounterHoldsGivesThatManyAndNoMore) {
  Cat(4).point = std::numeric_limits<int>::max();
  HitBy(4, 0, 0.5f);
  Touch(4);
  EXPECT_EQ(Cat(0).point, std::numeric_limits<int>::max());
  EXPECT_NE(built.killFeedText->text.find("+" + std::to_string(std::numeric_limits<int>::max())),
            std::string::npos)
      << built.killFeedText->text;
}

// 2.9 s and then 0.2 s more put the two checks on either side of the three-second limit. The fall
// that follows finds no hitter, so nobody gains a point.
TEST_F(Elimination, AHitIsForgottenThreeSecondsLater) {
  HitBy(2, 5, 0.f);
  runner().RunFor(2.9);
  EXPECT_EQ(Cat(2).lastHitByPlayer, 5);
  runner().RunFor(0.2);
  EXPECT_EQ(Cat(2).lastHitByPlayer, -1);
  Touch(2);
  for (int n = 0; n <= 5; ++n) EXPECT_EQ(Cat(n).point, 0) << "cat " << n;
}

// Bots 2 to 5 are still in and take places 0 to 3, the player gets 4 and cat 1, out earlier, gets
// 5. Cat 5 is still paid for the hit that ends the match.
TEST_F(Elimination, ThePlayersOwnFallDecidesTheMatchAtOnce) {
  HitBy(1, 3, 1.f);
  Touch(1);
  HitBy(0, 5, 1.f);
  Touch(0);
  ASSERT_TRUE(gm->matchEnded);
  EXPECT_EQ(gm->resultRank, 4) << "only the first cat out finishes behind the player";
  EXPECT_EQ(gm->arrangedResultBonkling.back().get(), &Cat(1));
  EXPECT_EQ(Cat(5).point, 1);
  EXPECT_EQ(built.killCountText->text, "0");

  // A second touch of the zone, or the last bots going out afterwards, decide nothing more.
  Touch(0);
  Touch(2);
  Touch(3);
  runner().RunFor(2.0);
  EXPECT_EQ(gm->resultRank, 4);
  EXPECT_EQ(gm->arrangedResultBonkling.at(4).get(), &Cat(0));
}

TEST_F(Elimination, TheLastBotOutWinsTheMatchForThePlayerWithinASecond) {
  for (int n = 1; n <= 5; ++n) {
    HitBy(n, 0, 1.f);
    Touch(n);
  }
  EXPECT_EQ(Cat(0).kill, 5);
  EXPECT_EQ(Cat(0).point, 5) << "bots without points are worth one each";
  EXPECT_EQ(built.killCountText->text, "5");
  // The last touch need not decide the match by itself; the running match gets up to a second to
  // notice that one cat is left.
  ASSERT_TRUE(runner().RunUntil([&] { return gm->matchEnded; }, 1.0));
  EXPECT_EQ(gm->resultRank, 0);
}

TEST_F(Elimination, EveryEliminationLeavesASplashWhereTheCatFell) {
  Cat(3).transform().SetPosition({1.f, -6.f, 2.f});
  Touch(3);
  // The first splash of a match takes entry 0 of the pool, so that is the one to look at.
  ASSERT_FALSE(gm->splashGOPool.empty());
  EXPECT_TRUE(gm->splashGOPool[0]->activeSelf());
  EXPECT_LT(
      glm::distance(gm->splashGOPool[0]->transform().position(), engine::Vector3(1.f, -6.f, 2.f)),
      1e-5f);
}

}  // namespace
