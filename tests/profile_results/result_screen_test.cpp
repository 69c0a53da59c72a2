// The result screen: its parts come in a fixed timeline after the decision, a defeat names
// the cat that knocked the player's out, and a first place moves the map sequence on.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/text.h"
#include "profile/notification_object.h"
#include "support/road_home.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;
using testsupport::RoadHomeTest;

// Each test plays a match to its end through the fixture, then reads the result screen from the
// GameManager's public fields. ResultTimeline runs once per outcome: it looks at the screen before
// each frame, keeps the first time a part was seen, and compares those times with the table. The
// other tests check the texts, the rows, the reset between matches and the queue of notices.
// EndMatch is told only win or defeat, so an outcome other than a first place needs the player
// knocked out before that call.
enum class Outcome { kWinFirst, kWinBehindOthers, kDefeatWithHitter, kDefeatWithoutHitter };

struct TimelineCase {
  const char* name;
  Outcome outcome;
  double header;  // the win or lose header
  double mapProgress;  // -1: the map sequence stays
  double backdrop;
  double place;
  double eliminations;
  double rewards;  // the rewards, the double-reward offer and the quit button
  double end;
};

// Seconds after the decision.
const TimelineCase kTimelines[] = {
    {"FirstPlaceWin", Outcome::kWinFirst, 0.0, 1.0, 3.0, 3.25, 3.5, 3.75, 4.0},
    {"WinBehindOthers", Outcome::kWinBehindOthers, 0.0, -1.0, 2.0, 2.25, 2.5, 2.75, 3.0},
    {"DefeatByACat", Outcome::kDefeatWithHitter, 1.0, -1.0, 1.0, 1.25, 1.5, 1.75, 2.0},
    {"DefeatByNobody", Outcome::kDefeatWithoutHitter, 1.0, -1.0, 1.0, 1.25, 1.5, 1.75, 2.0},
};

class ResultTimeline : public RoadHomeTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(ResultTimeline, ShowsItsPartsInOrderAtTheirTimes) {
  const TimelineCase& c = GetParam();
  ASSERT_TRUE(StartMatch());
  GameManager& g = gm();
  const bool win = c.outcome == Outcome::kWinFirst || c.outcome == Outcome::kWinBehindOthers;
  // A win behind others is a knock-out followed by a won decision. The argument is the hitter's
  // number, 2 here, and -1 stands for no hitter.
  if (c.outcome != Outcome::kWinFirst)
    EliminatePlayerFirst(c.outcome == Outcome::kDefeatWithHitter ? 2 : -1);
  // Read after the set-up and before the decision, so that a difference seen later comes from the
  // result.
  const int progressBefore = g.mapProgress;

  std::map<std::string, double> seen;
  // Only the first sighting counts: a part that hides and comes back keeps its first time, and a
  // part missing from the map never showed.
  const auto look = [&](const std::string& part, bool shown, double at) {
    if (shown && !seen.count(part)) seen[part] = at;
  };
  // Taken just before EndMatch with no frame between them, so the first look in the loop is at
  // time 0 and catches what EndMatch shows at once.
  const double decided = Now();
  g.EndMatch(win);
  // Five seconds of frames: the latest part is due at 4.0, which leaves a second to spare.
  for (int frame = 0; frame < 60 * 5; ++frame) {
    const double at = Now() - decided;
    look("panel", g.resultPanel->activeInHierarchy(), at);
    look("header", win ? g.winHeader->activeInHierarchy()
                       : g.loseHeader->gameObject().activeInHierarchy(), at);
    // This one is a number and not a screen object; the first change from the earlier value counts
    // as its showing.
    look("mapProgress", g.mapProgress != progressBefore, at);
    look("backdrop", g.resultPanelBlackBG->activeInHierarchy(), at);
    look("place", g.rankingBG->activeInHierarchy(), at);
    look("eliminations", g.totalKilledBG->activeInHierarchy(), at);
    // All four must be there together, so the time kept is that of the last one to come.
    look("rewards", g.expGetBG->activeInHierarchy() && g.coinGetBG->activeInHierarchy() &&
                        g.doubleRewardContainer->activeInHierarchy() && QuitUsable(), at);
    look("end", g.resultEndContainer->activeInHierarchy(), at);
    Frame();
  }

