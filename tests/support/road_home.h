#pragma once
// The real game on an in-process driver, taken to the points the road home from a match
// starts from: the main menu, a running match, a decided one. Frames are stepped one at a
// time so a test can see when each part of a screen appears.
#include <functional>
#include <string>

#include "app_drive/drive_fixture.h"
#include "cat/bonkling.h"
#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/selectable.h"

namespace testsupport {

class RoadHomeTest : public drivetest::DriveTest {
 protected:
  GameManager& gm() { return *GameManager::instance; }
  double Now() const { return engine::Time::time(); }

  void Frame() {
    Run("frames 1");
    AfterFrame();
  }
  // For a test that watches something every frame.
  virtual void AfterFrame() {}
  // Frames until `done` holds; false if `limitSeconds` of game time pass first.
  bool RunUntil(const std::function<bool()>& done, double limitSeconds) {
    const double until = Now() + limitSeconds;
    while (!done()) {
      if (Now() > until) return false;
      Frame();
    }
    return true;
  }
  void RunFor(double seconds) {
    const double until = Now() + seconds;
    while (Now() < until) Frame();
  }

  // Start-up, the start button, the set-up: true once the cats are released.
  bool StartMatch() {
    if (!RunUntil([&] { return GameManager::instance && gm().currentScene == "MAINMENU"; }, 10.0))
      return false;
    if (Run("click /MainMenuCanvas/StartButton") != "ok") return false;
    // A first match waits on its hint panel: the player reads it and presses its button.
    metFirstMatchHint = false;
    return RunUntil(
        [&] {
          const engine::GameObject* hint = gm().newbiePanel.get();
          if (!metFirstMatchHint && hint && hint->activeInHierarchy()) {
            metFirstMatchHint = true;
            if (Run("click /NewbiePanel/Dialog/GotItButton") != "ok") return true;
          }
          return gm().matchStarted;
        },
        30.0) &&
           gm().matchStarted;
  }
  // The last StartMatch met the first-match hint (and closed it).
  bool metFirstMatchHint = false;

  // The player's cat out first: every bot survives and the player finishes last.
  void EliminatePlayerFirst(int lastHitBy) {
    Bonkling& player = *gm().mainCharacterBonklingRef;
    player.isEliminated = true;
    player.deathOrder = 0;
    player.lastHitByPlayer = lastHitBy;
  }

  // Decides the match as the game would and runs the result screen until its quit button can
  // be pressed.
  bool DecideAndShowResult(bool win) {
    gm().EndMatch(win);
    return RunUntil([&] { return QuitUsable(); }, 10.0);
  }

  bool QuitUsable() {
    const engine::Button* quit = gm().quitMatchButton.get();
    return quit && quit->gameObject().activeInHierarchy() && quit->IsInteractable();
  }

  // The quit button, then the clean-up and the payment's count-ups, to the main menu.
  bool LeaveThroughQuit() {
    if (Run("click /MatchCanvas/ResultPanel/QuitMatchButton") != "ok") return false;
    if (!RunUntil([&] { return gm().currentScene == "MAINMENU" && gm().finalCoinReward == 0; },
                  10.0))
      return false;
    RunFor(0.5);
    return true;
  }
};

}  // namespace testsupport
