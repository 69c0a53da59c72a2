/*
 * Turns a collider component into the shape and pose the physics world builds it from, in three
 * stages. The collider's class is found first, then its raw fields are read into a plain struct,
 * and last the transforms between the collider and its body are folded into a pose and scaled
 * sizes. The shorter overloads only run the earlier stages and pass the result on. A separate
 * final step turns the geometry into the world's own description, and only there are mesh vertices
 * scaled and copied.
 */
#include "platform/scene_bridge/collider_description.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace engine::scene_bridge {
namespace {

physics::Axis AxisOf(int direction) {
  switch (direction) {
    case 0:
      return physics::Axis::X;
    case 2:
      return physics::Axis::Z;
    default:
      return physics::Axis::Y;  // 1, and anything else a content file might hold
  }
}

float Largest(Vector3 v) {
  return std::max({v.x, v.y, v.z});
}

}  // namespace

// The casts further down are static and unchecked, so they rely on this answer belonging to the
// same collider.
ColliderType TypeOf(const Collider& collider) {
  if (dynamic_cast<const BoxCollider*>(&collider)) return ColliderType::kBox;
  if (dynamic_cast<const SphereCollider*>(&collider)) return ColliderType::kSphere;
  if (dynamic_cast<const CapsuleCollider*>(&collider)) return ColliderType::kCapsule;
  if (dynamic_cast<const MeshCollider*>(&collider)) return ColliderType::kMesh;
  return ColliderType::kOther;
}

ColliderGeometry DescribeCollider(const Collider& collider, const Transform& bodyTransform) {
  return DescribeCollider(collider, bodyTransform, TypeOf(collider));
}

// Fields the type does not use keep their defaults, so they cannot make two readings of one
// collider differ.
ColliderFields ReadFields(const Collider& collider, ColliderType type) {
  ColliderFields f;
  f.type = type;
  f.isTrigger = collider.isTrigger;
  f.layer = collider.gameObject().layer;
  switch (type) {
    case ColliderType::kBox: {
      const auto& box = static_cast<const BoxCollider&>(collider);
      f.center = box.center;
      f.size = box.size;
      break;
    }
    case ColliderType::kSphere: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      f.center = sphere.center;
      f.radius = sphere.radius;
      break;
    }
    case ColliderType::kCapsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      f.center = capsule.center;
      f.radius = capsule.radius;
      f.height = capsule.height;
      f.direction = capsule.direction;
      break;
    }
    case ColliderType::kMesh: {
      const auto& mesh = static_cast<const MeshCollider&>(collider);
      f.mesh = mesh.sharedMesh.get();
      // True only for a mesh that exists, so later code may follow the pointer once this is set.
      f.meshHasTriangles = mesh.sharedMesh && mesh.sharedMesh->TriangleCount() > 0;
      f.convex = mesh.convex;
      break;
    }
    case ColliderType::kOther:
      break;
  }
  return f;
}

ColliderGeometry DescribeCollider(const Collider& collider, const Transform& bodyTransform,
                                  ColliderType type) {
  return DescribeCollider(collider, ReadFields(collider, type), bodyTransform);
}

ColliderGeometry DescribeCollider(const Collider& collider, const ColliderFields& f,
                                  const Transform& bodyTransform) {
  ColliderGeometry g;
  g.isTrigger = f.isTrigger;
  g.layer = f.layer;

  // The collider's object in the body's frame: walk up to the body, composing local poses.
  Vector3 scale{1.f};
  // Runs from the collider's object up to, but not including, the body; a collider on the body
  // itself keeps the identity pose and scale 1. A child at (1, 0, 0) under a parent at (0, 3, 0)
  // with scale 2 and no rotation ends at (2, 3, 0).
  for (const Transform* t = &collider.transform(); t && t != &bodyTransform; t = t->parent()) {
    g.localPosition = t->localPosition() + t->localRotation() * (t->localScale() * g.localPosition);
    g.localRotation = t->localRotation() * g.localRotation;
    scale = t->localScale() * scale;
  }
  // Sizes take the absolute scale while centres keep the sign: under scale -2 a centre at 1 moves
  // to -2, yet a size of 1 becomes 2.
  const Vector3 extent = glm::abs(scale);

  switch (f.type) {
    case ColliderType::kBox:
      g.kind = ShapeKind::kBox;
      g.center = f.center * scale;
      g.size = glm::abs(f.size) * extent;
      break;
    case ColliderType::kSphere:
      g.kind = ShapeKind::kSphere;
      g.center = f.center * scale;
      // A sphere stays round under uneven scale by following the largest axis: radius 0.5 at scale
      // (1, 2, 3) gives 1.5.
      g.radius = f.radius * Largest(extent);
      break;
    case ColliderType::kCapsule: {
      g.kind = ShapeKind::kCapsule;
      g.axis = AxisOf(f.direction);
      // The axis doubles as an index into the scale, so its values must run 0, 1, 2 for X, Y, Z.
      const int along = static_cast<int>(g.axis);
      float across = 0.f;
      // The radius follows the larger of the two axes across the capsule. For one along Y at scale
      // (1, 3, 2), radius 0.5 becomes 1 and height 2 becomes 6.
      for (int i = 0; i < 3; ++i)
        if (i != along) across = std::max(across, extent[i]);
      g.center = f.center * scale;
      g.radius = f.radius * across;
      g.height = f.height * extent[along];
      break;
    }
    case ColliderType::kMesh:
      // Without triangles the kind stays kNone and no mesh is held.
      if (f.meshHasTriangles) {
        g.kind = ShapeKind::kMesh;
        // The one thing taken from the collider itself: the mesh is held, not just named.
        g.mesh = static_cast<const MeshCollider&>(collider).sharedMesh;
        g.convex = f.convex;
        g.size = scale;  // applied to the vertices, which are in the collider's object frame
      }
      break;
    case ColliderType::kOther:
      break;
  }
  return g;
}

physics::ColliderDesc ToColliderDesc(const ColliderGeometry& g, int id, bool enabled) {
  physics::ColliderDesc desc;
  desc.id = id;
  desc.localPosition = g.localPosition;
  desc.localRotation = g.localRotation;
  desc.isTrigger = g.isTrigger;
  desc.layer = g.layer;
  desc.enabled = enabled;
  switch (g.kind) {
    case ShapeKind::kBox:
      desc.shape = physics::BoxShape{.size = g.size, .center = g.center};
      break;
    case ShapeKind::kSphere:
      desc.shape = physics::SphereShape{.radius = g.radius, .center = g.center};
      break;
    case ShapeKind::kCapsule:
      desc.shape = physics::CapsuleShape{
          .radius = g.radius, .height = g.height, .axis = g.axis, .center = g.center};
      break;
    case ShapeKind::kMesh: {
      physics::MeshShape shape;
      // Relies on kMesh being set only together with a mesh, as there is no null check here.
      shape.vertices.reserve(g.mesh->positions.size());
      for (const Vector3& p : g.mesh->positions) shape.vertices.push_back(p * g.size);
      shape.indices = g.mesh->indices;
      shape.convex = g.convex;
      desc.shape = std::move(shape);
      break;
    }
    case ShapeKind::kNone:
      break;
  }
  return desc;
}

}  // namespace engine::scene_bridge
