// Drawing today's mission and its expiry at the day's check time: the first start's mission,
// the countdown, the replacement on the frame after the expiry, the reminder at each expiry,
// and a clock set back by the player.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "missions/mission_fixture.h"
#include "platform/services/log.h"
#include "platform/ui/text.h"
#include "support/table_cases.h"

namespace {

using engine::DateTime;
using testsupport::MissionFixture;
using testsupport::PrintTo;

struct DrawCase {
  const char* name;
  DateTime now;
  DateTime expiry;
};

class FirstDraw : public MissionFixture, public ::testing::WithParamInterface<DrawCase> {};

// With no match played the draw is fixed at index 4, PLAY_3, so a first start needs no random
// seed. The test then follows the expiry into the manager's fields, the saved record and the
// reminder, which must all agree.
TEST_P(FirstDraw, IsTheFifthEntryAndExpiresAtTheNextCheckTime) {
  const DrawCase& c = GetParam();
  // The clock is set before the start-up, because the draw works out its expiry from the current
  // time.
  engine::Clock::Set(c.now);
  BuildAndInitialize(/*matchPlayed=*/0);
  EXPECT_EQ(dm->todayMissionIndex, 4);
  EXPECT_EQ(TodayId(), "PLAY_3");
  EXPECT_EQ(Today().currentProgress, 0);
  EXPECT_EQ(dm->rewardCollected, 0);
  EXPECT_EQ(dm->expireTime, c.expiry);
  EXPECT_EQ(dm->expireTimeString, engine::text::FormatDateTime(c.expiry));
  EXPECT_EQ(Record(), "0|" + engine::text::FormatDateTime(c.expiry) + "|PLAY_3|0|3|");

  // Stops the test if there is no reminder, since the next line takes the first one.
  ASSERT_EQ(notifications().pending.size(), 1u);
  const engine::ScheduledNotification& reminder = notifications().pending[0];
  EXPECT_EQ(reminder.id, 5);
  EXPECT_EQ(reminder.title, "New event is on.");
  EXPECT_EQ(reminder.text, "Beat it for a prize!");
  EXPECT_EQ(reminder.badgeNumber, -1);
  EXPECT_EQ(reminder.at, std::optional<DateTime>(c.expiry));
}

// The row at exactly 04:00:00 fixes the boundary: the expiry is the next check time strictly after
// now, so a mission drawn at the check time lasts a full day instead of expiring at once. The last
// two rows carry the date over the end of a year and past 29 February.
INSTANTIATE_TEST_SUITE_P(
    CheckTime, FirstDraw,
    ::testing::Values(DrawCase{"BeforeTheCheckTimeExpiresToday", DateTime(2026, 12, 22, 3, 0, 0),
                               DateTime(2026, 12, 22, 4, 0, 0)},
                      DrawCase{"AfterTheCheckTimeExpiresTomorrow", DateTime(2026, 12, 22, 10, 0, 0),
                               DateTime(2026, 12, 23, 4, 0, 0)},
                      DrawCase{"AtTheCheckTimeItselfExpiresTomorrow", DateTime(2026, 12, 22, 4, 0, 0),
                               DateTime(2026, 12, 23, 4, 0, 0)},
                      DrawCase{"OnNewYearsEveExpiresInTheNewYear", DateTime(2026, 12, 31, 23, 59, 59),
                               DateTime(2027, 1, 1, 4, 0, 0)},
                      DrawCase{"OnALeapDayExpiresOnTheFirstOfMarch", DateTime(2028, 2, 29, 12, 0, 0),
                               DateTime(2028, 3, 1, 4, 0, 0)}),
    testsupport::CaseName());

// Covering the whole catalogue needs enough draws: with ten equally likely entries, the chance
// that a given one is missed 200 times is 0.9 to the power 200, below one in a billion. The final
// count also relies on every entry having its own id.
TEST_F(MissionFixture, APlayerWhoHasPlayedDrawsFromTheWholeCatalogue) {
  BuildAndInitialize(/*matchPlayed=*/3);
  std::set<std::string> drawn;
  for (int i = 0; i < 200; ++i) {
    dm->SetTodayMission();
    ASSERT_GE(dm->todayMissionIndex, 0);
    ASSERT_LT(dm->todayMissionIndex, static_cast<int>(dm->allDailyMission.size()));
    EXPECT_EQ(Today().currentProgress, 0);
    drawn.insert(TodayId());
  }
  EXPECT_EQ(drawn.size(), dm->allDailyMission.size()) << "every entry can be drawn";
}

TEST_F(MissionFixture, ANewDrawStartsFromNothing) {
  BuildAndInitialize();
  Force("PLAY_3", 3);
  dm->rewardCollected = 1;
  // Filled directly instead of through UpdateCatUsed, so KIT_0 is never written to the cat record.
  dm->catUsedId = {"KIT_0"};
  dm->SetTodayMission();
  EXPECT_EQ(Today().currentProgress, 0);
  EXPECT_EQ(dm->rewardCollected, 0);
  EXPECT_TRUE(dm->catUsedId.empty());
  EXPECT_EQ(CatRecord(), "") << "the list is emptied in memory only";
}

TEST_F(MissionFixture, TheCountdownShowsHoursAndMinutesOnThePanelAndTheDailyButton) {
  engine::Clock::Set(DateTime(2026, 12, 22, 22, 52, 30));
  BuildAndInitialize();  // expires 2026-12-23 04:00:00, 5 h 7 min 30 s from now
  // The texts are read after one frame has run. The 30 seconds left over are dropped, not rounded
  // up.
  runner().Step();
  EXPECT_EQ(dm->mainMenuTimerText->text, "5h : 7m");
  EXPECT_EQ(dm->dailyMissionTimerText->text, "5h : 7m");
}

// Whole hours are taken out first, then whole minutes. For 18479 seconds that is 5 hours with 479
// left, then 7 minutes with 59 dropped, so the last minute before an expiry already reads 0h : 0m.
TEST(CountdownText, HoursAndMinutesWithoutLeadingZeros) {
  EXPECT_EQ(DailyMissionManager::FormatCountdown(5 * 3600 + 7 * 60 + 59), "5h : 7m");
  EXPECT_EQ(DailyMissionManager::FormatCountdown(59), "0h : 0m");
  EXPECT_EQ(DailyMissionManager::FormatCountdown(23 * 3600 + 59 * 60 + 59), "23h : 59m");
  EXPECT_EQ(DailyMissionManager::FormatCountdown(10 * 3600), "10h : 0m");
}

TEST_F(MissionFixture, TheMissionIsReplacedOnTheFirstFrameAtItsExpiry) {
  BuildAndInitialize(/*matchPlayed=*/1);
  const std::string before = Record();
  // Kept by value, because the replacement changes the manager's own expiry.
  const DateTime expiry = dm->expireTime;
  DailyMission* today = dm->GetTodayMission();
  // Set in memory only, to give the replacement something to clear.
  today->currentProgress = 1;

  engine::Clock::Set(expiry.AddSeconds(-1));
  runner().Step();
  EXPECT_EQ(dm->GetTodayMission(), today) << "one second before, the mission stands";
  EXPECT_EQ(today->currentProgress, 1);

  engine::Clock::Set(expiry);
  runner().Step();
  // The clock stands exactly on the check time, so the new expiry is one day later, not the same
  // moment.
  EXPECT_EQ(dm->expireTime, expiry.AddDays(1));
  EXPECT_EQ(Today().currentProgress, 0);
  EXPECT_NE(Record(), before);
  ASSERT_EQ(notifications().pending.size(), 1u) << "one reminder, moved to the new expiry";
  EXPECT_EQ(notifications().pending[0].at, std::optional<DateTime>(expiry.AddDays(1)));
}

// The record expires at the very second the test's clock shows. Loading still accepts it, while
// the check made on each frame counts an equal time as expired, so the mission lives until the
// first step.
TEST_F(MissionFixture, ARecordExpiringNowStaysAtLoadAndIsReplacedOnTheNextFrame) {
  SetRecord("0|2026-12-22 10:00:00|WIN_2|1|2|");
  BuildAndInitialize(/*matchPlayed=*/1);
  EXPECT_EQ(TodayId(), "WIN_2");
  EXPECT_EQ(Today().currentProgress, 1);
  EXPECT_EQ(Record(), "0|2026-12-22 10:00:00|WIN_2|1|2|") << "loading writes nothing";

  runner().Step();
  EXPECT_EQ(dm->expireTime, DateTime(2026, 12, 23, 4, 0, 0));
  EXPECT_EQ(Today().currentProgress, 0);
}

TEST_F(MissionFixture, AnUnopenedPrizeIsLostAtTheExpiry) {
  BuildAndInitialize(/*matchPlayed=*/1);
  DailyMission* today = dm->GetTodayMission();
  // Progress at the target makes the mission complete with its prize still uncollected. The draw
  // at the expiry starts again at 0, and the completed state goes with it.
  today->currentProgress = today->maxProgress;
  engine::Clock::Set(dm->expireTime);
  runner().Step();
  EXPECT_FALSE(dm->GetIsTodayMissionCompleted());
  EXPECT_EQ(dm->rewardCollected, 0);
}

// Setting the clock back lengthens the wait from 18 to 23 hours. That is still within one day, so
// neither the mission nor its expiry may change.
TEST_F(MissionFixture, AClockSetBackALittleKeepsTheMission) {
  BuildAndInitialize(/*matchPlayed=*/1);
  DailyMission* today = dm->GetTodayMission();
  today->currentProgress = 1;
  const DateTime expiry = dm->expireTime;  // 18 h ahead
  engine::Clock::Set(DateTime(2026, 12, 22, 5, 0, 0));  // 23 h ahead of the expiry
  runner().Step();
  EXPECT_EQ(dm->GetTodayMission(), today);
  EXPECT_EQ(today->currentProgress, 1);
  EXPECT_EQ(dm->expireTime, expiry);
}

// Three days back, the old expiry of 23 December 04:00 lies 90 hours ahead, more than a mission
// can last. A new one is drawn for the clock as it now stands and expires 18 hours later.
TEST_F(MissionFixture, AClockSetBackPastTheDrawNeverMakesTheMissionLastLongerThanADay) {
  BuildAndInitialize(/*matchPlayed=*/1);
  dm->GetTodayMission()->currentProgress = 1;
  engine::Clock::Set(DateTime(2026, 12, 19, 10, 0, 0));  // three days back
  runner().Step();
  EXPECT_EQ(dm->expireTime, DateTime(2026, 12, 20, 4, 0, 0));
  EXPECT_EQ(Today().currentProgress, 0);
  EXPECT_LE(dm->expireTime.SecondsSince(engine::Clock::Now()), DateTime::kSecondsPerDay);
}

// The stored expiry is 66 hours ahead of the test's clock, over the one-day limit. No frame is
// stepped here, so the record has to be turned down while loading.
TEST_F(MissionFixture, ARecordFromAClockLaterThanNowByMoreThanADayIsDrawnAnew) {
  SetRecord("1|2026-12-25 04:00:00|WIN_2|1|2|");
  // Opened before the start-up, since the message about the clock is logged during it.
  engine::Log::Capture log;
  BuildAndInitialize(/*matchPlayed=*/1);
  EXPECT_EQ(dm->expireTime, DateTime(2026, 12, 23, 4, 0, 0));
  EXPECT_EQ(dm->rewardCollected, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::kInfo, "clock"));
}

}  // namespace
