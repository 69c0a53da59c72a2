// A player's road through the game from a fresh data directory: start-up, a whole match with
// real physics to its decision, the result screen, the quit button, the icons flying home,
// the counters counting up, and the record on disk; then more matches, and a restart that
// shows the same counters.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "journey/player_record_fields.h"
#include "platform/services/player_prefs.h"
#include "platform/ui/text.h"
#include "profile/flying_rewards.h"
#include "support/road_home.h"

namespace {

using journey::ReadRecord;
using journey::RecordFields;
using testsupport::RoadHomeTest;

class Journey : public RoadHomeTest {
 protected:
  void SetUp() override { UseDataDirectory(); }

  RecordFields Record() {
    const std::optional<RecordFields> record = ReadRecord(engine::PlayerPrefs::GetString("player"));
    EXPECT_TRUE(record) << engine::PlayerPrefs::GetString("player");
    return record.value_or(RecordFields{});
  }

  struct Paid {
    int coins = 0;
    int experience = 0;
  };

  // One match played out by the game itself (the player's cat drives on until it is out or
  // the last one in), its result screen watched and left; what the place's row paid.
  Paid PlayOneMatch() {
    EXPECT_TRUE(StartMatch());
    EXPECT_TRUE(RunUntil([&] { return gm().matchEnded; }, 240.0)) << "no decision";
    GameManager& g = gm();

    // The rows in the timeline's order, a quarter of a second apart.
    std::map<std::string, double> shown;
    const auto look = [&](const char* row, const engine::Ref<engine::GameObject>& part) {
      if (part->activeInHierarchy() && !shown.count(row)) shown[row] = Now();
    };
    EXPECT_TRUE(RunUntil(
        [&] {
          look("place", g.rankingBG);
          look("eliminations", g.totalKilledBG);
          look("rewards", g.expGetBG);
          look("end", g.resultEndContainer);
          return shown.size() == 4;
        },
        10.0));
    EXPECT_NEAR(shown["eliminations"] - shown["place"], 0.25, 1.0 / 60.0);
    EXPECT_NEAR(shown["rewards"] - shown["eliminations"], 0.25, 1.0 / 60.0);
    EXPECT_NEAR(shown["end"] - shown["rewards"], 0.25, 1.0 / 60.0);

    const MatchReward row = g.matchRewardRank.at(static_cast<std::size_t>(g.resultRank));
    const int coinBefore = g.coin;
    EXPECT_EQ(Run("click /MatchCanvas/ResultPanel/QuitMatchButton"), "ok");

    // The icons fly, then the counter counts up from the old balance to the new one.
    bool iconsFlew = false;
    bool countedBetween = false;
    EXPECT_TRUE(RunUntil(
        [&] {
          for (const auto& icon : g.flyingRewardPool)
            if (icon && icon->gameObject().activeInHierarchy()) iconsFlew = true;
          const int onCounter = std::stoi(g.coinAmountText->text);
          if (onCounter > coinBefore && onCounter < coinBefore + row.coinAmount)
            countedBetween = true;
          return g.coin == coinBefore + row.coinAmount;
        },
        5.0));
    EXPECT_TRUE(iconsFlew);
    EXPECT_TRUE(countedBetween) << "the coins were added without a count-up";
    RunFor(0.5);
    EXPECT_EQ(g.coinAmountText->text, std::to_string(g.coin));
    EXPECT_TRUE(g.currentScene == "MAINMENU" || g.currentScene == "LEVEL") << g.currentScene;
    if (g.currentScene == "LEVEL") {
      EXPECT_EQ(Run("click /LevelUpPanel/CloseButton"), "ok");
    }
    RunFor(0.5);
    return {row.coinAmount, static_cast<int>(std::trunc(row.expAmount))};
  }
};

TEST_F(Journey, MatchAfterMatchTheRecordGrowsAndARestartShowsTheSameCounters) {
  const Paid first = PlayOneMatch();
  RecordFields record = Record();
  EXPECT_EQ(record.matchPlayed, 1);
  EXPECT_EQ(record.coin, first.coins);
  EXPECT_FLOAT_EQ(record.exp, static_cast<float>(first.experience));
  EXPECT_EQ(record.totalDaysPlayed, 1);

  const Paid second = PlayOneMatch();
  const Paid third = PlayOneMatch();
  record = Record();
  EXPECT_EQ(record.matchPlayed, 3);
  EXPECT_EQ(record.coin, first.coins + second.coins + third.coins);
  EXPECT_FLOAT_EQ(record.exp, static_cast<float>(first.experience + second.experience +
                                                  third.experience));
  EXPECT_EQ(record.totalDaysPlayed, 1);
  const std::string coins = gm().coinAmountText->text;
  const std::string experience = gm().expAmountText->text;
  const std::string rank = gm().rankNameText->text;

  ASSERT_EQ(Run("restart"), "ok");
  ASSERT_TRUE(RunUntil([&] { return GameManager::instance && gm().gameLoaded; }, 10.0));
  EXPECT_EQ(gm().coinAmountText->text, coins);
  EXPECT_EQ(gm().expAmountText->text, experience);
  EXPECT_EQ(gm().rankNameText->text, rank);
  EXPECT_EQ(gm().matchPlayed, 3);
}

TEST_F(Journey, ARankUpAfterTheRewardOpensTheLevelUpScreenAndClosesBackToTheMenu) {
  ASSERT_TRUE(StartMatch());
  GameManager& g = gm();
  ASSERT_GE(g.rankDb.size(), 2u);
  // Just short of the next rank; any place's reward carries the player over.
  g.exp = static_cast<float>(g.rankDb[1].expReq) - 1.f;
  ASSERT_TRUE(DecideAndShowResult(true));
  ASSERT_EQ(Run("click /MatchCanvas/ResultPanel/QuitMatchButton"), "ok");
  ASSERT_TRUE(RunUntil([&] { return g.currentScene == "LEVEL"; }, 5.0));
  EXPECT_EQ(g.currentLevel, 1);
  EXPECT_TRUE(g.levelUpSequenceUIPanel->activeInHierarchy());
  EXPECT_EQ(g.levelUpSequenceCurrentLevelName->text, g.rankDb[1].name);
  EXPECT_FALSE(g.genericBlockerPanel->activeInHierarchy());

  ASSERT_EQ(Run("click /LevelUpPanel/CloseButton"), "ok");
  ASSERT_TRUE(RunUntil([&] { return g.currentScene == "MAINMENU"; }, 2.0));
  EXPECT_FALSE(g.levelUpSequenceUIPanel->activeInHierarchy());
  EXPECT_EQ(Run("click /MainMenuCanvas/StartButton"), "ok") << "the menu takes the next match";
}

}  // namespace
