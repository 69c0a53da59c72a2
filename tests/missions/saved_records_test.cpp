// The saved record "dailymission" read back: a record that can stand brings today's mission
// back as it was; one that cannot (no expiry date, a mission the catalogue no longer holds, too
// few fields) draws a new mission as a missing record does, with a log line naming the key.
#include <gtest/gtest.h>

#include <string>

#include "missions/mission_fixture.h"
#include "platform/services/log.h"
#include "support/table_cases.h"

namespace {

using testsupport::MissionFixture;
using testsupport::PrintTo;

struct RecordCase {
  const char* name;
  const char* record;  // nullptr: no record at all
  // Kept: the mission, its progress and the prize's state. Drawn: the first start's mission.
  bool kept;
  const char* mission;
  int progress;
  int rewardCollected;
  const char* logged;  // a fragment of the log line, "" for none
};

class LoadingTheRecord : public MissionFixture, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(LoadingTheRecord, KeepsWhatCanStandAndDrawsAnewOtherwise) {
  const RecordCase& c = GetParam();
  if (c.record) SetRecord(c.record);
  engine::Log::Capture log;
  BuildAndInitialize(/*matchPlayed=*/0);

  EXPECT_EQ(TodayId(), c.mission);
  EXPECT_EQ(Today().currentProgress, c.progress);
  EXPECT_EQ(dm->rewardCollected, c.rewardCollected);
  if (c.kept) {
    EXPECT_EQ(Record(), c.record) << "loading writes nothing";
    EXPECT_TRUE(notifications().pending.empty()) << "no new reminder for a kept mission";
  } else {
    EXPECT_EQ(Record(), "0|2026-12-23 04:00:00|PLAY_3|0|3|");
    EXPECT_EQ(notifications().pending.size(), 1u);
  }
  if (*c.logged) {
    bool named = false;
    for (const engine::Log::Line& line : log.Lines())
      named = named || (line.text.find(c.logged) != std::string::npos &&
                        line.text.find("dailymission") != std::string::npos);
    EXPECT_TRUE(named) << "no log line naming the key with \"" << c.logged << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Records, LoadingTheRecord,
    ::testing::Values(
        RecordCase{"NoRecordDrawsTheFirstMission", nullptr, false, "PLAY_3", 0, 0, "dailymission"},
        RecordCase{"AnEmptyRecordIsAMissingOne", "", false, "PLAY_3", 0, 0, "dailymission"},
        RecordCase{"AValidRecordComesBack", "0|2026-12-23 04:00:00|WIN_2|1|2|", true, "WIN_2", 1, 0, ""},
        RecordCase{"APaidPrizeComesBack", "1|2026-12-23 04:00:00|WIN_2|2|2|", true, "WIN_2", 2, 1, ""},
        RecordCase{"TheOlderUsDateFormReads", "0|12/23/2026 4:00:00 AM|KILL_3|2|3|", true, "KILL_3", 2, 0, ""},
        RecordCase{"NumbersThatDoNotParseReadZero", "x|2026-12-23 04:00:00|WIN_2|y|2|", true, "WIN_2", 0, 0, ""},
        RecordCase{"ProgressBeyondTheTargetIsHeldAtIt", "0|2026-12-23 04:00:00|WIN_2|99|2|", true, "WIN_2", 2, 0, ""},
        RecordCase{"TheTargetOfTheCatalogueStands", "0|2026-12-23 04:00:00|WIN_2|1|50|", true, "WIN_2", 1, 0, ""},
        RecordCase{"AnExpiredRecordDrawsAnew", "0|2026-12-22 09:59:59|WIN_2|1|2|", false, "PLAY_3", 0, 0, ""},
        RecordCase{"AnExpiryThatIsNoDateDrawsAnew", "0|tomorrow|WIN_2|1|2|", false, "PLAY_3", 0, 0, "expiry"},
        RecordCase{"AnImpossibleDateDrawsAnew", "0|2026-02-30 04:00:00|WIN_2|1|2|", false, "PLAY_3", 0, 0, "expiry"},
        RecordCase{"AnUnknownMissionDrawsAnew", "0|2026-12-23 04:00:00|GONE_1|1|2|", false, "PLAY_3", 0, 0,
                   "catalogue"},
        RecordCase{"IdsAreCaseSensitive", "0|2026-12-23 04:00:00|win_2|1|2|", false, "PLAY_3", 0, 0,
                   "catalogue"},
        RecordCase{"TooFewFieldsDrawAnew", "0|2026-12-23 04:00:00|WIN_2|", false, "PLAY_3", 0, 0,
                   "fewer than four"},
        RecordCase{"EmptyPiecesAreDroppedBeforeCounting", "0||2026-12-23 04:00:00|WIN_2|1|", true, "WIN_2", 1, 0,
                   ""}),
    testsupport::CaseName());

TEST_F(MissionFixture, AMissingCatsUsedRecordLeavesTheListEmptyAndSaysSo) {
  engine::Log::Capture log;
  BuildAndInitialize();
  EXPECT_TRUE(dm->catUsedId.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::kInfo, "catused") ||
              log.Contains(engine::LogLevel::kError, "catused"));
}

}  // namespace
