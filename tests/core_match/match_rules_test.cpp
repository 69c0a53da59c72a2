/*
 * Checks the rules a running match applies to its six cats, calling GameManager directly instead
 * of playing the match out. Cat 0 is the player and cats 1 to 5 are bots; each test first puts
 * cats out, off the map or on given points, then makes the call and reads the cats, the counter
 * and the log. The tests follow a match from choosing targets, through credit for eliminations, to
 * the final order. Eliminations must be made in the intended sequence, because the finishing order
 * is built from it.
 */
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core_match/released_match.h"
#include "platform/services/log.h"
#include "platform/ui/text.h"
#include "support/table_cases.h"

namespace {

using testsupport::CaseName;
using testsupport::PrintTo;  // table cases print as their names

using testsupport::ReleasedMatchTest;

// Turns a list of cats into their numbers, keeping the order, so that a whole ranking can be
// compared with one literal.
std::vector<int> Numbers(const std::vector<engine::Ref<Bonkling>>& cats) {
  std::vector<int> numbers;
  for (const auto& cat : cats) numbers.push_back(cat->playerNumber);
  return numbers;
}

struct RemainingCase {
  std::vector<int> eliminated;
  int remaining;
};

class Remaining : public ReleasedMatchTest, public ::testing::WithParamInterface<RemainingCase> {};

TEST_P(Remaining, CountsTheCatsNotEliminated) {
  for (int n : GetParam().eliminated) Eliminate(n);
  // Set on every cat, the eliminated ones too, so a count that looked at falling instead of
  // elimination would come out as 0.
  for (int n = 0; n <= 5; ++n) Cat(n).landingFailed = true;  // falling cats still count
  EXPECT_EQ(gm->GetRemainingInMatchBonklingCount(), GetParam().remaining);
}
INSTANTIATE_TEST_SUITE_P(Cases, Remaining,
                         ::testing::Values(RemainingCase{{}, 6}, RemainingCase{{0}, 5},
                                           RemainingCase{{1, 4}, 4},
                                           RemainingCase{{1, 2, 3, 4, 5}, 1},
                                           RemainingCase{{0, 1, 2, 3, 4, 5}, 0}));

struct TargetCase {
  const char* name;
  std::vector<int> eliminated;
  // These only get landingFailed and stay uneliminated, which counts differently for bots and for
  // the player.
  std::vector<int> offTheMap;
  int asking;
  std::set<int> candidates;  // empty: no target at all
};

class TargetChoice : public ReleasedMatchTest, public ::testing::WithParamInterface<TargetCase> {};

// The target is drawn at random, so one call proves little. With five equally likely candidates,
// 200 draws miss one of them with a chance of about 2 in 10^19, so comparing the sets shows both
// that each candidate can come up and that no other cat does.
TEST_P(TargetChoice, DrawsEveryCandidateAndNothingElse) {
  const TargetCase& c = GetParam();
  for (int n : c.eliminated) Eliminate(n);
  for (int n : c.offTheMap) Cat(n).landingFailed = true;
  std::set<int> drawn;
  for (int i = 0; i < 200; ++i) {
    Bonkling* target = gm->GetTargetForEnemyBonkling(Cat(c.asking));
    // Here every draw must give null; the set stays empty and still matches the empty candidates
    // below.
    if (c.candidates.empty()) {
      ASSERT_EQ(target, nullptr);
      continue;
    }
    ASSERT_NE(target, nullptr);
    drawn.insert(target->playerNumber);
  }
  EXPECT_EQ(drawn, c.candidates) << "every candidate drawn, nothing else";
}
// Falling rules out a bot but not the player. With bots 2 to 5 out and the player falling, bot 1
// still gets cat 0; null comes back only when no other cat is left in.
INSTANTIATE_TEST_SUITE_P(
    Cases, TargetChoice,
    ::testing::Values(TargetCase{"AllInPlay", {}, {}, 1, {0, 2, 3, 4, 5}},
                      TargetCase{"FallingBotsAreNoTarget", {}, {2, 3}, 1, {0, 4, 5}},
                      TargetCase{"TheFallingPlayerStillIs", {}, {0}, 4, {0, 1, 2, 3, 5}},
                      TargetCase{"EliminatedCatsAreNot", {0, 3}, {}, 2, {1, 4, 5}},
                      TargetCase{"LastTwoIncludingThePlayer", {2, 3, 4, 5}, {0}, 1, {0}},
                      TargetCase{"NobodyLeft", {0, 2, 3, 4, 5}, {}, 1, {}}),
    CaseName());

// Points are compared by address, so two points at the same place would still count as two.
TEST_F(ReleasedMatchTest, AnIdleBotWandersToASpawnPointOfTheMatch) {
  std::set<const engine::Transform*> points;
  for (const auto& point : gm->inMatchSpawnPoint) points.insert(point.get());
  std::set<const engine::Transform*> drawn;
  for (int i = 0; i < 200; ++i) {
    gm->GetRandomIdleTargetForEnemyBonkling(Cat(3));
    ASSERT_TRUE(Cat(3).idleTarget);
    drawn.insert(Cat(3).idleTarget.get());
  }
  EXPECT_EQ(drawn, points);

  // The bot still holds a point from the last draw. With the list empty that old target has to be
  // cleared, not kept, and the failure logged.
  gm->inMatchSpawnPoint.clear();
  engine::Log::Capture log;
  gm->GetRandomIdleTargetForEnemyBonkling(Cat(3));
  EXPECT_FALSE(Cat(3).idleTarget);
  EXPECT_TRUE(log.Contains(engine::LogLevel::kError, "No spawn point left"));
}

TEST_F(ReleasedMatchTest, ARefreshGivesEveryBotInPlayANewTarget) {
  Eliminate(2);
  Cat(4).agent->SetEnabled(false);  // being pushed or falling
  // Each bot is set to chase itself as a marker: a bot is never drawn as its own target, so a bot
  // that still points at itself was not refreshed.
  for (int n = 1; n <= 5; ++n) Cat(n).target = &Cat(n);
  gm->RefreshAllActiveInMatchEnemyTarget();
  for (int n : {1, 3, 5}) {
    ASSERT_TRUE(Cat(n).target) << n;
    EXPECT_NE(Cat(n).target.get(), &Cat(n)) << n;
    EXPECT_NE(Cat(n).target.get(), &Cat(2)) << n;
  }
  EXPECT_EQ(Cat(2).target.get(), &Cat(2)) << "an eliminated bot is left alone";
  EXPECT_EQ(Cat(4).target.get(), &Cat(4)) << "a bot without its agent is left alone";
  EXPECT_FALSE(Cat(0).target);
}

struct TieCase {
  const char* name;
  std::vector<int> eliminated;
  int playerPoint;
  int botPoint;  // every bot's
  bool botAgent;
  float bonusPerRefresh;
};

class TieBonus : public ReleasedMatchTest, public ::testing::WithParamInterface<TieCase> {};

// The bonus needs exactly two cats in, one of them the player, on equal points, with the bot's
// agent on. Refreshing twice shows that it adds up: a duel at 3 points each raises the power by 1
// per refresh, 2 in all.
TEST_P(TieBonus, OnlyADuelOnEqualPointsMakesThePlayerHitHarder) {
  const TieCase& c = GetParam();
  for (int n : c.eliminated) Eliminate(n);
  Cat(0).point = c.playerPoint;
  for (int n = 1; n <= 5; ++n) {
    Cat(n).point = c.botPoint;
    // Eliminated bots are passed over; only the agent of a bot still in is switched off, which is
    // how a pushed or falling bot looks to the refresh.
    if (!c.botAgent && !Cat(n).isEliminated) Cat(n).agent->SetEnabled(false);
  }
  const float before = Cat(0).collisionPower;
  gm->RefreshAllActiveInMatchEnemyTarget();
  gm->RefreshAllActiveInMatchEnemyTarget();
  EXPECT_FLOAT_EQ(Cat(0).collisionPower, before + 2.f * c.bonusPerRefresh);
}
// In the last case bots 4 and 5 are the two left on equal points, and the player, being out, gains
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TieBonus,
    ::testing::Values(TieCase{"DuelOnEqualPoints", {1, 2, 3, 4}, 3, 3, true, 1.f},
                      TieCase{"DuelAtZero", {2, 3, 4, 5}, 0, 0, true, 1.f},
                      TieCase{"DuelOnUnequalPoints", {1, 2, 3, 4}, 3, 2, true, 0.f},
                      TieCase{"ThreeLeft", {1, 2, 3}, 3, 3, true, 0.f},
                      TieCase{"TheOtherIsFalling", {1, 2, 3, 4}, 3, 3, false, 0.f},
                      TieCase{"ThePlayerIsOut", {0, 1, 2, 3}, 3, 3, true, 0.f}),
    CaseName());

