#pragma once
// `--bots K`: matches with another number of bots than the content's. The game needs a spawn
// point, a name and a colour per cat; the maps, names and colours of the content are topped up
// at run time, before the first match is set up, so the match set-up itself runs unchanged.
//
// Placed cats must not touch: they are live from the moment they are placed, and a bump before
// the release throws a cat for good (a push only ends once the match runs). So each new point
// is checked against the real outline of a cat facing the middle of the map, as the set-up
// turns it: its bumper boxes and its weak spot, which sticks out at the back.
#include <string>
#include <vector>

#include "platform/core/math.h"

class Bonkling;
class GameManager;

namespace engine {
class GameObject;
}

namespace app::sim {

// What of a cat can touch, seen from above, in the cat's own frame (+Z its front): boxes and
// circles. Taken from a cat of the scene, so it follows the cat template.
struct CatOutline {
  struct Box {
    engine::Vector2 centre{0.f};
    engine::Vector2 half{0.f};  // along the cat's right and front
  };
  struct Circle {
    engine::Vector2 centre{0.f};
    float radius = 0.f;
  };
  std::vector<Box> boxes;
  std::vector<Circle> circles;
  float reach = 0.f;  // farthest point from the cat's centre
};
CatOutline OutlineOf(const Bonkling& cat);

// Places for `count` more cats on a platform, in arena coordinates: rings inside the walkable
// top of the arena's platform, outer rings first, each cat facing `middle` and touching
// neither the obstacles nor any cat standing on `taken`. Fewer come back when the platform
// has no more room.
std::vector<engine::Vector3> ExtraSpawnPoints(const engine::GameObject& arena,
                                              const CatOutline& cat, engine::Vector3 middle,
                                              const std::vector<engine::Vector3>& taken, int count);

// Sets the bot count of the manager and gives the map `mapIndex` (the one the next match will
// be played on) enough spawn points and the manager enough names and colours for bots + 1
// cats. False with the reason when the map cannot hold that many cats apart.
bool SetBotCount(GameManager& manager, int bots, int mapIndex, std::string* error);

}  // namespace app::sim
