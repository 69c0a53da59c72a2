// How the match side's moments count towards today's mission, kind by kind: each rule counts
// only for its own kind, progress never passes the target, and every change is saved at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "missions/mission_fixture.h"
#include "support/table_cases.h"

namespace {

using testsupport::MissionFixture;
using testsupport::PrintTo;

// One moment of a match as the match side reports it.
struct Moment {
  // Report turns each kind into one call on the mission manager.
  enum Kind { kElimination, kWin, kLoss, kMatchEnd, kFinished } kind;
  int kills = 0;           // kMatchEnd: the player's eliminations in the match
  const char* cat = "";    // kMatchEnd: the cat played with
};

Moment Elimination() { return {Moment::kElimination}; }
Moment Win() { return {Moment::kWin}; }
Moment Loss() { return {Moment::kLoss}; }
Moment MatchEnd(int kills, const char* cat = "KIT_0") { return {Moment::kMatchEnd, kills, cat}; }
Moment Finished() { return {Moment::kFinished}; }

// A whole match: its eliminations, its outcome, then the end-of-match credit and the last row.
std::vector<Moment> Match(bool win, int kills, const char* cat = "KIT_0") {
  // Kills are reported twice: one moment each as they happen, then as a total in MatchEnd.
  // Match(true, 2) gives five moments: two eliminations, the win, the match end and the finish. A
  // rule that added up both reports would count every kill double.
  std::vector<Moment> moments(static_cast<std::size_t>(kills), Elimination());
  moments.push_back(win ? Win() : Loss());
  moments.push_back(MatchEnd(kills, cat));
  moments.push_back(Finished());
  return moments;
}

// The matches of one case run in turn on the same mission, so progress carries over, and each
// expected value is the running progress rather than the gain of that match.
struct CountingCase {
  const char* name;
  const char* mission;
  int startProgress;
  std::vector<std::vector<Moment>> matches;
  std::vector<int> progressAfterEach;  // one per entry of `matches`
};

class CountingRules : public MissionFixture, public ::testing::WithParamInterface<CountingCase> {
 protected:
  // The switch has no default, so a new kind without a case here would be dropped silently and its
  // moments would never reach the manager.
  void Report(const Moment& m) {
    switch (m.kind) {
      case Moment::kElimination: dm->CountElimination(); break;
      case Moment::kWin: dm->CountMatchOutcome(true); break;
      case Moment::kLoss: dm->CountMatchOutcome(false); break;
      case Moment::kMatchEnd: dm->CountMatchEnd(m.kills, m.cat); break;
      case Moment::kFinished: dm->CountFinishedMatch(); break;
    }
  }
};

TEST_P(CountingRules, ProgressAfterEachMatch) {
  const CountingCase& c = GetParam();
  BuildAndInitialize();
  // Comes after the start-up, which has put a mission of its own in place, so the case does not
  // depend on that draw.
  Force(c.mission, c.startProgress);
  // Keeps the loop from reading past the shorter list when a case is filled in unevenly.
  ASSERT_EQ(c.matches.size(), c.progressAfterEach.size());
  for (std::size_t i = 0; i < c.matches.size(); ++i) {
    for (const Moment& m : c.matches[i]) Report(m);
    EXPECT_EQ(Today().currentProgress, c.progressAfterEach[i]) << "after match " << i + 1;
    EXPECT_LE(Today().currentProgress, Today().maxProgress);
  }
}

// The cases pair ordinary counting with what happens at the target. KILL_3 at 1 with four kills
// ends at 3, not 5. BEST_5 at 2 sees matches of 3, 1 and 6 kills and goes to 3, stays at 3, then
// stops at 5. ROW_3 falls from 2 to 0 on a loss, but a complete row of 3 survives one. CATS_2
// counts KIT_0 once over two matches and reaches 2 with TAB_1.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, CountingRules,
    ::testing::Values(
        CountingCase{"EliminationsAddUpOverMatches", "KILL_3", 0,
                     {Match(false, 1), Match(true, 1)}, {1, 2}},
        CountingCase{"EliminationsStopAtTheTarget", "KILL_3", 1, {Match(true, 4)}, {3}},
        CountingCase{"EveryFinishedMatchCountsWonOrLost", "PLAY_3", 0,
                     {Match(true, 0), Match(false, 2)}, {1, 2}},
        CountingCase{"ACompleteThreeMatchMissionStaysAtThreeOfThree", "PLAY_3", 2,
                     {Match(true, 0), Match(false, 0), Match(true, 3)}, {3, 3, 3}},
        CountingCase{"OnlyWinsCountForWins", "WIN_2", 0,
                     {Match(false, 3), Match(true, 0), Match(false, 0)}, {0, 1, 1}},
        CountingCase{"WinsInARowGrow", "ROW_3", 0, {Match(true, 0), Match(true, 0)}, {1, 2}},
        CountingCase{"ALossBreaksTheRow", "ROW_3", 2, {Match(false, 0)}, {0}},
        CountingCase{"ALossAfterTheRowIsCompleteChangesNothing", "ROW_3", 3,
                     {Match(false, 0)}, {3}},
        CountingCase{"BestSingleMatchHoldsTheHighestAndStopsAtTheTarget", "BEST_5", 2,
                     {Match(false, 3), Match(false, 1), Match(true, 6)}, {3, 3, 5}},
        CountingCase{"BestSingleMatchIgnoresAWeakerMatch", "BEST_5", 2, {Match(true, 1)}, {2}},
        CountingCase{"BestSingleMatchCompleteIsLeftAlone", "BEST_5", 5, {Match(true, 9)}, {5}},
        CountingCase{"ACatCountsOnceHoweverOftenItPlays", "CATS_2", 0,
                     {Match(true, 0, "KIT_0"), Match(false, 0, "KIT_0"), Match(true, 0, "TAB_1")},
                     {1, 1, 2}},
        CountingCase{"ACatAfterTheTargetDoesNotCount", "CATS_2", 2,
                     {Match(true, 0, "SIA_2")}, {2}}),
    testsupport::CaseName());