struct CreditCase {
  int number;
  int points;
};

class Credit : public ReleasedMatchTest, public ::testing::WithParamInterface<CreditCase> {};

// Strength follows points, not kills. Cat 5 given 4 points ends with power 500 + 200 = 700, mass 1
// + 0.8 = 1.8 and speed 2.8 + 0.8 = 3.6. Numbers -1 and 6 belong to no cat, so every cat keeps its
// starting values.
TEST_P(Credit, GoesToTheCatWithThatNumberAndMakesItStronger) {
  const CreditCase& c = GetParam();
  const int eliminationsBefore = gm->totalElimCount;
  gm->GivePointToBonklingWithNumber(c.number, c.points);
  for (int n = 0; n <= 5; ++n) {
    const Bonkling& cat = Cat(n);
    const bool credited = n == c.number;
    EXPECT_EQ(cat.point, credited ? c.points : 0) << n;
    EXPECT_EQ(cat.kill, credited ? 1 : 0) << n;
    EXPECT_FLOAT_EQ(cat.collisionPower, 500.f + 50.f * static_cast<float>(cat.point)) << n;
    EXPECT_FLOAT_EQ(cat.rigidbodyRef->mass, 1.f + 0.2f * static_cast<float>(cat.point)) << n;
    EXPECT_FLOAT_EQ(cat.agent->speed, 2.8f + 0.2f * static_cast<float>(cat.point)) << n;
  }
  const bool player = c.number == 0;
  EXPECT_EQ(built.killCountText->text, player ? "1" : "0");
  // The saved total grows by one per elimination of the player's, however many points it brought;
  // a bot's leaves it alone.
  EXPECT_EQ(gm->totalElimCount, eliminationsBefore + (player ? 1 : 0));
}
INSTANTIATE_TEST_SUITE_P(Cases, Credit,
                         ::testing::Values(CreditCase{0, 1}, CreditCase{0, 5}, CreditCase{3, 1},
                                           CreditCase{5, 4}, CreditCase{-1, 3}, CreditCase{6, 2}));

