// The revive offer: a panel with a three-second countdown in which the player may watch an
// advert instead of taking the loss; declining or letting it run out opens the result screen
// once, accepting keeps the panel and opens none. And the re-set-up, which puts the cats
// still in back on spawn points.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>

#include "platform/ui/graphic.h"
#include "support/road_home.h"

namespace {

using testsupport::RoadHomeTest;

class ReviveOffer : public RoadHomeTest {
 protected:
  // The player's cat is out; the match flow itself never offers the revive, a script does.
  void OfferRevive() {
    ASSERT_TRUE(StartMatch());
    EliminatePlayerFirst(-1);
    ASSERT_EQ(Run("call /GameManager GameManager AttemptToSaveCatWithAds"), "ok");
    ASSERT_TRUE(RunUntil([&] { return gm().onCountdown; }, 2.0));
    EXPECT_TRUE(gm().saveCatWatchAdPanel->activeInHierarchy());
  }
  // How many result screens have started: each counts the match once.
  int ResultScreens() const { return GameManager::instance->matchPlayed; }
};

TEST_F(ReviveOffer, DecliningClosesThePanelAndOpensOneResultScreen) {
  OfferRevive();
  ASSERT_EQ(Run("click /MatchCanvas/SaveCatWatchAdPanel/Dialog/NoThanksButton"), "ok");
  EXPECT_FALSE(gm().onCountdown);
  RunFor(2.0);
  EXPECT_FALSE(gm().saveCatWatchAdPanel->activeInHierarchy());
  EXPECT_TRUE(gm().resultShown);
  EXPECT_EQ(ResultScreens(), 1);
  EXPECT_FALSE(gm().lastGameWon);
}

TEST_F(ReviveOffer, AcceptingKeepsThePanelAndOpensNoResultScreen) {
  OfferRevive();
  ASSERT_EQ(Run("click /MatchCanvas/SaveCatWatchAdPanel/Dialog/WatchAdButton"), "ok");
  RunFor(3.0);
  EXPECT_TRUE(gm().rematchAdWatched);
  EXPECT_FALSE(gm().onCountdown);
  EXPECT_TRUE(gm().saveCatWatchAdPanel->activeInHierarchy());
  EXPECT_FALSE(gm().resultShown);
  EXPECT_EQ(ResultScreens(), 0);
}

TEST_F(ReviveOffer, TheCountdownRunsOutAfterThreeSecondsIntoOneResultScreen) {
  OfferRevive();
  const double began = Now();
  float lastFill = 1.f;
  while (gm().onCountdown && Now() - began < 5.0) {
    const float fill = gm().saveCatTimerProgressBar->fillAmount;
    EXPECT_LE(fill, lastFill + 1e-6f) << "the bar only empties";
    lastFill = fill;
    Frame();
  }
  EXPECT_NEAR(Now() - began, 3.0, 2.0 / 60.0);
  EXPECT_LE(gm().saveCatCountdown, 0.f);
  RunFor(1.0);
  EXPECT_FALSE(gm().saveCatWatchAdPanel->activeInHierarchy());
  EXPECT_EQ(ResultScreens(), 1);
}

TEST_F(ReviveOffer, AMatchWithOneCatLeftStopsTheCountdownAtOnce) {
  ASSERT_TRUE(StartMatch());
  for (const auto& cat : gm().inMatchBonkling)
    if (cat.get() != gm().mainCharacterBonklingRef.get()) cat->isEliminated = true;
  ASSERT_EQ(Run("call /GameManager GameManager AttemptToSaveCatWithAds"), "ok");
  // The panel shows after 1 s; the countdown would begin half a second later.
  RunFor(1.5 + 2.0 / 60.0);
  EXPECT_FALSE(gm().onCountdown);
  EXPECT_GT(gm().saveCatCountdown, 2.9f);
  EXPECT_TRUE(gm().resultShown);
}

TEST_F(ReviveOffer, TheFramesCountdownStopsBelowZeroAndKeepsTheValueReached) {
  ASSERT_TRUE(RunUntil([&] { return GameManager::instance && gm().gameLoaded; }, 10.0));
  gm().onCountdown = true;
  gm().saveCatCountdown = 0.01f;
  Frame();
  EXPECT_FALSE(gm().onCountdown);
  EXPECT_LT(gm().saveCatCountdown, 0.f);
}

TEST_F(RoadHomeTest, TheReSetUpPutsTheCatsStillInBackOnSpawnPoints) {
  ASSERT_TRUE(StartMatch());
  GameManager& g = gm();
  Bonkling& player = *g.mainCharacterBonklingRef;
  Bonkling& out = *g.inMatchBonkling.at(1);
  out.isEliminated = true;
  out.gameObject().SetActive(false);
  player.point = 3;
  player.isEliminated = true;
  player.landingFailed = true;
  g.matchEnded = true;
  ASSERT_EQ(Run("call /GameManager GameManager ResetupMatch"), "ok");
  RunFor(0.6 + 2.0 / 60.0);

  EXPECT_FALSE(g.matchEnded);
  EXPECT_FALSE(player.isEliminated);
  EXPECT_FALSE(player.landingFailed);
  EXPECT_TRUE(player.gameObject().activeInHierarchy());
  EXPECT_EQ(player.point, 3) << "points stay";
  EXPECT_TRUE(g.mainCharacterCam->gameObject().activeInHierarchy());
  EXPECT_FALSE(out.gameObject().activeSelf()) << "an eliminated bot stays hidden";

  // Every cat still in stands on a spawn point of the map, none on the same one.
  std::vector<engine::Vector3> points;
  for (const auto& anchor : g.mapsAvailable.at(static_cast<std::size_t>(g.chosenMapIndex)).availableSpawnPos)
    points.push_back(anchor->position());
  std::set<std::size_t> taken;
  for (const auto& cat : g.inMatchBonkling) {
    if (cat->isEliminated) continue;
    EXPECT_TRUE(cat->gameObject().activeInHierarchy()) << cat->playerName;
    if (cat->isEnemy) {
      EXPECT_TRUE(cat->agent->enabled()) << cat->playerName;
    }
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
      if (glm::distance(cat->transform().position(), points[i]) <
          glm::distance(cat->transform().position(), points[nearest]))
        nearest = i;
    // A frame of driving at most away from it.
    EXPECT_LT(glm::distance(glm::vec2(cat->transform().position().x, cat->transform().position().z),
                            glm::vec2(points[nearest].x, points[nearest].z)),
              1.0f)
        << cat->playerName;
    EXPECT_TRUE(taken.insert(nearest).second) << cat->playerName << " shares a spawn point";
  }
}

}  // namespace
