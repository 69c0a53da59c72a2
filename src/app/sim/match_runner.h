#pragma once
// One simulated match, played in a fresh session scene: the main scene without meshes, the
// game's own frame at a fixed 1/60 s, the start button pressed through the event system and
// the player's cat steered by the autopilot through the stick.
//
// How a match ends here: at the decision (the game's matchEnded) the figures are taken, the
// finger comes off the stick, and the player leaves through the result screen's quit button
// once it can be pressed. The clean-up brings the cat home and pays the reward into the saved
// data, then the scene is thrown away. Where the saved data is kept from match to match (a
// data directory, a progression run) the next match's start-up reads it back, so the map
// sequence advances and the player record grows as in a player's session.
#include <memory>
#include <optional>
#include <string>

#include "app/sim/autopilot.h"

class GameManager;

namespace engine {
class HeadlessRunner;
class Scene;
}  // namespace engine

namespace app::sim {

// Game seconds at the most that the result screen and then the clean-up may take.
inline constexpr double kResultLimitSeconds = 30.0;

struct MatchSettings {
  std::optional<int> bots;          // unset: the content's bot count
  std::string mapId;                // empty: the map sequence chooses, as in the game
  double timeLimitSeconds = 180.0;  // game seconds after the release
  // Game seconds the result screen may take to offer its quit button. A match given up at
  // the time limit that the game has still not decided by then is left as it stands.
  double resultLimitSeconds = kResultLimitSeconds;
};

struct MatchRecord {
  std::string mapId;
  int cats = 0;  // in the match, the player's cat included
  bool decided = false;
  bool timedOut = false;  // not decided within the time limit
  int place = 0;          // 1 for a win; 0 when not decided
  int playerEliminations = 0;
  int eliminations = 0;               // cats out, by the decision or the time limit
  int eliminationsWithoutHitter = 0;  // of those, the ones nobody was credited for
  double matchSeconds = 0.0;          // from the release of the cats to the decision or limit
  // The whole session: start-up, set-up, match, result screen, clean-up and payment.
  double simulatedSeconds = 0.0;
  int frames = 0;
  // The player's progression once this match has been paid.
  int coin = 0;
  float exp = 0.f;
  int rank = 0;
  int grandPrixCompleted = 0;
};

// Game seconds at the least between the decision and the main menu: the result screen's rows
// before its quit button, the clean-up and the reward icons' flight.
inline constexpr double kLeaveSeconds = 3.0;

// A session scene with its match: built, started through the main menu and run up to the
// release of the cats, then stepped with the autopilot. The benchmarks measure its frames.
class MatchSession {
 public:
  MatchSession();
  ~MatchSession();
  MatchSession(const MatchSession&) = delete;
  MatchSession& operator=(const MatchSession&) = delete;

  // A new scene, start-up, the start button, the set-up; true once the cats are released.
  // False with the reason when the game does not get there.
  bool Start(const MatchSettings& settings, std::string* error);
  // After the decision: the quit button as soon as it can be pressed (waiting at most
  // `resultLimitSeconds`), then the clean-up and the payment up to the main menu. False with
  // the reason when the game does not get there.
  bool Leave(std::string* error, double resultLimitSeconds = kResultLimitSeconds);

  // One frame of the running match, the autopilot steering first.
  void Step();
  bool decided() const;
  // Game seconds since the release of the cats.
  double secondsSinceRelease() const;
  // Cats of the match still on the map.
  int catsInPlay() const;

  engine::HeadlessRunner& runner() { return *runner_; }
  engine::Scene& scene();
  GameManager& manager() { return *manager_; }
  Autopilot& autopilot() { return pilot_; }

 private:
  std::unique_ptr<engine::HeadlessRunner> runner_;
  GameManager* manager_ = nullptr;
  Autopilot pilot_;
  double released_ = 0.0;

};

// Plays one match in a fresh session scene and leaves it through the result screen. The
// session (saved data, seed) must be open. A match given up at the time limit that the game
// never decides has no result screen: its scene goes as it stands, the match unpaid (the
// figures are those at that moment). False with the reason when the game never offers a
// match or never brings the player home from a decided one.
bool PlayMatch(const MatchSettings& settings, MatchRecord* record, std::string* error);

}  // namespace app::sim