// Points add up to 1 + 2 + 4 = 7, while the counter shows the three eliminations.
TEST_F(ReleasedMatchTest, ThePlayersEliminationsCountUpOnTheCounter) {
  gm->GivePointToBonklingWithNumber(0, 1);
  gm->GivePointToBonklingWithNumber(0, 2);
  gm->GivePointToBonklingWithNumber(0, 4);
  EXPECT_EQ(Cat(0).point, 7);
  EXPECT_EQ(Cat(0).kill, 3);
  EXPECT_EQ(built.killCountText->text, "3");
}

// The three counters stop independently: one at its limit must not hold the others back. With
// points already at the limit, kills and the total still go from 3 to 4.
TEST_F(ReleasedMatchTest, PointsEliminationsAndTheirTotalStopAtTheLargestInt) {
  constexpr int kMost = std::numeric_limits<int>::max();
  const struct {
    const char* name;
    int points, kills, total;  // before
    int give;
    int pointsAfter, killsAfter, totalAfter;
  } cases[] = {
      {"points", kMost - 1, 3, 3, 5, kMost, 4, 4},
      {"points already at the limit", kMost, 3, 3, kMost, kMost, 4, 4},
      {"eliminations", 7, kMost, 3, 1, 8, kMost, 4},
      {"total eliminations", 7, 3, kMost, 1, 8, 4, kMost},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Cat(0).point = c.points;
    Cat(0).kill = c.kills;
    gm->totalElimCount = c.total;
    gm->GivePointToBonklingWithNumber(0, c.give);
    EXPECT_EQ(Cat(0).point, c.pointsAfter);
    EXPECT_EQ(Cat(0).kill, c.killsAfter);
    EXPECT_EQ(gm->totalElimCount, c.totalAfter);
  }
}

