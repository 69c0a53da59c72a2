#pragma once
// Internal to src/platform/scene_bridge: what ScenePhysics keeps about the scene's bodies and
// colliders. Shared by scene_physics.cpp (structure and step) and physics_callbacks.cpp
// (callbacks and ray casts).
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/scene_bridge/collider_description.h"
#include "platform/scene_bridge/scene_physics.h"

namespace engine::scene_bridge {

struct BodyEntry;

struct ColliderEntry {
  Collider* collider = nullptr;  // null once the component has left the scene
  ColliderType type = ColliderType::kOther;
  int id = 0;
  BodyEntry* body = nullptr;  // the body it belongs to, as of the last step
  ColliderGeometry geometry;  // as the world was (or will be) given it
  bool sentEnabled = false;   // as the world was last told
  // What `geometry` was worked out from: the collider's fields, read when the scene's change
  // stamp stood at `describedAt`, in the body it still belongs to (`placeKnown`). While the
  // fields stay the same and no transform between it and its body was written since, it
  // needs no new look.
  ColliderFields fields;
  std::uint64_t describedAt = 0;
  bool placeKnown = false;
};

struct BodyEntry {
  GameObject* owner = nullptr;     // null once a Rigidbody has left the scene
  Rigidbody* rigidbody = nullptr;  // null for a static body
  bool isStatic = false;
  std::vector<ColliderEntry*> members;  // by id
  bool rebuild = false;  // members or their geometry changed: re-create the body if live
  bool refused = false;  // the world refused to build it; tried again after the next change
  bool warnedMass = false;
  physics::BodyHandle handle;  // empty while the body is not in the world

  // What this system last gave the world or wrote into the components, as the components
  // held it: a difference is a write by game code.
  Vector3 position{0.f};
  Quaternion rotation{1.f, 0.f, 0.f, 0.f};
  Vector3 scale{1.f};
  Vector3 velocity{0.f};
  Vector3 angularVelocity{0.f};
  // The scene's change stamp when this system last read or wrote the pose above: while the
  // owner's transform and its parents have no later stamp, the game has not moved the body.
  std::uint64_t poseSeenAt = 0;
  float mass = 1.f;
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = kConstraintsNone;
};

}  // namespace engine::scene_bridge

namespace engine {

struct ScenePhysics::Impl {
  explicit Impl(Scene& s) : scene(s) {}

  // --- registration (scene_physics.cpp) ---
  void Register(Component& component);
  void RegisterTree(const GameObject& object);
  void RegisterBody(Rigidbody& rigidbody);
  void RegisterCollider(Collider& collider);
  void Unregister(Component& component);
  scene_bridge::BodyEntry* RigidEntryOf(const GameObject& object) const;
  scene_bridge::ColliderEntry* FindCollider(int id) const;

  // --- the step (scene_physics.cpp) ---
  void UpdateStructure();
  void LookAgain(scene_bridge::ColliderEntry& entry);
  void Purge();
  scene_bridge::BodyEntry& OwnerEntryFor(scene_bridge::ColliderEntry& entry);
  void Assign(scene_bridge::ColliderEntry& entry);
  bool Wanted(const scene_bridge::BodyEntry& body) const;
  void CreateInWorld(scene_bridge::BodyEntry& body);
  void RemoveFromWorld(scene_bridge::BodyEntry& body);
  void PushState(scene_bridge::BodyEntry& body);
  void PullState(scene_bridge::BodyEntry& body);

  // --- callbacks and queries (physics_callbacks.cpp) ---
  void Dispatch();
  bool Usable(const scene_bridge::ColliderEntry& entry) const;

  Scene& scene;
  physics::PhysicsWorld world;
  std::vector<std::unique_ptr<scene_bridge::ColliderEntry>> colliders;  // by id
  std::vector<std::unique_ptr<scene_bridge::BodyEntry>> bodies;         // creation order
  // Objects that carry a Rigidbody, sorted by address: lookups only, never iterated.
  std::vector<std::pair<const GameObject*, scene_bridge::BodyEntry*>> rigidOwners;
  int nextColliderId = 1;
  bool purgeDue = false;

  // Since the last step that looked at every collider, a body or collider joined the scene,
  // an object holding one was switched on or off, or an object moved to another parent (one
  // leaving sets purgeDue). Until then, which body a collider belongs to, which bodies are
  // wanted and which colliders are switched off stay as they were, and only `looked` (the
  // colliders that step did not pass over) need a look. Objects and other components coming
  // and going change none of that.
  bool rearranged = true;
  // A body came into the world since: colliders passed over for being off in a body that was
  // not there count again, so the next step looks at every collider.
  bool lookAtEveryCollider = true;
  std::vector<scene_bridge::ColliderEntry*> looked;  // by id
  bool rebuildDue = false;  // this step: a body's colliders changed

  // Reused so a steady step allocates nothing.
  std::vector<physics::ColliderDesc> descScratch;
  Collision collisionScratch;
};

}  // namespace engine
