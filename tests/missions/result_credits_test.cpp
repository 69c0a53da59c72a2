// The real game's result screen credits today's mission at its moments: eliminations as they
// are credited, a win or a loss while the header shows, the best match and the cat after the
// match count, a finished match with the last row.
#include <gtest/gtest.h>

#include <string>

#include "missions/daily_mission_manager.h"
#include "support/road_home.h"

namespace {

using testsupport::RoadHomeTest;

class ResultCredits : public RoadHomeTest {
 protected:
  DailyMissionManager& dm() { return *DailyMissionManager::instance; }
  void Force(const std::string& id, int progress) {
    DailyMission* mission = dm().GetDailyMissionWithId(id);
    ASSERT_NE(mission, nullptr) << id;
    dm().todayMissionIndex = static_cast<int>(mission - dm().allDailyMission.data());
    mission->currentProgress = progress;
  }
  int Progress() { return dm().GetTodayMission()->currentProgress; }
};

TEST_F(ResultCredits, AFinishedMatchCountsWhenTheLastRowShows) {
  ASSERT_TRUE(StartMatch());
  ASSERT_EQ(dm().GetTodayMission()->missionId, "PLAY_3") << "a first start's mission";
  gm().EndMatch(true);
  ASSERT_TRUE(RunUntil([&] { return gm().expGetBG->activeInHierarchy(); }, 10.0));
  EXPECT_EQ(Progress(), 0) << "not before the last row";
  ASSERT_TRUE(RunUntil([&] { return gm().resultEndContainer->activeInHierarchy(); }, 1.0));
  EXPECT_EQ(Progress(), 1);
}

TEST_F(ResultCredits, EliminationsByThePlayersCatCountAsTheyAreCredited) {
  ASSERT_TRUE(StartMatch());
  Force("KILL_10", 0);
  gm().GivePointToBonklingWithNumber(0, 1);
  gm().GivePointToBonklingWithNumber(2, 1);  // a bot's elimination is not the player's
  EXPECT_EQ(Progress(), 1);
}

TEST_F(ResultCredits, AWinRaisesTheRowAndADefeatBreaksIt) {
  ASSERT_TRUE(StartMatch());
  Force("ROW_2", 1);
  ASSERT_TRUE(DecideAndShowResult(true));
  EXPECT_EQ(Progress(), 2);
  ASSERT_TRUE(LeaveThroughQuit());

  Force("ROW_2", 1);
  ASSERT_TRUE(StartMatch());
  EliminatePlayerFirst(2);
  ASSERT_TRUE(DecideAndShowResult(false));
  EXPECT_EQ(Progress(), 0);
}

TEST_F(ResultCredits, TheBestMatchTakesThePlayersEliminationsOfThatMatch) {
  ASSERT_TRUE(StartMatch());
  Force("BEST_3", 1);
  gm().mainCharacterBonklingRef->kill = 2;
  ASSERT_TRUE(DecideAndShowResult(true));
  EXPECT_EQ(Progress(), 2);
}

TEST_F(ResultCredits, TheCatPlayedWithCountsOnceForDifferentCats) {
  ASSERT_TRUE(StartMatch());
  Force("CATS_2", 0);
  ASSERT_TRUE(DecideAndShowResult(true));
  EXPECT_EQ(Progress(), 1);
  EXPECT_EQ(dm().catUsedId, std::vector<std::string>{gm().mainCharacterBonklingRef->id});
}

}  // namespace
