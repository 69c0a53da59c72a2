#pragma once
// Bullet shapes for our collider descriptions. Only forward declarations here: the Bullet
// headers stay in the .cpp files, which all include them before using these pointers.
#include <memory>

#include "platform/physics/physics_world.h"

class btCollisionShape;
class btTriangleMesh;

namespace engine::physics::detail {

struct BulletShape {
  std::unique_ptr<btTriangleMesh> triangles;  // a mesh's own copy; must outlive `shape`
  std::unique_ptr<btCollisionShape> shape;
};

// The shape at scale 1, centred on its own frame (placement and scale are applied by the
// caller). A mesh's vertices are copied into Bullet and cleared from `shape` to save memory.
BulletShape BuildBulletShape(ColliderShape& shape);

}  // namespace engine::physics::detail
