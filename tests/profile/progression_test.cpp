/*
 * Exercises the step from earned coins and experience to what the player sees, hears and has
 * saved. RankForExp is tested on its own with table rows; the other tests drive a GameManager with
 * its menu and level-up screen wired up, give it a balance, run start-up, then earn or spend while
 * frames are stepped. A positive earning is paid when its count-up ends, so checks are placed just
 * before or just after that moment. Values saved through SaveExp have to be in place before
 * StartUp, because start-up is what reads the record.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "content/scene_parts.h"
#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/services/player_prefs.h"
#include "support/game_fixture.h"
#include "support/roster_scene.h"
#include "support/sound_log.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;

// A row's index is its rank. The requirements 10, 100, 250 and 450 give spans of 90, 150 and 200,
// which the counter texts below depend on. Row zero asks for 10 rather than 0, so there are
// amounts below even the first row.
std::vector<PlayerRank> TestRanks() {
  return {{"R0", "Kitten", 10, 0, nullptr},
          {"R1", "Cadet", 100, 1, nullptr},
          {"R2", "Scout", 250, 2, nullptr},
          {"R3", "Mewster", 450, 3, nullptr}};
}

// ---- the rank table ----

struct RankCase {
  const char* name;
  float exp;
  int rank;
};

class RankFromExperience : public ::testing::TestWithParam<RankCase> {};

TEST_P(RankFromExperience, IsTheLastRowWhoseRequirementIsReached) {
  // The last argument is the rank held before. It is 2 here, so the rows expecting 0, 1 or 3 show
  // that a table with rows overrules it: 99.99 stays under 100 and gives 0, while exactly 100
  // gives 1.
  EXPECT_EQ(Progression::RankForExp(TestRanks(), GetParam().exp, 2), GetParam().rank);
}
INSTANTIATE_TEST_SUITE_P(Table, RankFromExperience,
                         ::testing::Values(RankCase{"BelowRowZeroIsRankZero", 5.f, 0},
                                           RankCase{"ExactlyRowZero", 10.f, 0},
                                           RankCase{"JustShortOfRowOne", 99.99f, 0},
                                           RankCase{"ExactRequirementHoldsTheRank", 100.f, 1},
                                           RankCase{"BetweenRows", 300.f, 2},
                                           RankCase{"ExactlyTheLastRow", 450.f, 3},
                                           RankCase{"BeyondTheLastRow", 1e6f, 3}),
                         testsupport::CaseName());

TEST(RankFromExperience, AnEmptyTableKeepsTheRankItHad) {
  // With no row to choose, the rank passed in comes back unchanged, however much experience there
  // is.
  EXPECT_EQ(Progression::RankForExp({}, 500.f, 4), 4);
}

// ---- the game's counters ----

class Economy : public testsupport::GameFixture {
 protected:
  // Both screens must exist before they are wired to the manager. The rank table is assigned last,
  // so the tests' rows are the ones in force when start-up runs.
  Economy() {
    menu = content::BuildMainMenu(scene());
    levelUp = content::BuildLevelUpScreen(scene());
    content::WireProfileScreens(gm, content::ContentTuning{}, menu, levelUp);
    gm.rankDb = TestRanks();
  }
  // One second covers the whole of start-up: reading the record, checking the rank and opening the
  // menu, which is done by about 0.87 seconds.
  void StartUp() { runner().RunFor(1.0); }
  // What the player record holds on the device.
  static PlayerRecord Saved() {
    // Parsing the stored text into a fresh record makes the checks see what was really written,
    // not what the manager still holds in memory.
    PlayerRecord saved;
    saved.ReadRecordText(engine::PlayerPrefs::GetString(PlayerRecord::kKey));
    return saved;
  }
  // Replaces the whole record, so every field not set here goes back to its default. Call it
  // before StartUp, or the manager will already have loaded its values.
  void SaveExp(float exp, int level) {
    PlayerRecord r;
    r.exp = exp;
    r.currentLevel = level;
    r.playTimeString = "2026-12-23 10:00:00";
    engine::PlayerPrefs::SetString(PlayerRecord::kKey, r.RecordText());
  }

  // Declared first because gm refers into it, and because the constructor body needs the scene's
  // manager to be there.
  testsupport::RosterScene built = testsupport::BuildRosterScene(scene());
  GameManager& gm = *built.gameManager;
  content::MainMenu menu;
  content::LevelUpScreen levelUp;
};

struct CounterCase {
  const char* name;
  float exp;
  // Experience gained since the rank's own requirement, a slash, then the distance to the next
  // requirement; the last rank has no next row and reads MAX.
  const char* expText;
  float fill;
  const char* rankName;
};

class Counters : public Economy, public ::testing::WithParamInterface<CounterCase> {};

// Each case is saved at rank 0, so start-up has to correct the rank before it draws. For 137.5 the
// rank is 1, the gain 137.5 - 100 = 37.5 and the span 250 - 100 = 150, which fills a quarter of
// the bar. For 4 the gain is 4 - 10 = -6, and the text shows the minus sign while the bar is held
// at 0.
TEST_P(Counters, ShowTheExperienceGainedInTheRankOverItsSpan) {
  SaveExp(GetParam().exp, 0);
  StartUp();
  EXPECT_EQ(menu.expText->text, GetParam().expText);
  EXPECT_FLOAT_EQ(menu.expBar->fillAmount, GetParam().fill);
  EXPECT_EQ(menu.rankNameText->text, GetParam().rankName);
}
INSTANTIATE_TEST_SUITE_P(
    Ranks, Counters,
    ::testing::Values(CounterCase{"BelowRowZeroCountsFromItsRequirement", 4.f, "-6/90", 0.f,
                                  "Kitten"},
                      CounterCase{"AFractionShows", 137.5f, "37.5/150", 0.25f, "Cadet"},
                      CounterCase{"TheStartOfARank", 250.f, "0/200", 0.f, "Scout"},
                      CounterCase{"TheLastRankReadsMaxWithAFullBar", 450.f, "MAX", 1.f,
                                  "Mewster"},
                      CounterCase{"PastTheLastRankStillMax", 9000.f, "MAX", 1.f, "Mewster"}),
    testsupport::CaseName());

TEST_F(Economy, ACoinCountUpShowsWholeNumbersRisingAndPaysOnlyAtItsEnd) {
  gm.coin = 100;
  StartUp();
  ASSERT_EQ(menu.coinText->text, "100");
  gm.EarnCoin(60);
  std::vector<int> shown;
  // The balance changes in a single jump at the end, so the loop runs for as long as it is still
  // 100. The limit of 30 frames keeps a count that never pays from hanging the test.
  for (int frame = 0; frame < 30 && gm.coin == 100; ++frame) {
    // Read before the frame is stepped, so the first entry is what EarnCoin itself drew. That is
    // why the front of the list must already be above 100.
    shown.push_back(std::stoi(menu.coinText->text));
    runner().Step();
  }
  EXPECT_EQ(gm.coin, 160);
  EXPECT_EQ(menu.coinText->text, "160") << "the new balance exactly";
  EXPECT_EQ(Saved().coin, 160);
  // A fifth of a second is 12 frames; the bounds of 10 and 14 leave two frames of play on either
  // side.
  ASSERT_GE(shown.size(), 10u) << "about a fifth of a second at 60 frames";
  EXPECT_LE(shown.size(), 14u);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_GT(shown.front(), 100);
  EXPECT_LE(shown.back(), 160);
}

struct AtOnceCase {
  const char* name;
  int amount;
  int coinAfter;
};

class CoinsAtOnce : public Economy, public ::testing::WithParamInterface<AtOnceCase> {};

// No frame is stepped between earning and checking, so both the balance and the record must change
// inside the call. A negative amount is simply added: 50 - 20 = 30.
TEST_P(CoinsAtOnce, AnAmountOfZeroOrLessSkipsTheCount) {
  gm.coin = 50;
  StartUp();
  gm.EarnCoin(GetParam().amount);
  EXPECT_EQ(gm.coin, GetParam().coinAfter);
  EXPECT_EQ(Saved().coin, GetParam().coinAfter);
}
INSTANTIATE_TEST_SUITE_P(Amounts, CoinsAtOnce,
                         ::testing::Values(AtOnceCase{"Zero", 0, 50},
                                           AtOnceCase{"NegativeLowersTheBalance", -20, 30}),
                         testsupport::CaseName());

TEST_F(Economy, ACountUpStartedWhileTimeStandsStillPaysAtOnceInsteadOfNever) {
  StartUp();
  // A count-up advances with game time, so at scale zero it would not reach its end. The manager
  // has to notice this and pay inside the call.
  engine::Time::SetTimeScale(0.0);
  runner().Step();  // a frame in which no game time passes
  gm.EarnCoin(30);
  gm.EarnExp(20.f);
  // The time scale is shared by the whole process, so it goes back to 1 before the test ends. No
  // frame has run since the earnings, so the amounts below were paid on the spot.
  engine::Time::SetTimeScale(1.0);
  EXPECT_EQ(gm.coin, 30);
  EXPECT_FLOAT_EQ(gm.exp, 20.f);
  EXPECT_EQ(Saved().coin, 30);
}

TEST_F(Economy, SpendingNeedsNoCountAndMayGoBelowZero) {
  gm.coin = 30;
  StartUp();
  // Spending changes the text and the record within the call, with no frame in between: 30 - 20 =
  // 10, then 10 - 25 = -15.
  gm.UseCoin(20);
  EXPECT_EQ(menu.coinText->text, "10");
  EXPECT_EQ(Saved().coin, 10);
  gm.UseCoin(25);  // the shop checks first; the record keeps what it is told
  EXPECT_EQ(gm.GetCurrentCoin(), -15);
}

TEST_F(Economy, CoinsEliminationsAndExperienceStopAtTheLimitOfTheirCounters) {
  constexpr int kMost = std::numeric_limits<int>::max();
  // Ten below the largest int, so adding 1000 would overflow a plain int sum. The expected result
  // is to stop at the limit.
  gm.coin = kMost - 10;
  gm.totalElimCount = kMost;
  StartUp();
  gm.EarnCoin(1000);
  gm.EarnExp(1e12f);  // more than any whole counter holds
  gm.IncreaseElimCount();
  runner().RunFor(2.0);
  EXPECT_EQ(gm.coin, kMost);
  EXPECT_EQ(menu.coinText->text, std::to_string(kMost));
  EXPECT_EQ(Saved().coin, kMost);
  EXPECT_EQ(gm.totalElimCount, kMost);
  // A float cannot hold 2147483647 and rounds it to 2147483648. Casting the expected value the
  // same way makes an exact comparison possible.
  EXPECT_EQ(gm.exp, static_cast<float>(kMost)) << "the amount is held at the largest int";
}

// Both counts run over the same frames, so neither may overwrite the other's target or take its
// amount. The fraction of 12.9 is dropped, not rounded, which leaves 12.
TEST_F(Economy, TwoCountUpsStartedTogetherEachAddTheirOwnAmount) {
  StartUp();
  gm.EarnCoin(40);
  gm.EarnExp(12.9f);
  EXPECT_EQ(gm.coin, 0) << "nothing is added while the counters run";
  EXPECT_EQ(gm.exp, 0.f);
  // Longer than the fifth of a second a count takes, so both have ended.
  runner().RunFor(0.5);
  EXPECT_EQ(gm.GetCurrentCoin(), 40);
  EXPECT_FLOAT_EQ(gm.GetCurrentExp(), 12.f) << "whole experience only";
  EXPECT_FLOAT_EQ(Saved().exp, 12.f);
  EXPECT_EQ(Saved().coin, 40);
}

// 40 experience is 30 into rank 0's span of 90. Earning 80 counts on towards 110 with the old span
// still shown; the payment then brings 120, the rank becomes 1, and the redraw gives 120 - 100 =
// 20 of 150.
TEST_F(Economy, TheExperienceCounterRunsPastTheSpanUntilTheEndRedrawsIt) {
  SaveExp(40.f, 0);
  StartUp();
  ASSERT_EQ(menu.expText->text, "30/90");
  gm.EarnExp(80.f);
  std::vector<std::string> shown;
  // The last text kept is from the frame before the payment, because the text is stored before
  // each step.
  while (gm.exp < 120.f && shown.size() < 30) {
    shown.push_back(menu.expText->text);
    runner().Step();
  }
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.back().substr(shown.back().find('/')), "/90");
  // stoi stops at the slash, so this compares the gained part alone.
  EXPECT_GT(std::stoi(shown.back()), 90) << shown.back();
  EXPECT_EQ(menu.expText->text, "20/150") << "the new rank's counter";
  EXPECT_EQ(gm.GetCurrentLevel(), 1);
}

// ---- rising in rank ----

TEST_F(Economy, PassingTwoRanksOpensOneLevelUpScreenWithTheHigherRankHalfASecondLater) {
  StartUp();
  // Raised by hand so that the test can see the opening screen take it down.
  gm.ToggleGenericBlocker(true);
  gm.EarnExp(300.f);
  // The count ends at about 0.2 seconds, which starts the half-second wait. The rank and the name
  // on the still hidden screen are already set by then.
  runner().RunFor(0.25);  // the count has ended and found the rise
  ASSERT_EQ(gm.GetCurrentLevel(), 2);
  EXPECT_FALSE(levelUp.panel->activeSelf()) << "not before half a second";
  EXPECT_TRUE(levelUp.genericBlocker->activeSelf());
  EXPECT_EQ(gm.currentScene, "MAINMENU");
  EXPECT_EQ(levelUp.rankName->text, "Scout");
  EXPECT_EQ(gm.nextLevel, 3);

  // Now 0.75 seconds after the earning, just past 0.2 + 0.5 = 0.7.
  runner().RunFor(0.5);
  EXPECT_TRUE(levelUp.panel->activeSelf());
  EXPECT_FALSE(levelUp.genericBlocker->activeSelf());
  EXPECT_EQ(gm.currentScene, "LEVEL");
  EXPECT_EQ(Saved().currentLevel, 2);

  runner().RunFor(2.0);
  EXPECT_TRUE(levelUp.panel->activeSelf()) << "stays until closed";
}

TEST_F(Economy, TheScreensButtonAndTheBackKeyBothCloseItToTheMainMenu) {
  StartUp();
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "button" : "back key");
    // Earns exactly the gap to the next requirement, so each pass rises by one rank: 100 - 0 = 100
    // the first time, 250 - 100 = 150 the second.
    gm.EarnExp(gm.GetRankExpReq(gm.nextLevel) - gm.exp);
    runner().RunFor(1.0);
    ASSERT_EQ(gm.currentScene, "LEVEL");
    if (way == 0) {
      levelUp.closeButton->onClick.Invoke();
    } else {
      engine::Input::QueueKey("Escape", true);
      runner().Step();
      // The release needs a frame of its own, or the key would still count as held afterwards.
      engine::Input::QueueKey("Escape", false);
      runner().Step();
    }
    EXPECT_FALSE(levelUp.panel->activeSelf());
    EXPECT_EQ(gm.currentScene, "MAINMENU");
    EXPECT_FALSE(gm.quitGamePanel->activeSelf()) << "the back key closed the screen only";
  }
  EXPECT_EQ(gm.GetCurrentLevel(), 2);
}

// 5 experience stays below the 10 of row zero. With no level-up screen to lift the blocker, the
// rank check at the end of the count must do it, or the menu would stay covered.
TEST_F(Economy, NoRiseTakesTheBlockerDown) {
  StartUp();
  gm.ToggleGenericBlocker(true);
  gm.EarnExp(5.f);
  runner().RunFor(1.0);
  EXPECT_FALSE(levelUp.genericBlocker->activeSelf());
  EXPECT_FALSE(levelUp.panel->activeSelf());
  EXPECT_EQ(gm.GetCurrentLevel(), 0);
}

TEST_F(Economy, ARiseFoundAtStartUpOpensTheScreenWhichStaysWhenTheMenuOpens) {
  SaveExp(260.f, 0);  // the rank table has changed since the last run
  runner().Step();
  // The rise is found by about 0.17 seconds and the screen follows half a second later, while
  // start-up is still running.
  runner().RunFor(0.15);  // the record is read and the rank checked
  ASSERT_EQ(gm.GetCurrentLevel(), 2);
  runner().RunFor(0.5);
  EXPECT_TRUE(levelUp.panel->activeSelf());
  EXPECT_EQ(gm.currentScene, "LEVEL");
  // Start-up finishes in this stretch and writes the menu's state over LEVEL, yet leaves the panel
  // itself open.
  runner().RunFor(0.2);
  EXPECT_TRUE(gm.gameLoaded);
  EXPECT_EQ(gm.currentScene, "MAINMENU") << "start-up's last step sets the menu's state";
  EXPECT_TRUE(levelUp.panel->activeSelf());
}

// ---- their sounds ----

class EconomySounds : public Economy {
 protected:
  EconomySounds() {
    content::BuildAudioManager(scene(), testsupport::TestAudioContent(), {.withSounds = false});
  }
  // Collects after every single frame, so a sound is logged at the frame it was played in. The
  // small allowance absorbs rounding in the summed frame times, which could otherwise add one
  // frame too many.
  void Frames(double seconds) {
    const double until = engine::Time::time() + seconds;
    while (engine::Time::time() < until - 1e-9) {
      runner().Step();
      log.Collect();
    }
  }
  testsupport::SoundLog log;
};

struct EarningSoundCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything and get the
  // manager as their argument.
  void (*earn)(GameManager&);
  std::vector<std::string> sounds;
};

class EarningSounds : public EconomySounds, public ::testing::WithParamInterface<EarningSoundCase> {};

TEST_P(EarningSounds, OnlyCoinsCountUpWithTheCoinSound) {
  StartUp();
  // Collecting first moves start-up's pending sounds into the log, and clearing then drops them.
  // Clearing alone would let them turn up at the next collection.
  log.Collect();
  log.Clear();
  GetParam().earn(gm);
  Frames(0.5);
  EXPECT_EQ(log.Fields(), GetParam().sounds);
}
INSTANTIATE_TEST_SUITE_P(
    Earnings, EarningSounds,
    ::testing::Values(
        EarningSoundCase{"Coins", [](GameManager& g) { g.EarnCoin(60); }, {"coinEndSFX"}},
        EarningSoundCase{"TwoCountUps", [](GameManager& g) { g.EarnCoin(5); g.EarnCoin(7); },
                         {"coinEndSFX", "coinEndSFX"}},
        EarningSoundCase{"Experience", [](GameManager& g) { g.EarnExp(30.f); }, {}},
        EarningSoundCase{"Spending", [](GameManager& g) { g.UseCoin(10); }, {}}),
    testsupport::CaseName());

TEST_F(EconomySounds, TheLevelUpScreenSilencesTheMusicUnderItsFanfareAndClosingBringsItBack) {
  StartUp();
  Frames(0.1);
  log.Clear();
  gm.EarnExp(gm.GetRankExpReq(gm.nextLevel) - gm.exp);
  // Stops on the very frame the panel appears, so the time taken next is the exact opening time.
  // RunUntil does not collect, so the log is read right after it, before another frame moves the
  // clock.
  ASSERT_TRUE(runner().RunUntil([&] { return levelUp.panel->activeSelf(); }, 2.0));
  const double opened = engine::Time::time();
  log.Collect();
  Frames(1.5);
  EXPECT_EQ(log.Fields(), std::vector<std::string>{"rankUpSFX"});
  ASSERT_EQ(log.TimesOf("rankUpSFX").size(), 1u);
  EXPECT_DOUBLE_EQ(log.TimesOf("rankUpSFX")[0], opened);
  ASSERT_EQ(log.fades.size(), 1u);
  EXPECT_EQ(log.fades[0].to, "none");
  EXPECT_NEAR(log.fades[0].startedAt, opened, 1e-9);
  // The fade to silence takes one second, give or take two frames.
  EXPECT_NEAR(log.fades[0].switchedAt - log.fades[0].startedAt, 1.0, 2.0 / 60.0);

  log.Clear();
  levelUp.closeButton->onClick.Invoke();
  const double closed = engine::Time::time();
  // Covers the half second out and the half second in, so the volume must be back to full by the
  // end.
  Frames(1.5);
  ASSERT_EQ(log.fades.size(), 1u);
  EXPECT_EQ(log.fades[0].to, "gameBGM");
  EXPECT_NEAR(log.fades[0].switchedAt - closed, 0.5, 2.0 / 60.0) << "half a second out";
  EXPECT_TRUE(AudioManager::instance->bgmPlayer->isPlaying());
  EXPECT_FLOAT_EQ(AudioManager::instance->bgmPlayer->volume, 1.f) << "and half a second in";
  EXPECT_TRUE(log.Fields().empty());
}

TEST_F(Economy, ARankSavedAboveWhatTheExperienceBuysFallsWithoutAScreen) {
  // 120 reaches 100 but not 250, so the rank falls from 3 to 1. The level-up screen is kept for
  // rises.
  SaveExp(120.f, 3);
  StartUp();
  EXPECT_EQ(gm.GetCurrentLevel(), 1);
  EXPECT_FALSE(levelUp.panel->activeSelf());
  EXPECT_EQ(menu.rankNameText->text, "Cadet");
}

TEST_F(Economy, RowsOutsideTheTableAnswerNeutralValues) {
  // The table has rows 0 to 3, so -1 and 4 are the nearest indexes outside it on either side.
  // Lookups there must answer without touching the table.
  EXPECT_EQ(gm.GetRankExpReq(-1), 0.f);
  EXPECT_EQ(gm.GetRankExpReq(4), 0.f);
  EXPECT_EQ(gm.GetRankExpReq(3), 450.f);
  EXPECT_EQ(gm.GetRankName(9), "");
  EXPECT_EQ(gm.GetRankName(1), "Cadet");
  EXPECT_EQ(gm.GetRankSprite(9), nullptr);
}

}  // namespace
