/*
 * Checks how cats' unlock progress and alerts are loaded, advanced, announced and saved. A test
 * prepares the roster's templates and the stored preferences, calls Initialize so the managers
 * read them, then changes a counter on the game manager and has the cat manager compare it with a
 * cat's target. The results are read from the cat copies in allBonklingsDummy, from the notices
 * and the badge, and from the preference strings written back. Templates and preferences have to
 * be ready before Initialize, because the start-up builds its state from them.
 */
#include <gtest/gtest.h>

#include "platform/services/player_prefs.h"
#include "support/game_fixture.h"
#include "support/roster_scene.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;
using UnlockType = Bonkling::UNLOCKTYPE;

// Three roster cats a, b and c, locked, no progress, so every record form below shows.
class UnlockProgress : public testsupport::GameFixture {
 protected:
  // built has to stay declared above cats and gm: members are initialised in declaration order,
  // and both references bind to objects reached through it.
  testsupport::RosterScene built = testsupport::BuildRosterScene(scene(), {"a", "b", "c"});
  CatManager& cats = *built.catManager;
  GameManager& gm = *built.gameManager;

  // Runs before the test body, so a test can still change a template ahead of Initialize. With
  // both values at zero, anything else seen later came from the record, a counter or the test
  // itself.
  UnlockProgress() {
    for (Bonkling* t : built.templates) {
      t->owned = 0;
      t->currentProgress = 0;
    }
  }
  void Initialize() {
    runner().Step();  // wakes the managers
    cats.Initialize();
    runner().Step();
  }
  // at() throws on an index outside the roster, so a roster that did not load fails the test
  // instead of reading past the end. Indexes 0, 1 and 2 are cats a, b and c.
  Bonkling& Cat(std::size_t i) { return *cats.allBonklingsDummy.at(i); }
  // Counts active banners instead of taking the pool's size, since a banner in the pool need not
  // be on screen.
  std::size_t ShownBanners() {
    std::size_t shown = 0;
    for (const auto& banner : gm.notificationObjPool)
      if (banner->gameObject().activeSelf()) ++shown;
    return shown;
  }
};

// A stored record and what cats a and b must hold once it is loaded. No record names cat c, so the
// test expects 0 and 0 for it in each case.
struct RecordCase {
  const char* name;
  const char* cats;
  int progressA, ownedA, progressB, ownedB;
};

class CatsRecord : public UnlockProgress, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(CatsRecord, LoadsByTheRecordRules) {
  engine::PlayerPrefs::SetString("cats", GetParam().cats);
  Initialize();
  EXPECT_EQ(Cat(0).currentProgress, GetParam().progressA);
  EXPECT_EQ(Cat(0).owned, GetParam().ownedA);
  EXPECT_EQ(Cat(1).currentProgress, GetParam().progressB);
  EXPECT_EQ(Cat(1).owned, GetParam().ownedB);
  EXPECT_EQ(Cat(2).currentProgress, 0) << "a cat without an entry keeps its template values";
  EXPECT_EQ(Cat(2).owned, 0);
}

// A number that does not fit reads as 0 without spoiling the rest of its entry. 99999999999 is
// above 2147483647, so cat a gets progress 0 but is still owned, while cat b keeps progress 2 and
// is not owned.
INSTANTIATE_TEST_SUITE_P(
    Forms, CatsRecord,
    ::testing::Values(
        RecordCase{"TwoFieldsLeaveOwnedZero", "a,5|", 5, 0, 0, 0},
        RecordCase{"EmptyPiecesAreDropped", "|a,2,1||b,x,1|", 2, 1, 0, 1},
        RecordCase{"UnknownIdsAreSkipped", "zz,9,1|b,4,1|", 0, 0, 4, 1},
        RecordCase{"ALaterDuplicateWins", "a,1,0|a,7,1|", 7, 1, 0, 0},
        RecordCase{"ExtraFieldsAreIgnored", "a,3,1,9,9|", 3, 1, 0, 0},
        RecordCase{"ANumberBeyondThirtyTwoBitsReadsZero", "a,99999999999,1|b,2,99999999999|",
                   0, 1, 2, 0},
        RecordCase{"OwnedCountsOnlyWhenItIsOne", "a,1,2|b,1,-1|", 1, 0, 1, 0},
        RecordCase{"AnIdAloneKeepsNothingFromTheTemplate", "a|", 0, 0, 0, 0},
        RecordCase{"CommasOnlyAreNoEntry", ",,|b,1,1|", 0, 0, 1, 1}),
    testsupport::CaseName());

