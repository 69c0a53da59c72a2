// What a match pays: the place's row of the reward table, experience in whole points at the
// payment, the doubled reward added at once and the normal one still paid when the player
// leaves, and the grand-prix prize on top.
#include <gtest/gtest.h>

#include <string>

#include "platform/services/player_prefs.h"
#include "profile/flying_rewards.h"
#include "platform/ui/text.h"
#include "support/road_home.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;
using testsupport::RoadHomeTest;

struct PaymentCase {
  const char* name;
  int coins;
  float experience;
  bool doubled;
  const char* coinsShown;
  const char* experienceShown;
  int coinsPaid;
  float experiencePaid;
};

const PaymentCase kPayments[] = {
    {"HalfPointsAreShownAndCutAtThePayment", 12, 12.5f, false, "+12", "+12.5", 12, 12.f},
    {"ADoubledHalfPointIsAddedAtOnceAndCutOnlyOnce", 12, 12.5f, true, "+24", "+25", 24, 24.5f},
    {"WholePoints", 120, 60.f, false, "+120", "+60", 120, 60.f},
    {"DoubledWholePoints", 120, 60.f, true, "+240", "+120", 240, 120.f},
    {"LessThanAPointPaysNoExperience", 3, 0.9f, false, "+3", "+0.9", 3, 0.f},
};

class Payment : public RoadHomeTest, public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(Payment, PaysThePlacesRowAndTheDoublingOnce) {
  const PaymentCase& c = GetParam();
  ASSERT_TRUE(StartMatch());
  GameManager& g = gm();
  g.matchRewardRank.at(0) = MatchReward(c.coins, c.experience);
  const int coinBefore = g.coin;
  const float expBefore = g.exp;
  ASSERT_TRUE(DecideAndShowResult(true));
  ASSERT_EQ(g.resultRank, 0);
  if (c.doubled) {
    ASSERT_EQ(Run("click /MatchCanvas/ResultPanel/DoubleRewardContainer/DoubleRewardButton"), "ok");
    ASSERT_TRUE(RunUntil([&] { return g.doubleRewardAdWatched; }, 2.0));
    // Added at once, without a count-up, and saved.
    EXPECT_EQ(g.coin, coinBefore + c.coins);
    EXPECT_FLOAT_EQ(g.exp, expBefore + c.experience);
    EXPECT_NE(engine::PlayerPrefs::GetString("player").find("|" + std::to_string(coinBefore + c.coins) + "|"),
              std::string::npos);
    // One doubling a match: the offer is gone.
    EXPECT_FALSE(g.doubleRewardContainer->activeInHierarchy());
  }
  EXPECT_EQ(g.coinGetText->text, c.coinsShown);
  EXPECT_EQ(g.expGetText->text, c.experienceShown);

  ASSERT_TRUE(LeaveThroughQuit());
  EXPECT_EQ(g.coin, coinBefore + c.coinsPaid);
  EXPECT_FLOAT_EQ(g.exp, expBefore + c.experiencePaid);
  EXPECT_EQ(g.finalCoinReward, 0);
  EXPECT_EQ(g.finalEXPReward, 0.f);
  EXPECT_FALSE(g.doubleRewardAdWatched) << "the clean-up clears it for the next match";
}

INSTANTIATE_TEST_SUITE_P(Rewards, Payment, ::testing::ValuesIn(kPayments), testsupport::CaseName());

TEST_F(RoadHomeTest, AResultScreenLeftUnpaidPaysNothingLater) {
  // A returning player: no first-match hint. Left without its clean-up, the first match's
  // cats drive on into the next set-up, so its timing must not move.
  ASSERT_EQ(Run("set /GameManager GameManager matchPlayed 1"), "ok");
  ASSERT_TRUE(StartMatch());
  ASSERT_TRUE(DecideAndShowResult(true));
  const int coinBefore = gm().coin;
  // The next match starts without the clean-up of this one (a script can do so).
  ASSERT_EQ(Run("call /GameManager GameManager OnStartButton"), "ok");
  ASSERT_TRUE(RunUntil([&] { return gm().matchStarted; }, 30.0));
  ASSERT_TRUE(DecideAndShowResult(true));
  ASSERT_TRUE(LeaveThroughQuit());
  EXPECT_EQ(gm().coin, coinBefore + gm().matchRewardRank.at(0).coinAmount);
}

TEST_F(RoadHomeTest, ACompletedGrandPrixPaysItsPrizeWithTheMatchReward) {
  ASSERT_TRUE(StartMatch());
  GameManager& g = gm();
  // The last map of the sequence: a first place completes the grand prix.
  g.mapProgress = static_cast<int>(g.mapSequence.size()) - 1;
  const int coinBefore = g.coin;
  const int completedBefore = g.grandPrixCompletedCount;
  ASSERT_TRUE(DecideAndShowResult(true));
  EXPECT_TRUE(g.grandPrixCompleted);
  EXPECT_EQ(g.mapProgress, 0);
  EXPECT_EQ(g.grandPrixCompletedCount, completedBefore + 1);

  ASSERT_EQ(Run("click /MatchCanvas/ResultPanel/QuitMatchButton"), "ok");
  ASSERT_TRUE(RunUntil([&] { return g.currentScene == "MAINMENU"; }, 5.0));
  // In the step that launches the match reward's icons: three for the reward, three for the
  // prize.
  EXPECT_FALSE(g.grandPrixCompleted);
  int flying = 0;
  for (const auto& icon : g.flyingRewardPool)
    if (icon && icon->gameObject().activeInHierarchy()) ++flying;
  EXPECT_EQ(flying, 9);
  RunFor(1.5);
  EXPECT_EQ(g.coin, coinBefore + g.matchRewardRank.at(0).coinAmount + g.grandPrixReward);
}

}  // namespace
