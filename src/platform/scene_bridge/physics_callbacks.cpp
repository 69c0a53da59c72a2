// The collision and trigger callbacks of a step, and ray casts, for ScenePhysics.
#include <cmath>
#include <glm/geometric.hpp>
#include <optional>

#include "platform/core/game_object.h"
#include "platform/scene_bridge/scene_physics.h"
#include "platform/scene_bridge/scene_physics_impl.h"

namespace engine {

using scene_bridge::BodyEntry;
using scene_bridge::ColliderEntry;

namespace {

// How far an endless ray reaches: further out a float world is not to be trusted.
constexpr float kLongestRay = 10000.f;
// A ray that met a collider the world does not know to be off yet goes on from just inside it
// (a ray that starts inside a shape does not hit it); this many times at most.
constexpr int kMostSkippedColliders = 8;
constexpr float kSkipInside = 1e-3f;

bool Gone(const GameObject& object) {
  return object.destroyPending();
}

Rigidbody* BodyOf(const ColliderEntry& entry) {
  return entry.body ? entry.body->rigidbody : nullptr;
}

// Calls `deliver` on every active, enabled behaviour of the object, in component order. Reads
// the component list afresh on every turn: a callback may add components to the object.
template <class Deliver>
void ToBehaviours(GameObject& object, Deliver deliver) {
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    if (Gone(object)) return;  // destroyed by one of its own behaviours a moment ago
    Component& component = *object.components()[i];
    if (!component.IsBehaviour()) continue;
    auto& behaviour = static_cast<Behaviour&>(component);
    if (behaviour.isActiveAndEnabled()) deliver(behaviour);
  }
}

// The receiving collider's object and, when it is another one, its body's object.
template <class Deliver>
void ToReceiver(const ColliderEntry& receiver, Deliver deliver) {
  GameObject& own = receiver.collider->gameObject();
  ToBehaviours(own, deliver);
  if (!receiver.collider) return;
  const Rigidbody* rb = BodyOf(receiver);  // looked up afresh: the callbacks may have changed it
  if (rb && &rb->gameObject() != &own) ToBehaviours(rb->gameObject(), deliver);
}

}  // namespace

bool ScenePhysics::Impl::Usable(const ColliderEntry& entry) const {
  if (!entry.collider || !entry.body || !entry.body->owner) return false;
  return entry.collider->enabled() && entry.collider->gameObject().activeInHierarchy() &&
         entry.body->owner->activeInHierarchy();
}

void ScenePhysics::Impl::Dispatch() {
  for (const physics::ContactEvent& event : world.Events()) {
    if (event.kind == physics::ContactEventKind::CollisionExit) continue;  // no such callback
    ColliderEntry* a = FindCollider(event.colliderA);
    ColliderEntry* b = FindCollider(event.colliderB);
    if (!a || !b) continue;
    // Each side in turn; a callback of the first may have destroyed either side.
    for (int side = 0; side < 2; ++side) {
      ColliderEntry& receiver = side == 0 ? *a : *b;
      ColliderEntry& other = side == 0 ? *b : *a;
      if (!receiver.collider || !other.collider || Gone(receiver.collider->gameObject())) continue;
      Collider& otherCollider = *other.collider;
      switch (event.kind) {
        case physics::ContactEventKind::CollisionEnter: {
          Collision& collision = collisionScratch;
          collision.collider = &otherCollider;
          collision.gameObject = &otherCollider.gameObject();
          collision.rigidbody = BodyOf(other);
          collision.contacts.clear();
          // The world's normals point from B to A: towards A already, away from B.
          const float towardsReceiver = side == 0 ? 1.f : -1.f;
          for (const physics::ContactPoint& p : event.points)
            collision.contacts.push_back({p.point, p.normal * towardsReceiver});
          ToReceiver(receiver,
                     [&](Behaviour& behaviour) { behaviour.OnCollisionEnter(collision); });
          break;
        }
        case physics::ContactEventKind::TriggerEnter:
          ToReceiver(receiver,
                     [&](Behaviour& behaviour) { behaviour.OnTriggerEnter(otherCollider); });
          break;
        case physics::ContactEventKind::TriggerExit:
          ToReceiver(receiver,
                     [&](Behaviour& behaviour) { behaviour.OnTriggerExit(otherCollider); });
          break;
        case physics::ContactEventKind::CollisionExit:
          break;
      }
    }
  }
}

bool ScenePhysics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
                           bool hitTriggers) {
  const Impl& impl = *impl_;
  if (std::isinf(maxDistance) && maxDistance > 0.f) maxDistance = kLongestRay;
  const float length = glm::length(direction);
  // Bad rays go to the world as they are: it says what is wrong with them.
  const Vector3 unit = length > 0.f && std::isfinite(length) ? direction / length : direction;
  float travelled = 0.f;
  for (int attempt = 0; attempt <= kMostSkippedColliders; ++attempt) {
    const std::optional<physics::RayHit> found =
        impl.world.Raycast(origin + unit * travelled, unit, maxDistance - travelled, hitTriggers);
    if (!found) return false;
    const ColliderEntry* entry = impl.FindCollider(found->colliderId);
    if (entry && impl.Usable(*entry)) {
      if (hit) {
        hit->point = found->point;
        hit->normal = found->normal;
        hit->distance = travelled + found->distance;
        hit->collider = entry->collider;
      }
      return true;
    }
    travelled += found->distance + kSkipInside;
    if (travelled >= maxDistance) return false;
  }
  return false;
}

}  // namespace engine