  // A part shows in the first frame at or after its time: within one frame of it.
  const double frame = 1.0 / 60.0 + 1e-6;
  // A failed ASSERT leaves only this lambda, so the remaining parts are still checked. A part due
  // at 3.25 may be seen from 3.25 to about 3.267; the tiny extra margin absorbs rounding in the
  // clock.
  const auto expectAt = [&](const std::string& part, double expected) {
    ASSERT_TRUE(seen.count(part)) << part << " never showed";
    EXPECT_GE(seen[part], expected - 1e-6) << part;
    EXPECT_LE(seen[part], expected + frame) << part;
  };
  expectAt("panel", 0.0);
  expectAt("header", c.header);
  if (c.mapProgress >= 0)
    expectAt("mapProgress", c.mapProgress);
  else
    EXPECT_FALSE(seen.count("mapProgress")) << "the map sequence moved";
  expectAt("backdrop", c.backdrop);
  expectAt("place", c.place);
  expectAt("eliminations", c.eliminations);
  expectAt("rewards", c.rewards);
  expectAt("end", c.end);
  EXPECT_TRUE(g.resultShown);
  EXPECT_EQ(g.lastGameWon, win);
  // These are totals, not differences, so they hold only if the fixture starts with no match on
  // record. A win behind others counts as a won game too.
  EXPECT_EQ(g.matchPlayed, 1);
  EXPECT_EQ(g.totalGamesWon, win ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ResultTimeline, ::testing::ValuesIn(kTimelines), testsupport::CaseName());

// Two matches in one run: the second also shows that the first hitter's name does not linger in
// the header.
TEST_F(RoadHomeTest, ADefeatNamesTheHitterOrSaysThatNobodyDid) {
  ASSERT_TRUE(StartMatch());
  // The knock-out takes the cat's playerNumber, not its index in the list.
  Bonkling& hitter = *gm().inMatchBonkling.at(2);
  EliminatePlayerFirst(hitter.playerNumber);
  ASSERT_TRUE(DecideAndShowResult(false));
  EXPECT_EQ(gm().loseHeader->text, "<color=red>被</color> <color=blue><size=100>" +
                                       hitter.playerName +
                                       "</size></color> <color=red>击败</color>");
  EXPECT_FALSE(gm().winHeader->activeInHierarchy());

  ASSERT_TRUE(LeaveThroughQuit());
  ASSERT_TRUE(StartMatch());
  EliminatePlayerFirst(-1);
  ASSERT_TRUE(DecideAndShowResult(false));
  EXPECT_EQ(gm().loseHeader->text, "<color=red>啊！糟糕~</color>");
}

TEST_F(RoadHomeTest, TheRowsShowThePlaceItsRewardAndThePlayersEliminations) {
  ASSERT_TRUE(StartMatch());
  EliminatePlayerFirst(-1);
  // Set after the knock-out and before the decision, so that the screen has a count other than
  // zero to show.
  gm().mainCharacterBonklingRef->kill = 2;
  ASSERT_TRUE(DecideAndShowResult(false));
  // Places count from 0 and the player competes with maxEnemyCount others, so the last place has
  // that very index. With 7 others it would be 7, shown as 8.
  const int last = gm().maxEnemyCount;
  ASSERT_EQ(gm().resultRank, last);
  const MatchReward& row = gm().matchRewardRank.at(static_cast<std::size_t>(last));
  EXPECT_EQ(gm().rankingText->text, std::to_string(last + 1) + gm().resultRankingNameString.at(static_cast<std::size_t>(last)));
  EXPECT_EQ(gm().rankingImage->sprite, gm().resultRankingSprite.at(static_cast<std::size_t>(last)));
  EXPECT_EQ(gm().totalKillText->text, "2");
  EXPECT_EQ(gm().coinGetText->text, "+" + std::to_string(row.coinAmount));
  // The amounts still wait to be paid while the screen is up; without a doubling they equal the
  // row.
  EXPECT_EQ(gm().finalCoinReward, row.coinAmount);
  EXPECT_EQ(gm().finalEXPReward, row.expAmount);
}

TEST_F(RoadHomeTest, TheNextMatchStartsWithoutTheLastResultScreen) {
  ASSERT_TRUE(StartMatch());
  ASSERT_TRUE(DecideAndShowResult(true));
  ASSERT_TRUE(LeaveThroughQuit());
  ASSERT_TRUE(StartMatch());
  GameManager& g = gm();
  // Tests each part's own flag. Asking for activeInHierarchy would also pass when only a parent is
  // hidden, and the part would reappear with that parent.
  for (const auto* part : {&g.resultPanel, &g.resultPanelBlackBG, &g.rankingBG, &g.totalKilledBG,
                           &g.expGetBG, &g.coinGetBG, &g.doubleRewardContainer,
                           &g.resultEndContainer})
    EXPECT_FALSE((*part)->activeSelf()) << (*part)->name;
  EXPECT_FALSE(g.quitMatchButton->gameObject().activeSelf());
  EXPECT_FALSE(g.resultShown);
  EXPECT_FALSE(g.doubleRewardAdWatched);
}

}  // namespace

