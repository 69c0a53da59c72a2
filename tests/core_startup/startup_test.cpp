/*
 * Checks a game manager's start-up on a small built scene, in simulated time. The fixture builds
 * the scene before each test body, but the start sequence begins only with the first runner step,
 * so a test can set fields before it. From there the tests move time with Step and RunFor and read
 * the manager's public fields on either side of a wait. The later tests use the same set-up for
 * the duplicate manager, the back key, the revive countdown and delayed actions.
 */
#include <gtest/gtest.h>

#include "platform/core/input.h"
#include "support/game_fixture.h"
#include "support/roster_scene.h"

namespace {

using testsupport::GameFixture;

class StartUp : public GameFixture {
 protected:
  // Must stay declared before gm: members initialise in declaration order, and gm binds to the
  // manager held in here.
  testsupport::RosterScene built = testsupport::BuildRosterScene(scene());
  GameManager& gm = *built.gameManager;
};

TEST_F(StartUp, ReachesTheMainMenuAfterItsThreeWaitsAndNotBefore) {
  runner().Step();  // Start runs and the sequence begins
  EXPECT_TRUE(gm.loadingPanel->activeSelf());
  EXPECT_FALSE(gm.gameLoaded);
  EXPECT_EQ(gm.currentScene, "");

  runner().RunFor(0.65);
  EXPECT_TRUE(gm.loadingPanel->activeSelf()) << "shown for at least 0.7 s";
  EXPECT_FALSE(gm.gameLoaded);
  EXPECT_EQ(gm.currentScene, "");

  // Brings the total to about 0.77 s, so the sequence has to end between roughly 0.67 s and this
  // point.
  runner().RunFor(0.1);
  EXPECT_FALSE(gm.loadingPanel->activeSelf());
  EXPECT_TRUE(gm.gameLoaded);
  EXPECT_EQ(gm.currentScene, "MAINMENU");
}

TEST_F(StartUp, InitialisesTheCatsAndTheNotificationServiceOnTheWay) {
  runner().Step();
  EXPECT_EQ(notifications().initializeCount, 1);
  // Fatal on failure, because the next lines dereference lastInit.
  ASSERT_TRUE(notifications().lastInit);
  EXPECT_EQ(notifications().lastInit->firstNotificationId, 0);
  EXPECT_FALSE(notifications().lastInit->incrementalIds);
  EXPECT_TRUE(built.catManager->allBonklingsDummy.empty()) << "not before the first wait";
  runner().RunFor(0.15);
  EXPECT_EQ(built.catManager->allBonklingsDummy.size(), 3u);
  EXPECT_NE(built.catManager->GetMainMenuCat(), nullptr);
}

struct VideoCase {
  int matchPlayed;
  bool prepared;
};
class FirstLaunchVideo : public StartUp, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(FirstLaunchVideo, IsPreparedOnlyBeforeTheFirstMatch) {
  // Set before the first step, so the start sequence already sees this count.
  gm.matchPlayed = GetParam().matchPlayed;
  runner().RunFor(1.0);
  ASSERT_TRUE(gm.gameLoaded);
  EXPECT_EQ(gm.videoPlayer->isPrepared(), GetParam().prepared);
}
// Zero and one sit on either side of the boundary; a negative count is treated like no match
// played.
INSTANTIATE_TEST_SUITE_P(MatchesPlayed, FirstLaunchVideo,
                         ::testing::Values(VideoCase{0, true}, VideoCase{-1, true},
                                           VideoCase{1, false}, VideoCase{12, false}));

TEST_F(StartUp, ASecondGameManagerDestroysItselfAndTheFirstKeepsItsState) {
  runner().RunFor(1.0);
  ASSERT_EQ(GameManager::instance.get(), &gm);
  // A marker value: it would be lost if the second manager reset or replaced the first one's
  // state.
  gm.matchPlayed = 7;
  engine::GameObject& second = scene().CreateGameObject("GameManager (again)");
  second.AddComponent<GameManager>();
  runner().Step();
  EXPECT_EQ(scene().FindPath("/GameManager (again)"), nullptr);
  EXPECT_EQ(GameManager::instance.get(), &gm);
  EXPECT_EQ(gm.matchPlayed, 7);
  EXPECT_EQ(gm.currentScene, "MAINMENU");
}

TEST_F(StartUp, TheBackKeyOpensTheQuitPromptOnTheMainMenuOnly) {
  // Press and release are each followed by a step, so they reach the game in separate frames.
  auto releaseBack = [this] {
    engine::Input::QueueKey("Escape", true);
    runner().Step();
    engine::Input::QueueKey("Escape", false);
    runner().Step();
  };
  releaseBack();  // during the loading screen, before there is a scene state
  EXPECT_FALSE(gm.quitGamePanel->activeSelf());

  runner().RunFor(1.0);
  gm.currentScene = "MATCH";
  releaseBack();
  EXPECT_FALSE(gm.quitGamePanel->activeSelf());

  gm.currentScene = "MAINMENU";
  releaseBack();
  EXPECT_TRUE(gm.quitGamePanel->activeSelf());

  // With the prompt up the back key does nothing more (it does not close it either).
  releaseBack();
  EXPECT_TRUE(gm.quitGamePanel->activeSelf());

  // Closing is not immediate: the panel stays active for 0.45 s and must be gone by about 0.55 s.
  gm.ToggleQuitGameUI(false);
  runner().RunFor(0.45);
  EXPECT_TRUE(gm.quitGamePanel->activeSelf());
  runner().RunFor(0.1);
  EXPECT_FALSE(gm.quitGamePanel->activeSelf());
}

TEST_F(StartUp, AReviveCountdownThatCrossesZeroStopsWithTheValueReached) {
  runner().Step();
  gm.onCountdown = true;
  // One step leaves 0.01 - 0.01667 = -0.00667, and that negative value is kept rather than clamped
  // to zero.
  gm.saveCatCountdown = 0.01f;
  runner().Step();  // 1/60 s is more than what was left
  EXPECT_FALSE(gm.onCountdown);
  EXPECT_LT(gm.saveCatCountdown, 0.f);
  EXPECT_NEAR(gm.saveCatCountdown, 0.01f - 1.f / 60.f, 1e-5f);
}

TEST_F(StartUp, DelayedActionRunsOnceAfterItsDelay) {
  runner().Step();
  int runs = 0;
  gm.StartSequence(gm.DelayedAction(0.5f, [&runs] { ++runs; }));
  runner().Step(29);  // 29/60 s, short of the delay
  EXPECT_EQ(runs, 0);
  // Runs well past a second 0.5 s period, so an action that repeated would be counted twice.
  runner().RunFor(1.0);
  EXPECT_EQ(runs, 1);
}

TEST(Separators, AreTheSavedRecordCharacters) {
  EXPECT_EQ(GameManager::spliter_colon[0], ':');
  EXPECT_EQ(GameManager::spliter_coma[0], ',');
  EXPECT_EQ(GameManager::spliter_dot[0], '.');
  EXPECT_EQ(GameManager::spliter_stroke[0], '|');
  EXPECT_EQ(GameManager::splitter_percent[0], '%');
  EXPECT_EQ(GameManager::splitter_slash[0], '/');
  EXPECT_EQ(GameManager::splitter_double[0], 'E');
  EXPECT_EQ(GameManager::splitter_under[0], '_');
}

}  // namespace
