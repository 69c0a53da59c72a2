#pragma once
// Plays whole matches headless with real physics and navigation: the start-up, the start
// button, a player who steers through the on-screen stick, five bots, up to the decision.
// While it plays it watches the rules that a whole match must keep.
#include <string>
#include <vector>

#include "cat/bonkling.h"
#include "platform/core/headless_runner.h"
#include "support/match_scene.h"

namespace testsupport {

// What one frame of a match may do to a cat, checked after every frame.
struct CatSnapshot {
  bool eliminated = false;
  int point = 0;
  int kill = 0;
};

class MatchDriver {
 public:
  // Builds the match scene in `runner`'s scene with the simulation installed, and runs the
  // start-up to the main menu.
  MatchDriver(engine::HeadlessRunner& runner, const MatchSceneSpec& spec = {});

  // How long the player hunts bots before it drives off the map.
  void SetHuntSeconds(double seconds) { huntSeconds_ = seconds; }
  // Presses the start button and plays until the cats are released.
  bool StartMatch();
  // One frame: the stick steers, the frame runs, the rules are checked.
  void Step();
  // Plays until the match is decided or `maxSeconds` of game time have passed.
  bool PlayUntilDecided(double maxSeconds);

  GameManager& gameManager() const { return *built_.gameManager; }
  const MatchScene& built() const { return built_; }
  Bonkling& Cat(int number) const;
  int catCount() const;

  // Rule breaks seen so far, one line each; empty when every frame kept the rules.
  const std::vector<std::string>& violations() const { return violations_; }
  // Player numbers in the order the cats were seen eliminated.
  const std::vector<int>& eliminationOrder() const { return eliminationOrder_; }
  int creditedEliminations() const { return credited_; }
  // The player's place as seen from outside when the match was decided: first when the
  // player was still in, else behind every cat still in at that moment. -1 before that.
  int expectedPlayerPlace() const { return expectedPlace_; }
  // How many other cats went out in the very frame the match was decided (their place
  // against the player's is then a matter of the order inside the physics step).
  int eliminatedInTheDecidingFrame() const { return decidingFrameEliminations_; }

 private:
  void Steer();
  void Observe();

  engine::HeadlessRunner& runner_;
  MatchScene built_;
  std::vector<CatSnapshot> before_;
  std::vector<std::string> violations_;
  std::vector<int> eliminationOrder_;
  std::vector<int> newlyOut_;  // eliminated in the last frame
  int credited_ = 0;
  int expectedPlace_ = -1;
  int decidingFrameEliminations_ = 0;
  double nextSteerTime_ = 0.0;
  double releaseTime_ = 0.0;
  double huntSeconds_ = 40.0;
  bool gaveUp_ = false;
  bool pressed_ = false;
};

}  // namespace testsupport