namespace {

TEST_F(RoadHomeTest, NoticesRaisedInAMatchShowOnTheResultScreenTwoAndAHalfSecondsApart) {
  ASSERT_TRUE(StartMatch());
  GameManager& g = gm();
  for (const char* header : {"Saffron", "Biscuit", "New map!"}) g.AddNotification(false, header, "解锁", nullptr);
  ASSERT_EQ(g.standByNotification.size(), 3u);
  // Plain pointers are kept because the queue shrinks as banners take their turns. The last one is
  // read after the queue has emptied, so a banner must outlive its place in it.
  std::vector<const NotificationObject*> banners;
  for (const auto& banner : g.standByNotification) banners.push_back(banner.get());
  RunFor(1.0);
  for (const NotificationObject* banner : banners)
    EXPECT_FALSE(banner->gameObject().activeSelf()) << "queued banners wait for the result screen";

  EliminatePlayerFirst(-1);
  const double decided = Now();
  g.EndMatch(false);
  std::vector<double> shownAt(banners.size(), -1.0);
  double emptiedAt = -1.0;
  // Stops once the queue is empty, or after ten seconds. A time still at -1 then fails its check
  // below.
  for (int frame = 0; frame < 60 * 10 && emptiedAt < 0.0; ++frame) {
    for (std::size_t i = 0; i < banners.size(); ++i)
      if (shownAt[i] < 0.0 && banners[i]->gameObject().activeSelf()) shownAt[i] = Now() - decided;
    if (g.standByNotification.empty()) emptiedAt = Now() - decided;
    Frame();
  }
  // A defeat without a hitter: the backdrop at 1 s, the queue a quarter of a second later.
  constexpr double kTolerance = 1.5 / 60.0;
  // Turns of 2.5 s from 1.25 on give 3.75 and 6.25, and the last turn ends at 8.75.
  EXPECT_NEAR(shownAt[0], 1.25, kTolerance);
  EXPECT_NEAR(shownAt[1], 3.75, kTolerance);
  EXPECT_NEAR(shownAt[2], 6.25, kTolerance);
  EXPECT_NEAR(emptiedAt, 8.75, kTolerance) << "each leaves the queue after its turn";
  EXPECT_EQ(banners[2]->notiText->text, "New map!\n<color=green>解锁</color>");
}

}  // namespace
