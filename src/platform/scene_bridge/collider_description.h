#pragma once
// How a Collider component looks to the physics world: its shape and where it sits in the
// body it belongs to. Kept apart from the bridge so it can be compared cheaply every step
// (a change re-creates the body) and tested on its own.
#include "platform/components/physics_components.h"
#include "platform/physics/physics_world.h"

namespace engine::scene_bridge {

enum class ShapeKind { kNone, kBox, kSphere, kCapsule, kMesh };

// Everything about a collider that the world fixes when the body is created. All sizes are
// in the body's own frame at the body's scale 1: the body's lossy scale reaches the world
// through SetScale, so a body that grows keeps its contacts.
struct ColliderGeometry {
  ShapeKind kind = ShapeKind::kNone;  // kNone: nothing the world can build (a mesh collider
                                      // without a mesh, a collider type it does not know)
  Vector3 center{0.f};
  Vector3 size{1.f};
  float radius = 0.5f;
  float height = 2.f;
  physics::Axis axis = physics::Axis::Y;
  SharedMesh mesh;  // held, so a mesh freed and reallocated at the same address still differs
  Vector3 localPosition{0.f};
  Quaternion localRotation{1.f, 0.f, 0.f, 0.f};
  bool isTrigger = false;
  bool convex = false;  // meshes only
  int layer = 0;  // the collider's object's

  friend bool operator==(const ColliderGeometry&, const ColliderGeometry&) = default;
};

// Which Collider class a component is: fixed for the component's life, so the bridge asks once.
enum class ColliderType { kBox, kSphere, kCapsule, kMesh, kOther };
ColliderType TypeOf(const Collider& collider);

// Everything DescribeCollider reads from the collider itself and its object: the fields as
// they are, before any transform is applied. DescribeCollider reads them through this and
// nothing else, so while they compare equal and no transform between the collider and its
// body was written, its answer is the same. Reading them is cheap next to describing.
struct ColliderFields {
  ColliderType type = ColliderType::kOther;
  Vector3 center{0.f};
  Vector3 size{1.f};
  float radius = 0.5f;
  float height = 2.f;
  int direction = 1;
  // The mesh by address: a described mesh collider's geometry holds its mesh, so another mesh
  // cannot take that address while the geometry remembers it.
  const MeshData* mesh = nullptr;
  bool meshHasTriangles = false;
  bool convex = false;
  bool isTrigger = false;
  int layer = 0;

  friend bool operator==(const ColliderFields&, const ColliderFields&) = default;
};
ColliderFields ReadFields(const Collider& collider, ColliderType type);

// The collider as seen from `bodyObject`'s transform, which must be the collider's own object
// or one of its ancestors. Child placement is composed from local values only, so a body
// moving through the world never makes its colliders look changed; the scale between the
// body and the collider's object goes into the shape's sizes.
ColliderGeometry DescribeCollider(const Collider& collider, const Transform& bodyTransform);
// The same for a collider whose type is known (what TypeOf gave for it).
ColliderGeometry DescribeCollider(const Collider& collider, const Transform& bodyTransform,
                                  ColliderType type);
// The same from fields already read (what ReadFields gave for this collider just now).
ColliderGeometry DescribeCollider(const Collider& collider, const ColliderFields& fields,
                                  const Transform& bodyTransform);

// The world's description of that geometry (a mesh's triangles are copied here).
physics::ColliderDesc ToColliderDesc(const ColliderGeometry& geometry, int id, bool enabled);

}  // namespace engine::scene_bridge
