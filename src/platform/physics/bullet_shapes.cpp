#include "platform/physics/bullet_shapes.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <type_traits>
#include <vector>

#include "platform/physics/bullet_conversions.h"
#include "platform/physics/layered_hull_shape.h"

namespace engine::physics::detail {
namespace {

std::unique_ptr<btCollisionShape> MakeCapsule(const CapsuleShape& capsule) {
  // Bullet measures a capsule between the centres of its caps.
  const float between = std::max(0.0f, capsule.height - 2.0f * capsule.radius);
  switch (capsule.axis) {
    case Axis::X:
      return std::make_unique<btCapsuleShapeX>(capsule.radius, between);
    case Axis::Z:
      return std::make_unique<btCapsuleShapeZ>(capsule.radius, between);
    case Axis::Y:
      break;
  }
  return std::make_unique<btCapsuleShape>(capsule.radius, between);
}

std::unique_ptr<btCollisionShape> MakeBox(const BoxShape& box) {
  const glm::vec3 half = box.size * 0.5f;
  auto shape = std::make_unique<btBoxShape>(ToBt(half));
  // Bullet keeps the margin inside the box; thin boxes need a thinner one.
  const float thinnest = std::min({half.x, half.y, half.z});
  shape->setMargin(std::min(shape->getMargin(), 0.5f * thinnest));
  return shape;
}

// Bullet calls this for each new contact point of an object flagged for it. Bullet keeps one
// such callback for the whole process, so it only touches points on the meshes whose inner edges
// we recorded. A convex shape's contacts with a mesh are made one triangle at a time with the
// triangle as the second object.
bool MendInnerEdgeContact(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                          int, const btCollisionObjectWrapper* second, int partId, int index) {
  const btCollisionObject* object = second->getCollisionObject();
  if ((object->getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK) != 0 &&
      object->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE &&
      static_cast<const btBvhTriangleMeshShape*>(object->getCollisionShape())
              ->getTriangleInfoMap() != nullptr) {
    btAdjustInternalEdgeContacts(point, second, first, partId, index);
  }
  return true;
}

}  // namespace

void RemarkInnerEdges(btCollisionShape& shape, btTriangleInfoMap& edges) {
  auto& mesh = static_cast<btBvhTriangleMeshShape&>(shape);
  // Bullet records only into a mesh that has no record yet.
  mesh.setTriangleInfoMap(nullptr);
  edges.clear();
  btGenerateInternalEdgeInfo(&mesh, &edges);
}

void MarkInnerEdges(BulletShape& built, btCollisionObject& object) {
  if (built.shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return;
  static const bool installed = [] {
    gContactAddedCallback = MendInnerEdgeContact;
    return true;
  }();
  (void)installed;
  built.edges = std::make_unique<btTriangleInfoMap>();
  RemarkInnerEdges(*built.shape, *built.edges);
  object.setCollisionFlags(object.getCollisionFlags() |
                           btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
}

BulletShape BuildBulletShape(ColliderShape& shape) {
  BulletShape built;
  std::visit(
      [&](auto& s) {
        using Shape = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<Shape, BoxShape>) {
          built.shape = MakeBox(s);
        } else if constexpr (std::is_same_v<Shape, SphereShape>) {
          built.shape = std::make_unique<btSphereShape>(s.radius);
        } else if constexpr (std::is_same_v<Shape, CapsuleShape>) {
          built.shape = MakeCapsule(s);
        } else if (s.convex) {
          std::vector<btVector3> points;
          points.reserve(s.vertices.size());
          for (const glm::vec3& v : s.vertices) points.push_back(ToBt(v));
          // Points in flat layers (a walkable top, an island) find their farthest point without
          // trying every one.
          std::unique_ptr<btConvexHullShape> hull = LayeredHullShape::Make(points);
          if (!hull) {
            hull = std::make_unique<btConvexHullShape>();
            for (const btVector3& p : points) hull->addPoint(p, false);
            hull->recalcLocalAabb();
          }
          // Bullet would put a margin around the hull: a floor 4 cm higher and wider than the
          // triangles it stands for. The shapes that meet it bring margins of their own.
          hull->setMargin(0.0f);
          built.shape = std::move(hull);
          s = MeshShape{};
        } else {
          built.triangles = std::make_unique<btTriangleMesh>();
          for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
            built.triangles->addTriangle(ToBt(s.vertices[s.indices[i]]),
                                         ToBt(s.vertices[s.indices[i + 1]]),
                                         ToBt(s.vertices[s.indices[i + 2]]));
          }
          built.shape = std::make_unique<btBvhTriangleMeshShape>(built.triangles.get(), true);
          s = MeshShape{};
        }
      },
      shape);
  return built;
}

}  // namespace engine::physics::detail
