// Leaving a match: the quit button takes one press, the clean-up freezes and hides every cat
// of the match, brings the player's cat home to the menu stage and pays the reward, and waits
// where a between-match advert would sit only when one is due.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "cat/camera_follow.h"
#include "platform/ui/canvas.h"
#include "support/road_home.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;
using testsupport::RoadHomeTest;

struct PauseCase {
  const char* name;
  bool firstGameSinceLaunched;
  int noIntAds;
  int matchPlayed;  // after the result screen has counted this match
  bool doubled;
  bool pauses;
};

// Between-match adverts start after two matches here.
constexpr int kAdvertsAfter = 2;

const PauseCase kPauses[] = {
    {"AnEvenMatchAfterTheAdvertsHaveStarted", false, 0, 4, false, true},
    {"NeverAfterTheFirstMatchOfARun", true, 0, 4, false, false},
    {"NeverForAPlayerWithoutBetweenMatchAdverts", false, 1, 4, false, false},
    {"NeverBeforeTheAdvertsStart", false, 0, 2, false, false},
    {"NeverAfterAnOddMatch", false, 0, 5, false, false},
    {"NeverAfterADoubledReward", false, 0, 4, true, false},
};

class BetweenMatchPause : public RoadHomeTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(BetweenMatchPause, WaitsHalfASecondOnlyWhenAnAdvertIsDue) {
  const PauseCase& c = GetParam();
  ASSERT_TRUE(StartMatch());
  GameManager& g = gm();
  g.intAdStartAfterMatch = kAdvertsAfter;
  g.matchPlayed = c.matchPlayed - 1;
  ASSERT_TRUE(DecideAndShowResult(true));
  ASSERT_EQ(g.matchPlayed, c.matchPlayed);
  g.firstGameSinceLaunched = c.firstGameSinceLaunched;
  g.noIntAds = c.noIntAds;
  g.doubleRewardAdWatched = c.doubled;

  const double pressed = Now();
  ASSERT_EQ(Run("click /MatchCanvas/ResultPanel/QuitMatchButton"), "ok");
  ASSERT_TRUE(RunUntil([&] { return g.currentScene == "MAINMENU"; }, 3.0));
  // The press reaches the button a frame after the click begins.
  const double cleanUp = Now() - pressed - 1.0 / 60.0;
  const double expected = c.pauses ? 1.1 : 0.6;
  EXPECT_GE(cleanUp, expected - 1e-6);
  EXPECT_LE(cleanUp, expected + 2.0 / 60.0 + 1e-6);
  EXPECT_FALSE(g.firstGameSinceLaunched);
}

INSTANTIATE_TEST_SUITE_P(Conditions, BetweenMatchPause, ::testing::ValuesIn(kPauses),
                         testsupport::CaseName());

TEST_F(RoadHomeTest, TheQuitButtonPressedTwiceCleansUpAndPaysOnce) {
  ASSERT_TRUE(StartMatch());
  GameManager& g = gm();
  ASSERT_TRUE(DecideAndShowResult(true));
  const int coinBefore = g.coin;
  ASSERT_EQ(Run("click /MatchCanvas/ResultPanel/QuitMatchButton"), "ok");
  EXPECT_FALSE(g.quitMatchButton->interactable);
  // A second press, through the screen and through the button's own handler.
  ASSERT_EQ(Run("click /MatchCanvas/ResultPanel/QuitMatchButton"), "ok");
  ASSERT_TRUE(RunUntil([&] { return g.currentScene == "MAINMENU"; }, 3.0));
  RunFor(1.5);
  EXPECT_EQ(g.coin, coinBefore + g.matchRewardRank.at(0).coinAmount);

  // The next result screen makes it usable again.
  ASSERT_TRUE(StartMatch());
  ASSERT_TRUE(DecideAndShowResult(true));
  EXPECT_TRUE(g.quitMatchButton->interactable);
}

TEST_F(RoadHomeTest, TheCleanUpHidesTheMatchAndBringsThePlayersCatHome) {
  ASSERT_TRUE(StartMatch());
  GameManager& g = gm();
  // One bot already out and falling: the clean-up stops its fall too.
  Bonkling& fallen = *g.inMatchBonkling.at(3);
  fallen.isEliminated = true;
  ASSERT_TRUE(DecideAndShowResult(true));
  ASSERT_TRUE(LeaveThroughQuit());

  Bonkling& player = *g.mainCharacterBonklingRef;
  for (const auto& cat : g.inMatchBonkling) {
    if (cat.get() == &player) continue;
    EXPECT_FALSE(cat->gameObject().activeSelf()) << cat->playerName << " still shown";
    EXPECT_TRUE(cat->landingFailed);
    EXPECT_FALSE(cat->rigidbodyRef->useGravity) << cat->playerName << " still falls";
    EXPECT_FALSE(cat->agent->enabled());
  }
  EXPECT_TRUE(player.gameObject().activeInHierarchy());
  // On the menu stage (it settles there a little), far from the arena.
  EXPECT_LT(glm::distance(player.transform().position(), g.mainCharacterSpawnPoint->position()),
            0.1f);
  EXPECT_EQ(player.point, 0);
  EXPECT_EQ(player.playerNumber, -1);
  EXPECT_FALSE(g.mainCharacterCam->gameObject().activeSelf());
  EXPECT_FALSE(g.camFollowScriptRef->enabled());
  EXPECT_FALSE(g.particleCam->gameObject().activeInHierarchy());
  EXPECT_FALSE(g.victoryBG->activeSelf());
  EXPECT_FALSE(g.matchCanvas->enabled());
  EXPECT_TRUE(g.mainMenuCanvas->enabled());
  EXPECT_TRUE(g.getCoinButton->gameObject().activeSelf());
  EXPECT_TRUE(g.getCoinButton->interactable);
  EXPECT_FALSE(g.matchStarted);
  EXPECT_TRUE(g.matchEnded);
  EXPECT_EQ(g.currentScene, "MAINMENU");
}

TEST_F(RoadHomeTest, TheBlockerStaysUpWhileTheRewardFliesHome) {
  ASSERT_TRUE(StartMatch());
  GameManager& g = gm();
  ASSERT_TRUE(DecideAndShowResult(false));
  ASSERT_EQ(Run("click /MatchCanvas/ResultPanel/QuitMatchButton"), "ok");
  ASSERT_TRUE(RunUntil([&] { return g.currentScene == "MAINMENU"; }, 3.0));
  EXPECT_TRUE(g.genericBlockerPanel->activeInHierarchy());
  EXPECT_NE(Run("click /MainMenuCanvas/StartButton").rfind("error", 0), std::string::npos)
      << "the start button is covered while the icons fly";
  // The rank check after the experience count-up takes it down.
  ASSERT_TRUE(RunUntil([&] { return !g.genericBlockerPanel->activeInHierarchy(); }, 3.0));
}

}  // namespace
