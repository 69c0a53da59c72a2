#pragma once
// Bullet shapes for our collider descriptions. Only forward declarations here: the Bullet
// headers stay in the .cpp files, which all include them before using these pointers.
#include <memory>

#include "platform/physics/physics_world.h"

class btCollisionObject;
class btCollisionShape;
class btTriangleMesh;
struct btTriangleInfoMap;

namespace engine::physics::detail {

struct BulletShape {
  std::unique_ptr<btTriangleMesh> triangles;  // a mesh's own copy; must outlive `shape`
  std::unique_ptr<btTriangleInfoMap> edges;   // a solid mesh's inner edges; must outlive `shape`
  std::unique_ptr<btCollisionShape> shape;
};

// The shape at scale 1, centred on its own frame (placement and scale are applied by the
// caller). A mesh's vertices are copied into Bullet and cleared from `shape` to save memory.
BulletShape BuildBulletShape(ColliderShape& shape);

// A shape sliding across a triangle mesh meets each triangle on its own, and at a seam between
// two triangles of one flat top it can touch the next triangle's edge and get a contact normal
// that points back along the slide: a ring pushed across a fan of triangles catches on the seams,
// loses speed and hops. Bullet mends this with the mesh's inner edges: which edges two triangles
// share and at what angle. This records them for a mesh's shape as scaled now (again after each
// change of scale) and flags the object so that its contacts are mended as Bullet makes them.
// Nothing for shapes that are not triangle meshes.
void MarkInnerEdges(BulletShape& built, btCollisionObject& object);
void RemarkInnerEdges(btCollisionShape& shape, btTriangleInfoMap& edges);

}  // namespace engine::physics::detail