// No cats record is stored beforehand, and that makes this a first start. The roster is still
// saved in full, with an entry for each cat even at 0.
TEST_F(UnlockProgress, FirstStartSchedulesTheNewCatReminderAndWritesTheRoster) {
  Initialize();
  ASSERT_EQ(notifications().pending.size(), 1u);
  const engine::ScheduledNotification& reminder = notifications().pending.front();
  EXPECT_EQ(reminder.id, 1);
  EXPECT_EQ(reminder.title, "Play now to get a new cat!");
  EXPECT_EQ(reminder.text, "");
  EXPECT_EQ(reminder.badgeNumber, 1);
  EXPECT_EQ(reminder.delaySeconds, gm.GetNextPlayTime());
  EXPECT_EQ(engine::PlayerPrefs::GetString("cats"), "a,0,0|b,0,0|c,0,0|");
  EXPECT_EQ(engine::PlayerPrefs::GetString("lastcat"), "a");
  EXPECT_FALSE(cats.alertGO->activeSelf());
}

// The record lists c before a and leaves b out. After the start-up it reads a, b, c, with b filled
// in as 0,0, so the saved order comes from the roster and not from the old string.
TEST_F(UnlockProgress, ASavedRosterSchedulesNoReminderAndIsWrittenBackInRosterOrder) {
  engine::PlayerPrefs::SetString("cats", "c,4,1|a,2,0|");
  engine::PlayerPrefs::SetString("lastcat", "c");
  Initialize();
  EXPECT_TRUE(notifications().pending.empty());
  EXPECT_EQ(engine::PlayerPrefs::GetString("cats"), "a,2,0|b,0,0|c,4,1|");
  EXPECT_EQ(engine::PlayerPrefs::GetString("lastcat"), "c");
}

TEST_F(UnlockProgress, AWinCatAtItsTargetUnlocksOnceWithAQueuedNotice) {
  built.templates[1]->unlockType = UnlockType::WIN;
  built.templates[1]->maxProgress = 10;
  Initialize();
  // Set after the start-up, so the explicit call below is what meets the 10 wins. Equality with
  // maxProgress is enough to unlock.
  gm.totalGamesWon = 10;

  cats.UpdateDummyCatProgress(UnlockType::WIN);
  EXPECT_EQ(Cat(1).currentProgress, 10);
  EXPECT_EQ(Cat(1).owned, 1);
  EXPECT_EQ(cats.alertCatId, std::vector<std::string>{"b"});
  EXPECT_TRUE(cats.alertGO->activeSelf());
  ASSERT_EQ(gm.standByNotification.size(), 1u) << "a win's notice waits for the result screen";
  EXPECT_EQ(ShownBanners(), 0u);
  EXPECT_EQ(gm.standByNotification[0]->notiText->text, "Cat b\n<color=green>解锁</color>");
  EXPECT_EQ(engine::PlayerPrefs::GetString("alert"), "b|");
  EXPECT_EQ(engine::PlayerPrefs::GetString("cats"), "a,0,0|b,10,1|c,0,0|");

  cats.UpdateDummyCatProgress(UnlockType::WIN);
  EXPECT_EQ(cats.alertCatId.size(), 1u) << "an owned cat gets no second alert";
  EXPECT_EQ(gm.standByNotification.size(), 1u) << "nor a second notice";
}

// counter is a pointer to member, so one test body can raise whichever GameManager field the case
// names. shownAtOnce tells where the notice must land: an active banner if true,
// standByNotification if false.
struct CounterCase {
  const char* name;
  UnlockType type;
  int GameManager::*counter;
  bool shownAtOnce;
};

class EachCounter : public UnlockProgress, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(EachCounter, FollowsItsCounterAndUnlocksAtTheTarget) {
  built.templates[0]->unlockType = GetParam().type;
  built.templates[0]->maxProgress = 3;
  Initialize();
  // At 2 of 3 the cat must show the progress but stay locked.
  gm.*GetParam().counter = 2;
  cats.UpdateDummyCatProgress(GetParam().type);
  EXPECT_EQ(Cat(0).currentProgress, 2);
  EXPECT_EQ(Cat(0).owned, 0);

