#pragma once
// The scene's bodies and colliders made real in one physics world (platform/physics).
//
// What is a body. A Rigidbody's object is one body; every Collider on that object and on its
// descendants (down to, not into, another Rigidbody) is one collider of that body, so a cat's
// bumpers, weak spot and ground checker move as one compound. Colliders with no Rigidbody
// above them are static: the colliders of one object form one static body, which follows its
// object when the game moves it. Colliders get ids in the order they join the scene; an id
// stays with its collider for as long as it exists.
//
// When things happen. Nothing touches the world outside Step and ray casts: adding, removing,
// deactivating and changing components only marks work, and Step does it first, removals
// before creations, each in creation order, so two runs of one scene build identical worlds.
// Then every live body takes over its components' state (what changed since this system last
// wrote it is a game write: a moved transform is a teleport, a changed velocity is kept, a
// pending force acts for this one step), the world steps once, and poses and velocities are
// written back. While no object with a body or collider is switched on or off, nothing moves
// to another parent and no body or collider comes or goes, a step only looks again at
// colliders whose own fields differ or below a transform written since
// (Transform::lastChange), and at poses whose transforms were written: what it finds is what
// looking at everything would find. A body exists while its object is active in the hierarchy; deactivating
// removes it, reactivating re-creates it from the components and the transform. A collider
// takes part while it is enabled and its own object is active. Changing a collider's shape,
// trigger flag, layer (its object's), or place in its body (or adding a collider to a live body, or removing one)
// re-creates that body, so its touching pairs begin again with fresh enter callbacks; growing
// a body through its transform's scale does not.
//
// Callbacks. After the step, DispatchCallbacks walks the world's events in the world's order
// (by collider id) and calls, for each side, the active and enabled behaviours on the
// receiving collider's object and, when it is another object, on its body's object:
// OnCollisionEnter with the other side's collider, object, body and the contact points (normals
// pointing towards the receiver), OnTriggerEnter / OnTriggerExit with the other collider.
// Behaviours may change the scene from a callback (disable colliders, deactivate or destroy
// objects): nothing reaches an object already marked for destruction, or a behaviour no longer
// active and enabled, and the world only hears of the changes at the next step.
//
// Trigger exit on deactivation: a collider that leaves the world (its object deactivated or
// destroyed, the collider disabled, its body removed) ends its overlaps silently. There is NO
// OnTriggerExit for them, as in the engine the game was written against; a cat that vanishes
// from a zone never "leaves" it. Coming back while still overlapping gives a fresh
// OnTriggerEnter (and OnCollisionEnter for solid contacts).
#include <memory>

#include "platform/components/physics_components.h"
#include "platform/core/systems.h"
#include "platform/physics/physics_world.h"

namespace engine {

class ScenePhysics final : public PhysicsSystem,
                           public RaycastProvider,
                           public LayerCollisionSettings {
 public:
  // Takes in every body and collider the scene already holds (inactive ones included).
  explicit ScenePhysics(Scene& scene);
  ~ScenePhysics() override;
  ScenePhysics(const ScenePhysics&) = delete;
  ScenePhysics& operator=(const ScenePhysics&) = delete;

  void OnComponentAttached(Component& component) override;
  void OnComponentDetached(Component& component) override;
  void OnActivityChanged(GameObject& object) override;
  void OnParentChanged(GameObject& object) override;
  void Step(Scene& scene) override;
  void DispatchCallbacks(Scene& scene) override;

  // The world as of the last step, skipping colliders that were disabled or deactivated since
  // (the world only learns of that at the next step). The direction need not be unit length;
  // an infinite distance reaches 10 km.
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
               bool hitTriggers) override;

  // Refused (with a log line) for layers outside 0 to 31.
  void SetLayersMeet(int layerA, int layerB, bool meet) override;
  bool LayersMeet(int layerA, int layerB) const override;

  // True when game code moved the body's transform since the last step wrote it (navigation
  // then warps the body's agent instead of letting it slide there).
  bool MovedByGame(const Rigidbody& body) const;

  // The world itself, for tests and tools that inspect it.
  const physics::PhysicsWorld& world() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
