#pragma once
// The layers the scene's colliders sit on, and which layers meet. A trigger meets only the
// layers of the objects its handler reacts to, so the physics never tests a cat's weak spot
// against the floor, its ground checker against another cat, or a cat's bumpers against the
// map volume: most of what a match step used to spend in the narrow phase.
#include <string_view>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

inline constexpr int kDefaultLayer = 0;   // the floor, the elimination zone, the menu stage
inline constexpr int kCatLayer = 8;       // a cat's own object: its bumpers ("Bonkling")
inline constexpr int kObstacleLayer = 9;  // obstacles that bounce cats ("Interactable")
inline constexpr int kMapVolumeLayer = 10;  // the volume over the playable map ("Map")
inline constexpr int kWeakSpotLayer = 11;
inline constexpr int kGroundCheckerLayer = 12;

// Tags the object and puts it on that tag's layer.
void TagWithLayer(engine::GameObject& object, std::string_view tag);

// Makes the scene's physics keep the layers above apart as the handlers need. Call once the
// scene has its physics; changes nothing without.
void SetUpCollisionLayers(engine::Scene& scene);

}  // namespace content