// Progress goes from 1 to 2, then an amount of 5 is cut to the target of 3. The record is read
// straight after each call, with no frame run in between, so a save put off until later would fail
// here.
TEST_F(MissionFixture, EveryProgressChangeIsSavedAtOnceAndACompleteMissionIsNotSavedAgain) {
  BuildAndInitialize();
  Force("PLAY_3", 1);
  dm->UpdateTodayMission(1);
  EXPECT_EQ(Record(), "0|2026-12-23 04:00:00|PLAY_3|2|3|");
  dm->UpdateTodayMission(5);  // never past the target, whatever the amount
  EXPECT_EQ(Record(), "0|2026-12-23 04:00:00|PLAY_3|3|3|");

  // A marker text in place of the record: if the manager saved again, even with the same values,
  // the marker would be overwritten.
  SetRecord("untouched");
  dm->UpdateTodayMission(1);
  EXPECT_EQ(Record(), "untouched");
  EXPECT_EQ(Today().currentProgress, 3);

  // A reset does save, even from a complete mission, and keeps the expiry, the id and the target.
  dm->ResetTodayMissionProgress();
  EXPECT_EQ(Record(), "0|2026-12-23 04:00:00|PLAY_3|0|3|");
}

TEST_F(MissionFixture, TheCatsUsedSurviveARestartThroughTheirRecord) {
  BuildAndInitialize();
  Force("CATS_2", 0);
  // The result tells whether the cat was new; a repeat returns false and leaves a single entry in
  // the record.
  EXPECT_TRUE(dm->UpdateCatUsed("KIT_0"));
  EXPECT_FALSE(dm->UpdateCatUsed("KIT_0"));
  EXPECT_EQ(CatRecord(), "KIT_0|");

  // The next run: the stored list comes back even though loading draws nothing new.
  dm->catUsedId.clear();
  // The list was cleared in memory first, so KIT_0 can only come back from the stored record. The
  // repeat below is then refused because of the loaded entry.
  dm->Initialize();
  EXPECT_EQ(dm->catUsedId, std::vector<std::string>{"KIT_0"});
  EXPECT_FALSE(dm->UpdateCatUsed("KIT_0"));
  EXPECT_TRUE(dm->UpdateCatUsed("TAB_1"));
  EXPECT_EQ(dm->GetCatUsed(), 2);
  EXPECT_EQ(CatRecord(), "KIT_0|TAB_1|");
}

// The text is stored before the start-up because that is when it is read. It also lacks the
// closing separator that the manager writes, and the last id must still be found.
TEST_F(MissionFixture, TheCatsUsedRecordReadsItsIdsInOrderAndSkipsEmptyPieces) {
  engine::PlayerPrefs::SetString("catused", "A||B|C");
  BuildAndInitialize();
  EXPECT_EQ(dm->catUsedId, (std::vector<std::string>{"A", "B", "C"}));
}

}  // namespace
