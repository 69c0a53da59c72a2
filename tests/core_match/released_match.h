#pragma once
// Fixtures of the match tests: the match scene after start-up, and the same with a match
// set up and its cats released.
#include <gtest/gtest.h>

#include "cat/bonkling.h"
#include "platform/core/time.h"
#include "support/game_fixture.h"
#include "support/match_scene.h"

namespace testsupport {

inline constexpr double kStartUpSeconds = 1.0;
inline constexpr double kReleaseSeconds = 6.05;

class MatchSceneTest : public GameFixture {
 protected:
  // Builds the scene and runs the start-up to the main menu.
  void Build(const MatchSceneSpec& spec = {}) {
    built = BuildMatchScene(scene(), spec);
    gm = built.gameManager;
    runner().RunFor(kStartUpSeconds);
    ASSERT_EQ(gm->currentScene, "MAINMENU");
  }
  void PressStart() {
    pressTime = engine::Time::time();
    gm->OnStartButton();
  }
  // Runs until the given time after the button.
  void RunUntilAfterPress(double seconds) {
    runner().RunUntil([&] { return engine::Time::time() + 1e-9 >= pressTime + seconds; },
                      seconds + 1.0);
  }
  void SetUpAndRelease() {
    PressStart();
    ASSERT_TRUE(runner().RunUntil([&] { return gm->matchStarted; }, kReleaseSeconds + 1.0));
  }

  Bonkling& Cat(int number) { return *gm->inMatchBonkling.at(static_cast<std::size_t>(number)); }
  // What the cat's elimination zone does to the match's records.
  void Eliminate(int number) {
    Bonkling& cat = Cat(number);
    cat.isEliminated = true;
    cat.deathOrder = gm->maxEnemyCount - gm->GetRemainingInMatchBonklingCount();
    cat.landingFailed = true;
    if (cat.agent) cat.agent->SetEnabled(false);
  }

  MatchScene built;
  GameManager* gm = nullptr;
  double pressTime = 0.0;
};

class ReleasedMatchTest : public MatchSceneTest {
 protected:
  void SetUp() override {
    Build();
    SetUpAndRelease();
  }
};

}  // namespace testsupport
