#include "content/collision_layers.h"

#include <algorithm>
#include <span>
#include <string>

#include "cat/critical_hit_spot.h"
#include "cat/ground_checker.h"
#include "platform/components/physics_components.h"
#include "platform/core/game_object.h"

namespace content {
namespace {

constexpr int kLayers = 32;

int LayerOfTag(std::string_view tag) {
  if (tag == CriticalHitSpot::kCatTag) return kCatLayer;
  if (tag == CriticalHitSpot::kObstacleTag) return kObstacleLayer;
  if (tag == GroundChecker::kMapTag) return kMapVolumeLayer;
  return kDefaultLayer;
}

// A trigger layer meets exactly the layers of the tags its handler reacts to.
void MeetOnly(engine::Scene& scene, int trigger, std::span<const std::string_view> reactsTo) {
  for (int layer = 0; layer < kLayers; ++layer) {
    const bool wanted = std::any_of(reactsTo.begin(), reactsTo.end(), [layer](std::string_view tag) {
      return LayerOfTag(tag) == layer;
    });
    engine::Physics::IgnoreLayerCollision(scene, trigger, layer, !wanted);
  }
}

}  // namespace

void TagWithLayer(engine::GameObject& object, std::string_view tag) {
  object.tag = std::string(tag);
  object.layer = LayerOfTag(tag);
}

void SetUpCollisionLayers(engine::Scene& scene) {
  MeetOnly(scene, kWeakSpotLayer, CriticalHitSpot::kReactsTo);
  MeetOnly(scene, kGroundCheckerLayer, GroundChecker::kReactsTo);
  // The map volume carries no handler of its own: it is there for the ground checkers.
  for (int layer = 0; layer < kLayers; ++layer)
    if (layer != kGroundCheckerLayer)
      engine::Physics::IgnoreLayerCollision(scene, kMapVolumeLayer, layer);
}

}  // namespace content
