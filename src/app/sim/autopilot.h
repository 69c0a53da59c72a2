#pragma once
// Plays the player's cat in a simulated match the way a thumb would: one press on the stick
// area, drags towards the chosen heading, one release at the end. Everything goes through the
// real pointer events and the real stick, so the cat is steered by the game's own code.
//
// The plan is a simple one: chase the nearest cat still in play, and when the way to it
// would take the cat's centre over the edge, head for the middle of the map for a moment
// instead. The ground is told by the navigation mesh the bots walk on.
#include <optional>

#include "platform/core/math.h"

class GameManager;

namespace engine {
class Scene;
}

namespace app::sim {

class Autopilot {
 public:
  // Screen pixels between the press point and the dragged finger: well past any drag
  // threshold, within the stick's reach.
  static constexpr float kDragPixels = 80.f;
  // Metres ahead of the cat's centre where the ground is looked for.
  static constexpr float kLookAhead = 1.6f;
  // Game seconds a turn away from the edge is held, so the cat does not swing back and forth
  // on the edge between its quarry and the middle.
  static constexpr double kRetreatSeconds = 0.5;

  // Call before every frame of a running match. Presses the stick the first time, then drags
  // when the wanted heading has moved; does nothing once the player's cat is out.
  void Steer(engine::Scene& scene, const GameManager& manager);
  // Lifts the finger (if it is down). The cat keeps its last heading, as in the game.
  void Release();
  bool holding() const { return held_; }

  // The heading the plan wants for the player's cat now, in degrees clockwise from +Z (the
  // same compass as the stick: up on the screen is +Z); nullopt when there is no cat to steer.
  std::optional<float> WantedHeading(engine::Scene& scene, const GameManager& manager);

 private:
  bool held_ = false;
  engine::Vector2 origin_{0.f};  // the press point
  engine::Vector2 finger_{0.f};  // where the finger is now
  std::optional<float> sentHeading_;
  double retreatUntil_ = -1.0;  // game time until which the cat heads for the middle
};

}  // namespace app::sim