TEST_F(ReleasedMatchTest, ThePlayersEliminationCountsTowardsCatsUnlockedByEliminations) {
  Bonkling& rosterCat = *built.catManager->allBonklingsDummy.at(2);
  rosterCat.unlockType = Bonkling::UNLOCKTYPE::ELIM;
  // One above the present total, so the very next elimination by the player reaches it and none
  // before does.
  rosterCat.maxProgress = gm->totalElimCount + 1;
  rosterCat.owned = 0;
  gm->GivePointToBonklingWithNumber(3, 1);
  EXPECT_EQ(rosterCat.owned, 0) << "a bot's elimination is not the player's";
  gm->GivePointToBonklingWithNumber(0, 1);
  EXPECT_EQ(rosterCat.currentProgress, gm->totalElimCount);
  EXPECT_EQ(rosterCat.owned, 1);
  EXPECT_TRUE(built.catManager->CheckForCatIdInAlert(rosterCat.id));
}

// -1 is the value for no hitter and 6 is past the last cat; both give null, which callers have to
// expect.
TEST_F(ReleasedMatchTest, TheLastHitterIsFoundByNumber) {
  EXPECT_EQ(gm->FindLastHitPlayerWithNumber(3), &Cat(3));
  EXPECT_EQ(gm->FindLastHitPlayerWithNumber(0), &Cat(0));
  EXPECT_EQ(gm->FindLastHitPlayerWithNumber(-1), nullptr);
  EXPECT_EQ(gm->FindLastHitPlayerWithNumber(6), nullptr);
  Cat(5).playerNumber = 3;  // two with one number: the last in the match's order
  EXPECT_EQ(gm->FindLastHitPlayerWithNumber(3), &Cat(5));
}

// Counts how often its object is switched on. Setting an already active object active again would
// not raise the count, so a rise proves the feed went off in between.
class EnableCounter final : public engine::Behaviour {
  ENGINE_COMPONENT(EnableCounter)

 public:
  int enables = 0;
  void OnEnable() override { ++enables; }
};

TEST_F(ReleasedMatchTest, EveryKillFeedMessageRestartsTheFeed) {
  engine::GameObject& feed = built.killFeedText->gameObject();
  EXPECT_FALSE(feed.activeSelf());
  gm->UpdateKillFeed("YOU BUMPED OFF Bot1");
  EXPECT_TRUE(feed.activeSelf());
  EXPECT_EQ(built.killFeedText->text, "YOU BUMPED OFF Bot1");

  // A behaviour on the feed sees it go off and on again for the next message.
  auto& counter = feed.AddComponent<EnableCounter>();
  // Read after the component is added, since joining an active object may itself count as an
  // enable.
  const int before = counter.enables;
  gm->UpdateKillFeed("YOU BUMPED OFF Bot2");
  EXPECT_EQ(counter.enables, before + 1);
  EXPECT_EQ(built.killFeedText->text, "YOU BUMPED OFF Bot2");
}