  gm.*GetParam().counter = 3;
  cats.UpdateDummyCatProgress(Bonkling::UNLOCKTYPE::NONE);  // every cat
  EXPECT_EQ(Cat(0).owned, 1);
  EXPECT_EQ(ShownBanners(), GetParam().shownAtOnce ? 1u : 0u);
  EXPECT_EQ(gm.standByNotification.size(), GetParam().shownAtOnce ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Types, EachCounter,
    ::testing::Values(CounterCase{"Eliminations", UnlockType::ELIM, &GameManager::totalElimCount, true},
                      CounterCase{"Wins", UnlockType::WIN, &GameManager::totalGamesWon, false},
                      CounterCase{"Days", UnlockType::DAY, &GameManager::totalDaysPlayed, true},
                      CounterCase{"Rank", UnlockType::RANK, &GameManager::currentLevel, true},
                      CounterCase{"Plays", UnlockType::PLAY, &GameManager::matchPlayed, false}),
    testsupport::CaseName());

// Nothing here calls UpdateDummyCatProgress: the level-up screen has to bring about the check by
// itself.
TEST_F(UnlockProgress, TheLevelUpScreenUnlocksCatsOfTheNewRankWithANoticeShownAtOnce) {
  built.templates[1]->unlockType = UnlockType::RANK;
  built.templates[1]->maxProgress = 2;
  Initialize();
  gm.currentLevel = 2;
  gm.ShowLevelUpSequenceUI();
  EXPECT_EQ(Cat(1).owned, 1);
  EXPECT_EQ(ShownBanners(), 1u);
  EXPECT_TRUE(cats.CheckForCatIdInAlert("b"));
}

// The flag serves as a counter here: 1 against a target of 1 unlocks the cat.
TEST_F(UnlockProgress, AnAllAccessCatCountsTheAllAccessFlag) {
  built.templates[2]->unlockType = UnlockType::IAP;
  built.templates[2]->maxProgress = 1;
  Initialize();
  gm.allAccess = 1;
  cats.UpdateDummyCatProgress(UnlockType::NONE);
  EXPECT_EQ(Cat(2).owned, 1);
  EXPECT_TRUE(cats.CheckForCatIdInAlert("c"));
}

// Cat a is saved at 8 but its counter stands at 5, so 5 replaces 8: progress is copied from the
// counter, not kept at its highest.
TEST_F(UnlockProgress, ProgressFollowsTheCounterDownwardsAndCoinCatsAreNeverChecked) {
  built.templates[0]->unlockType = UnlockType::PLAY;
  built.templates[0]->maxProgress = 10;
  built.templates[1]->unlockType = UnlockType::COIN;
  built.templates[1]->maxProgress = 0;
  engine::PlayerPrefs::SetString("cats", "a,8,0|b,0,0|");
  Initialize();
  gm.matchPlayed = 5;
  cats.UpdateDummyCatProgress(UnlockType::NONE);
  EXPECT_EQ(Cat(0).currentProgress, 5);
  EXPECT_EQ(Cat(1).owned, 0) << "a coin cat at 0 of 0 stays for sale";
  EXPECT_TRUE(cats.alertCatId.empty());
}

TEST_F(UnlockProgress, AnOwnedDayCatOnlyRewritesItsProgress) {
  built.templates[0]->unlockType = UnlockType::DAY;
  built.templates[0]->maxProgress = 2;
  engine::PlayerPrefs::SetString("cats", "a,1,1|");
  // Has to precede Initialize, whose own check is the one under test.
  gm.totalDaysPlayed = 4;
  Initialize();  // the start-up checks the days
  EXPECT_EQ(Cat(0).currentProgress, 4);
  EXPECT_EQ(Cat(0).owned, 1);
  EXPECT_TRUE(cats.alertCatId.empty());
  EXPECT_TRUE(gm.notificationObjPool.empty()) << "no notice for a cat owned already";
  EXPECT_EQ(engine::PlayerPrefs::GetString("cats"), "a,4,1|b,0,0|c,0,0|");
}

// Splitting drops the empty pieces but keeps repeats, so x is counted twice and the total is 3.
TEST_F(UnlockProgress, TheAlertListLoadsWithoutEmptyPiecesAndShowsTheBadge) {
  engine::PlayerPrefs::SetString("alert", "|x||y|x|");
  Initialize();
  EXPECT_EQ(cats.alertCatId, (std::vector<std::string>{"x", "y", "x"}));
  EXPECT_EQ(cats.GetCatAlertCount(), 3);
  EXPECT_TRUE(cats.alertGO->activeSelf());
}

// Removal works by value, so one call clears both entries of x. The stored string is rewritten
// each time and ends up empty after the last id goes.
TEST_F(UnlockProgress, RemovingAnAlertTakesEveryOccurrenceAndKeepsTheBadge) {
  Initialize();
  for (const char* id : {"x", "x", "y"}) cats.AddCatToAlert(id);
  cats.RemoveCatAlert("x");
  EXPECT_EQ(cats.alertCatId, std::vector<std::string>{"y"});
  EXPECT_EQ(engine::PlayerPrefs::GetString("alert"), "y|");
  EXPECT_TRUE(cats.alertGO->activeSelf()) << "the badge is the shop's to change";

  cats.RemoveCatAlert("y");
  EXPECT_EQ(engine::PlayerPrefs::GetString("alert"), "");
  EXPECT_FALSE(cats.CheckForCatIdInAlert("y"));
}

// Standing by only notes an id; the alert list shrinks when RemoveStandbyCatAlert runs. The second
// a finds nothing left to remove, and that must do no harm.
TEST_F(UnlockProgress, SeenCatsLeaveTheAlertListWhileTheSeenListKeepsThem) {
  Initialize();
  for (const char* id : {"a", "b", "c"}) cats.AddCatToAlert(id);
  cats.StandbyToRemoveCatAlert("a");
  cats.StandbyToRemoveCatAlert("c");
  cats.StandbyToRemoveCatAlert("a");
  cats.RemoveStandbyCatAlert();
  EXPECT_EQ(cats.alertCatId, std::vector<std::string>{"b"});
  EXPECT_EQ(cats.standbyCatId, (std::vector<std::string>{"a", "c", "a"}));
}

}  // namespace
