#pragma once
// The scene's side of physics: bodies and colliders as plain state. The physics system
// (platform/physics) reads this state before every fixed step and writes the results back
// after it; without a physics system the state simply stays as set.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/mesh_data.h"

namespace engine {

class Rigidbody;

enum RigidbodyConstraints : int {
  kConstraintsNone = 0,
  kFreezePositionX = 2,
  kFreezePositionY = 4,
  kFreezePositionZ = 8,
  kFreezeRotationX = 16,
  kFreezeRotationY = 32,
  kFreezeRotationZ = 64,
  kFreezePosition = 14,
  kFreezeRotation = 112,
  kFreezeAll = 126,
};

class Rigidbody final : public Component {
  ENGINE_COMPONENT(Rigidbody)

 public:
  Vector3 velocity{0.f};
  Vector3 angularVelocity{0.f};  // radians per second
  float mass = 1.f;
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = kConstraintsNone;

  // A force for one physics step: Δv = force / mass × 0.02 s, applied at the next step.
  void AddForce(Vector3 force) { pendingForce += force; }
  Vector3 pendingForce{0.f};

  // Runtime link to the physics world; never copied.
  NotCopied<std::uint32_t> bodyHandle;

  void VisitFields(FieldVisitor& v) override {
    v("velocity", velocity);
    v("angularVelocity", angularVelocity);
    v("mass", mass);
    v("useGravity", useGravity);
    v("isKinematic", isKinematic);
    v("constraints", constraints);
  }
};

class Collider : public Component {
 public:
  bool enabled() const { return enabled_; }
  // Takes effect at the next physics step.
  void SetEnabled(bool value) { enabled_ = value; }
  bool isTrigger = false;
  // The body this collider belongs to: on its own object or the nearest parent's.
  Rigidbody* attachedRigidbody() const;
  // Stable id in the physics world (0 until the collider is registered); never copied.
  NotCopied<int> colliderId;

  void VisitFields(FieldVisitor& v) override {
    v("enabled", enabled_);
    v("isTrigger", isTrigger);
  }

 private:
  bool enabled_ = true;
};

class BoxCollider final : public Collider {
  ENGINE_COMPONENT(BoxCollider)
 public:
  Vector3 center{0.f};
  Vector3 size{1.f};
  void VisitFields(FieldVisitor& v) override {
    Collider::VisitFields(v);
    v("center", center);
    v("size", size);
  }
};

class SphereCollider final : public Collider {
  ENGINE_COMPONENT(SphereCollider)
 public:
  Vector3 center{0.f};
  float radius = 0.5f;
  void VisitFields(FieldVisitor& v) override {
    Collider::VisitFields(v);
    v("center", center);
    v("radius", radius);
  }
};

class CapsuleCollider final : public Collider {
  ENGINE_COMPONENT(CapsuleCollider)
 public:
  Vector3 center{0.f};
  float radius = 0.5f;
  float height = 2.f;
  int direction = 1;  // 0 x, 1 y, 2 z
  void VisitFields(FieldVisitor& v) override {
    Collider::VisitFields(v);
    v("center", center);
    v("radius", radius);
    v("height", height);
    v("direction", direction);
  }
};

// Static geometry only (platforms).
class MeshCollider final : public Collider {
  ENGINE_COMPONENT(MeshCollider)
 public:
  SharedMesh sharedMesh;
  // Collide as the convex hull of the mesh: much cheaper under moving bodies, and exact for a
  // mesh that is convex already (a flat convex outline is its own hull).
  bool convex = false;
  void VisitFields(FieldVisitor& v) override {
    Collider::VisitFields(v);
    v("convex", convex);
  }
};

struct ContactPoint {
  Vector3 point{0.f};
  Vector3 normal{0.f};  // pointing from the other collider towards this one
};

// What a behaviour receives when its collider begins touching another.
struct Collision {
  Collider* collider = nullptr;  // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  Rigidbody* rigidbody = nullptr;    // the other body, if any
  std::vector<ContactPoint> contacts;
  const ContactPoint& GetContact(std::size_t i) const { return contacts.at(i); }
};

struct RaycastHit {
  Vector3 point{0.f};
  Vector3 normal{0.f};
  float distance = 0.f;
  Collider* collider = nullptr;
};

class Scene;
namespace Physics {
// Colliders take the layer of their object (GameObject::layer, 0 to 31). By default every
// layer meets every other; colliders whose layers are told to ignore each other are never
// tested against each other: no push, no collision or trigger callback, and no cost. A
// moving body's solid colliders are tested together: the body meets a collider when any of
// them does. Pairs that stop meeting end without callbacks. No effect without physics.
void IgnoreLayerCollision(Scene& scene, int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(Scene& scene, int layerA, int layerB);

// A ray against every enabled collider of the scene's physics world (triggers ignored
// unless asked). False when the scene has no physics.
bool Raycast(Scene& scene, Vector3 origin, Vector3 direction, float maxDistance,
             RaycastHit* hit = nullptr, bool hitTriggers = false);
}  // namespace Physics

// Implemented by the physics system so Physics::Raycast and the layer settings need no
// knowledge of it.
class RaycastProvider {
 public:
  virtual ~RaycastProvider() = default;
  virtual bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
                       bool hitTriggers) = 0;
};
class LayerCollisionSettings {
 public:
  virtual ~LayerCollisionSettings() = default;
  virtual void SetLayersMeet(int layerA, int layerB, bool meet) = 0;
  virtual bool LayersMeet(int layerA, int layerB) const = 0;
};

}  // namespace engine
