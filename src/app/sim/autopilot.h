#pragma once
// Plays the player's cat in a simulated match the way a thumb would: one press on the stick
// area, drags towards the chosen heading, one release at the end. Everything goes through the
// real pointer events and the real stick, so the cat is steered by the game's own code.
//
// The plan is a simple one: chase the nearest cat still on the map, and whenever the way
// ahead has no ground under it, head for the middle of the map instead.
#include <optional>

#include "platform/core/math.h"

class GameManager;
class Bonkling;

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

  // Call before every frame of a running match. Presses the stick the first time, then drags
  // when the wanted heading has moved; does nothing once the player's cat is out.
  void Steer(engine::Scene& scene, const GameManager& manager);
  // Lifts the finger (if it is down). The cat keeps its last heading, as in the game.
  void Release();
  bool holding() const { return held_; }

  // The heading the plan wants for the player's cat, in degrees clockwise from +Z (the same
  // compass as the stick: up on screen is +Z); nullopt when there is no cat to steer.
  static std::optional<float> WantedHeading(engine::Scene& scene, const GameManager& manager);

 private:
  bool held_ = false;
  engine::Vector2 origin_{0.f};  // the press point
  engine::Vector2 finger_{0.f};  // where the finger is now
  std::optional<float> sentHeading_;
};

}  // namespace app::sim
