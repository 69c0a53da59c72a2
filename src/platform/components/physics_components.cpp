/*
 * Finds a collider's body by climbing the hierarchy, and passes ray and layer calls to the scene's
 * physics object through interfaces it may implement.
 */
#include "platform/components/physics_components.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
  for (Transform* t = &transform(); t; t = t->parent())
    if (auto* body = t->gameObject().GetComponent<Rigidbody>()) return body;
  return nullptr;
}

bool Physics::Raycast(Scene& scene, Vector3 origin, Vector3 direction, float maxDistance,
                      RaycastHit* hit, bool hitTriggers) {
  // A null physics pointer also casts to null, so both cases return false and leave hit unwritten.
  auto* provider = dynamic_cast<RaycastProvider*>(scene.physics());
  if (!provider) return false;
  return provider->Raycast(origin, direction, maxDistance, hit, hitTriggers);
}

void Physics::IgnoreLayerCollision(Scene& scene, int layerA, int layerB, bool ignore) {
  // The flag is inverted on the way: ignore = true stores meet = false.
  if (auto* settings = dynamic_cast<LayerCollisionSettings*>(scene.physics()))
    settings->SetLayersMeet(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(Scene& scene, int layerA, int layerB) {
  const auto* settings = dynamic_cast<const LayerCollisionSettings*>(scene.physics());
  // Without settings nothing is ignored, so the answer is false.
  return settings && !settings->LayersMeet(layerA, layerB);
}

}  // namespace engine
