#pragma once
// A tiny flat arena with real physics and navigation for the cat's own behaviour: a square
// platform whose top is y = 0 under the "Map" volume, a ledge of plain floor off its west
// edge (a cat out there has left the map but is not falling), nothing east of it, and the
// "Eliminate" zone far below. A game manager holds the match; cats are built from the real
// template and placed the way the match set-up places them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cat/bonkling.h"
#include "core/game_manager.h"
#include "support/game_fixture.h"
#include "support/table_cases.h"

namespace engine {
class Text;
class NavMeshSurface;
}  // namespace engine

namespace cattest {

inline constexpr float kMapHalfSize = 15.f;  // the platform and the "Map" volume: |x|, |z| <= 15
inline constexpr float kLedgeWestEnd = -35.f;
inline constexpr float kZoneTop = -2.5f;

// Table cases print and are named by their `name` field.
using testsupport::CaseName;
using testsupport::PrintTo;

class CatTest : public testsupport::GameFixture {
 protected:
  static constexpr double kFrame = 0.02;  // one physics step per frame

  CatTest();

  void Frames(int count);
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
  // Frames until `done` holds; false if it did not within the time.
  template <class Predicate>
  bool FramesUntil(Predicate done, double maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds / kFrame + 0.5); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  // The player's cat (number 0), heading `yaw` degrees, placed as the set-up places it.
  Bonkling& AddPlayer(engine::Vector3 position, float yaw = 0.f);
  // A bot with the next number, released as at the end of the countdown (agent on).
  Bonkling& AddBot(engine::Vector3 position, float yaw = 0.f, int points = 0);
  // A spot bots may idle at.
  engine::Transform& AddSpawnPoint(engine::Vector3 position);
  void StartMatch() { gameManager->matchStarted = true; }
  // Paths on the platform for the agents; without it agents have no path and leave their
  // bodies alone, which keeps bumps and pushes free of steering.
  void BuildNavMesh();
  // Puts the cat down in the elimination zone; the touch is reported after the next step.
  void DropIntoZone(Bonkling& cat);
  // What a cat touching the zone hears (for touches physics can no longer make).
  engine::Collision ZoneCollision() const;

  GameManager* gameManager = nullptr;
  engine::Text* killFeedText = nullptr;
  engine::GameObject* zone = nullptr;
  engine::NavMeshSurface* surface = nullptr;

 private:
  Bonkling& BuildCat(const std::string& id);
  engine::GameObject* templates_ = nullptr;
  int nextBotNumber_ = 1;
};

}  // namespace cattest