TEST_F(ReleasedMatchTest, TheDecisionIsTakenOnceAndASecondCallChangesNothing) {
  Eliminate(0);
  engine::Log::Capture log;
  gm->EndMatch(false);
  ASSERT_TRUE(gm->matchEnded);
  const std::vector<int> order = Numbers(gm->arrangedResultBonkling);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 0}));
  EXPECT_EQ(gm->resultRank, 5);

  // Putting out two cats that were ranked as survivors would change the order if it were worked
  // out again, and the opposite verdict in the next call would show if it were taken. Order, rank
  // and the single info line must all stay as they were.
  Eliminate(4);
  Eliminate(2);
  gm->EndMatch(true);
  gm->EndMatch(false);
  EXPECT_EQ(Numbers(gm->arrangedResultBonkling), order);
  EXPECT_EQ(gm->resultRank, 5);
  EXPECT_EQ(log.Count(engine::LogLevel::kInfo), 1u);
}

struct FinishCase {
  const char* name;
  std::vector<int> eliminationOrder;
  std::vector<int> finishingOrder;
  // Zero-based index of the player, cat 0, in finishingOrder.
  int resultRank;
};

class Scoreboard : public ReleasedMatchTest, public ::testing::WithParamInterface<FinishCase> {};

// Survivors keep the order of the match; the others follow, last out first. With 2, 4 and 0 put
// out in that order, 1, 3 and 5 lead, then come 0, 4 and 2, so the player's rank is 3.
TEST_P(Scoreboard, PutsSurvivorsFirstThenTheEliminatedInReverseOrder) {
  const FinishCase& c = GetParam();
  for (int n : c.eliminationOrder) Eliminate(n);
  gm->EndMatchArrangeScoreboard();
  EXPECT_EQ(Numbers(gm->arrangedResultBonkling), c.finishingOrder);
  EXPECT_EQ(gm->resultRank, c.resultRank);
  // Two cats sharing a death order would collapse into one entry here, and their places would be
  // undefined.
  std::set<int> eliminatedOrders;
  for (int n : c.eliminationOrder) eliminatedOrders.insert(Cat(n).deathOrder);
  EXPECT_EQ(eliminatedOrders.size(), c.eliminationOrder.size()) << "distinct death orders";
}
INSTANTIATE_TEST_SUITE_P(
    Cases, Scoreboard,
    ::testing::Values(FinishCase{"ThePlayerFallsFirst", {0}, {1, 2, 3, 4, 5, 0}, 5},
                      FinishCase{"ThePlayerIsLastIn", {3, 1, 5, 2, 4}, {0, 4, 2, 5, 1, 3}, 0},
                      FinishCase{"ThePlayerIsThirdOut", {2, 4, 0}, {1, 3, 5, 0, 4, 2}, 3},
                      FinishCase{"ThePlayerIsRunnerUp", {1, 2, 3, 4, 0}, {5, 0, 4, 3, 2, 1}, 1},
                      FinishCase{"NobodyOut", {}, {0, 1, 2, 3, 4, 5}, 0},
                      FinishCase{"TwoSurvivorsAfterThePlayer", {5, 1, 0}, {2, 3, 4, 0, 1, 5}, 3}),
    CaseName());

TEST_F(ReleasedMatchTest, ThePlayersPlaceIsFoundOnlyForThePlayersOwnCat) {
  // A bot that somehow carries the player's number does not take the player's place.
  Cat(0).isMainCharacter = false;
  engine::Log::Capture log;
  gm->EndMatchArrangeScoreboard();
  // 0 would mean first place, so a missing player has to give -1.
  EXPECT_EQ(gm->resultRank, -1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::kError, "not in the match's scoreboard"));
}

}  // namespace
