/*
 * Checks how CatManager turns three template cats into a roster, a sleeping pool and a stage cat,
 * using a scene built afresh for each test. Every test but the last calls Initialize, which steps
 * a frame before and after the manager's own set-up, and then reads or changes the roster copies.
 * The roster, the pool and the stage hold separate copies, so the tests compare both pointers and
 * ids.
 */
#include <gtest/gtest.h>

#include "platform/services/player_prefs.h"
#include "support/game_fixture.h"
#include "support/roster_scene.h"

namespace {

class Roster : public testsupport::GameFixture {
 protected:
  testsupport::RosterScene built = testsupport::BuildRosterScene(scene());
  // Refers into built, so it must stay declared after it: members are initialised in declaration
  // order.
  CatManager& cats = *built.catManager;
  void Initialize() {
    runner().Step();  // wakes the managers
    cats.Initialize();
    runner().Step();
  }
};

TEST_F(Roster, InitializeMakesActiveRosterCopiesAndOneSleepingPoolCatPerTemplate) {
  Initialize();
  ASSERT_EQ(cats.allBonklingsDummy.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    Bonkling& copy = *cats.allBonklingsDummy[i];
    EXPECT_NE(&copy, built.templates[i]);
    EXPECT_EQ(copy.id, built.templates[i]->id) << "same order as the templates";
    EXPECT_EQ(copy.transform().parent(), cats.bonklingsDummyGraveyard.get());
    EXPECT_TRUE(copy.gameObject().activeSelf());
    EXPECT_FALSE(copy.agent->enabled());
  }
  ASSERT_EQ(cats.bonklingPool.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    Bonkling& pooled = *cats.bonklingPool[i];
    EXPECT_EQ(pooled.id, built.templates[i]->id);
    EXPECT_FALSE(pooled.gameObject().activeSelf());
    EXPECT_FALSE(pooled.agent->enabled());
    EXPECT_EQ(pooled.transform().parent(), cats.bonklingsPocket.get());
  }
}

TEST_F(Roster, TheStageShowsTheSavedLastCatOrTheFirstRosterCat) {
  // The preference is written before Initialize, which picks the stage cat during set-up.
  engine::PlayerPrefs::SetString("lastcat", "SIA_2");
  Initialize();
  ASSERT_NE(cats.GetMainMenuCat(), nullptr);
  EXPECT_EQ(cats.GetMainMenuCat()->id, "SIA_2");
  EXPECT_TRUE(cats.GetMainMenuCat()->isMainCharacter);
  EXPECT_FALSE(cats.GetMainMenuCat()->isEnemy);
  EXPECT_EQ(cats.GetMainMenuCat()->transform().parent(), cats.mainMenuCatPos.get());
  EXPECT_TRUE(cats.GetMainMenuCat()->gameObject().activeInHierarchy()) << "stands on the stage";

  // An id that is not in the roster falls back to roster cat 0 instead of leaving the stage empty.
  // The child count is read after a further frame, which gives the replaced cat time to leave.
  cats.SetMainMenuCat("NO_SUCH_CAT");
  runner().Step();
  EXPECT_EQ(cats.GetMainMenuCat()->id, "BAL_0");
  EXPECT_EQ(cats.mainMenuCatPos->childCount(), 1u) << "the old stage cat is gone";
}

TEST_F(Roster, WithoutASavedCatTheFirstRosterCatStands) {
  Initialize();
  EXPECT_EQ(cats.GetMainMenuCat()->id, "BAL_0");
}

TEST_F(Roster, TheStageCatIsACopyCarryingTheRosterProgress) {
  Initialize();
  // The progress is written to the roster copy and not to the template, so reading 17 back shows
  // that the stage cat is copied from the roster.
  cats.allBonklingsDummy[1]->currentProgress = 17;
  cats.SetMainMenuCat("TAB_1");
  EXPECT_EQ(cats.GetMainMenuCat()->currentProgress, 17);
  EXPECT_NE(cats.GetMainMenuCat(), cats.allBonklingsDummy[1].get());
}

TEST_F(Roster, LooksUpCatsByIdAndByItem) {
  Initialize();
  cats.allBonklingsDummy[0]->iapID = "com.tarnwick.starpack";
  cats.allBonklingsDummy[2]->iapID = "com.tarnwick.starpack";
  EXPECT_EQ(cats.GetBonklingWithId("TAB_1"), cats.allBonklingsDummy[1].get());
  // A miss gives roster cat 0, not null, so a caller cannot tell it from a real match by testing
  // the pointer.
  EXPECT_EQ(cats.GetBonklingWithId("tab_1"), cats.allBonklingsDummy[0].get()) << "exact match";

  const auto pack = cats.GetBonklingsWithIAP(IAPItem("com.tarnwick.starpack", "", "", 0, 0, 0));
  ASSERT_EQ(pack.size(), 2u);
  EXPECT_EQ(pack[0], cats.allBonklingsDummy[0].get());
  EXPECT_EQ(pack[1], cats.allBonklingsDummy[2].get());
  EXPECT_TRUE(cats.GetBonklingsWithIAP(IAPItem("com.tarnwick.coinst1", "", "", 0, 0, 0)).empty());
}

TEST_F(Roster, PoolTogglesAndResets) {
  Initialize();
  EXPECT_EQ(cats.GetPooledBonkling(), cats.bonklingPool[0].get());
  // The pool hands out its first inactive cat. Waking all three leaves none to hand out, and
  // putting them back to sleep makes cat 0 available again.
  cats.TogglePooledBonkling(true);
  EXPECT_EQ(cats.GetPooledBonkling(), nullptr) << "all pool cats are active";
  for (auto& cat : cats.bonklingPool) EXPECT_TRUE(cat->agent->enabled());

  cats.bonklingPool[1]->point = 5;
  cats.ResetAllPooledEnemyStats();
  EXPECT_EQ(cats.bonklingPool[1]->point, 0);
  cats.TogglePooledBonkling(false);
  EXPECT_EQ(cats.GetPooledBonkling(), cats.bonklingPool[0].get());
  for (auto& cat : cats.bonklingPool) EXPECT_FALSE(cat->agent->enabled());
}

TEST_F(Roster, ASecondCatManagerDestroysItself) {
  runner().Step();
  engine::GameObject& again = scene().CreateGameObject("CatManager (again)");
  again.AddComponent<CatManager>();
  runner().Step();
  EXPECT_EQ(CatManager::instance.get(), &cats);
  EXPECT_EQ(scene().FindPath("/CatManager (again)"), nullptr);
}

}  // namespace
