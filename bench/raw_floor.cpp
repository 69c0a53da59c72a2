// Bullet, Recast and Detour used directly: a measuring tool, the one place outside
// src/platform that includes their headers.
#include "raw_floor.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "cat/bonkling.h"
#include "platform/components/nav_components.h"
#include "platform/components/physics_components.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace bench {

namespace {

// The groups our physics world uses, so the same pairs meet.
enum Group : int {
  kDynamicSolid = 1 << 0,
  kStaticSolid = 1 << 1,
  kKinematicSolid = 1 << 2,
  kStaticTrigger = 1 << 4,
  kMovingTrigger = 1 << 6,
};
constexpr int kEveryGroup =
    kDynamicSolid | kStaticSolid | kKinematicSolid | kStaticTrigger | kMovingTrigger;
// A pair needs each side's group in the other's mask. Fixed solids meet neither each other nor
// kinematic ones: the static mask is 1 | 64 = 65, and 65 & 4 is 0. Dynamic bodies and moving
// triggers take the default and accept every group.
int MaskOf(int group) {
  switch (group) {
    case kStaticSolid:
      return kDynamicSolid | kMovingTrigger;
    case kKinematicSolid:
      return kDynamicSolid | kStaticTrigger | kMovingTrigger;
    case kStaticTrigger:
      return kDynamicSolid | kKinematicSolid | kMovingTrigger;
    default:
      return kEveryGroup;
  }
}

constexpr float kStep = 0.02f;

btVector3 Bt(engine::Vector3 v) {
  return {v.x, v.y, v.z};
}
btQuaternion Bt(engine::Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
btTransform Pose(const engine::Transform& t) {
  return btTransform(Bt(t.rotation()), Bt(t.position()));
}

// A body's own colliders never meet (a cat's weak spot inside its ring), nor colliders on
// layers the scene keeps apart (the user index holds an object's layer bits).
struct OwnerFilter : btOverlapFilterCallback {
  // An installed callback replaces Bullet's own group and mask test, so that test is repeated
  // first. Then come the owner and the layers, where one pair of meeting layers is enough.
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0)
      return false;
    const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
    const void* ownerA = objectA->getUserPointer();
    // Static colliders have no owner; without the null test, two objects without one would count
    // as parts of the same body.
    if (ownerA != nullptr && ownerA == objectB->getUserPointer()) return false;
    const auto layersA = static_cast<std::uint32_t>(objectA->getUserIndex());
    const auto layersB = static_cast<std::uint32_t>(objectB->getUserIndex());
    // A compound can carry several layer bits: solids on layers 0 and 8 give 1 | 256 = 257, and
    // rows 0 and 8 are both tried against the other side's bits.
    for (int i = 0; i < 32; ++i)
      if ((layersA >> i & 1u) != 0 && (meets[static_cast<std::size_t>(i)] & layersB) != 0)
        return true;
    return false;
  }
  std::array<std::uint32_t, 32> meets{};  // row i: the layers layer i meets
};

// Layer 8 becomes 256; a number outside 0 to 31 is treated as layer 0, which keeps the shift
// defined.
std::uint32_t LayerBit(int layer) {
  return layer >= 0 && layer < 32 ? std::uint32_t{1} << layer : 1u;
}

// Pairs a scene body with its Bullet copy and remembers what was last sent, so Sync passes on
// scale, speed and destination only when they change.
struct MovingBody {
  engine::Ref<engine::Rigidbody> source;
  engine::Ref<engine::NavMeshAgent> agentSource;
  std::unique_ptr<btCollisionShape> shape;  // the compound, when there is one
  // Either the compound above or a lone collider's shape that Impl::shapes owns; not owned through
  // this pointer.
  btCollisionShape* root = nullptr;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> rigid;
  struct Rider {  // a trigger riding on the body
    btCollisionObject* object;
    // Pose relative to the body, taken when the body is added.
    btTransform offset;
  };
  std::vector<Rider> riders;
  int group = 0;
  bool inWorld = false;
  engine::Vector3 scale{1.f};
  int agent = -1;  // index in the crowd, or -1
  float agentSpeed = 0.f;
  // So far off that the first real destination differs from it and gets requested.
  engine::Vector3 destination{1e9f};
};

// Recast with the settings our navigation mesh uses (platform/nav defaults).
dtNavMesh* BuildNavMesh(const std::vector<float>& verts, const std::vector<int>& tris) {
  // Returns null for no geometry or no walkable result; otherwise the caller owns the mesh and
  // frees it with dtFreeNavMesh.
  if (verts.empty() || tris.empty()) return nullptr;
  rcContext context(false);
  rcConfig cfg;
  std::memset(&cfg, 0, sizeof cfg);
  // Cells are 0.2 wide and 0.1 high in world units, and several sizes below count cells.
  cfg.cs = 0.2f;
  cfg.ch = 0.1f;
  cfg.walkableSlopeAngle = 45.f;
  // 20 cells * 0.1 = 2.0 units of headroom; the climb of 4 cells is 0.4.
  cfg.walkableHeight = 20;
  cfg.walkableClimb = 4;
  // 3 cells * 0.2 = 0.6 units taken off the floor's edges, which covers the agent radius of 0.5
  // given to Detour below.
  cfg.walkableRadius = 3;
  cfg.maxEdgeLen = 60;
  cfg.maxSimplificationError = 1.3f;
  // Areas in cells: 64 is 8 by 8, or 2.56 square units; regions under 400 cells (16 square units)
  // are merged into neighbours where possible.
  cfg.minRegionArea = 64;
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = 1.2f;
  cfg.detailSampleMaxError = 0.1f;
  const int nverts = static_cast<int>(verts.size() / 3);
  const int ntris = static_cast<int>(tris.size() / 3);
  rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
  // The grid follows from the bounds, so those come first; a floor 20 units wide gives 20 / 0.2 =
  // 100 cells.
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcHeightfield* solid = rcAllocHeightfield();
  rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
  rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(),
                          ntris, areas.data());
  rcRasterizeTriangles(&context, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                       cfg.walkableClimb);
  // These run before compacting, because the compact field keeps walkable spans alone. Low
  // obstacles go first, so that a step within the climb is walkable again before ledges and low
  // ceilings are cut away.
  rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact);
  rcFreeHeightField(solid);
  rcErodeWalkableArea(&context, cfg.walkableRadius, *compact);
  // Regions grow from the distance field, so it has to exist first, and it must be measured after
  // the erosion.
  rcBuildDistanceField(&context, *compact);
  rcBuildRegions(&context, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea);
  rcContourSet* contours = rcAllocContourSet();
  rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours);
  rcPolyMesh* poly = rcAllocPolyMesh();
  rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *poly);
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  rcBuildPolyMeshDetail(&context, *poly, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                        *detail);
  // Recast leaves the flags at zero, and the default query filter rejects a polygon with no flag
  // set; without this no agent would find the floor.
  for (int i = 0; i < poly->npolys; ++i)
    poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof params);
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = 2.f;
  params.walkableRadius = 0.5f;
  params.walkableClimb = 0.4f;
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  const bool created = poly->npolys > 0 && dtCreateNavMeshData(&params, &data, &size);
  rcFreePolyMeshDetail(detail);
  rcFreePolyMesh(poly);
  rcFreeContourSet(contours);
  rcFreeCompactHeightfield(compact);
  if (!created) return nullptr;
  dtNavMesh* mesh = dtAllocNavMesh();
  // The flag hands the data to the mesh, which then frees it. When init fails that has not
  // happened, so the data is freed by hand.
  if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    dtFreeNavMesh(mesh);
    return nullptr;
  }
  return mesh;
}

}  // namespace

// Members are destroyed in reverse order: bodies, objects and shapes go before the world that uses
// them, which is why the destructor empties the world first. The world in turn goes before the
// dispatcher, broadphase and solver it points to.
struct RawFloor::Impl {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  OwnerFilter filter;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btTriangleMesh>> triangles;
  std::vector<std::unique_ptr<btCollisionObject>> objects;  // static colliders, riders
  std::vector<std::unique_ptr<MovingBody>> bodies;
  // Null until BuildNavigation succeeds, and still null for a scene without a walkable floor;
  // crowd is the one the other methods test.
  dtNavMesh* navMesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter pathFilter;
  std::int64_t touching = 0;
  double crowdSeconds = 0.0;  // inside dtCrowd::update
  double physicsSeconds =
      0.0;  // inside stepSimulation  // kept so the walk of the manifolds is not optimised away

  Impl(engine::Scene& scene, ColliderSet colliderSet) : set(colliderSet) {
    // Has to be in place before the first object enters, because pairs are filtered as they form.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // With kEveryPair each row ends up with all 32 bits set; otherwise row a lacks the layers the
    // scene keeps away from a.
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b)
        if (set == ColliderSet::kEveryPair || !engine::Physics::GetIgnoreLayerCollision(scene, a, b))
          filter.meets[static_cast<std::size_t>(a)] |= LayerBit(b);
  }
  ColliderSet set;
  ~Impl() {
    for (auto& body : bodies)
      if (body->inWorld) Leave(*body);
    for (auto& object : objects)
      if (object->getBroadphaseHandle()) world.removeCollisionObject(object.get());
    // The crowd and the query point into the mesh, so it is freed last.
    if (crowd) dtFreeCrowd(crowd);
    if (query) dtFreeNavMeshQuery(query);
    if (navMesh) dtFreeNavMesh(navMesh);
  }

  // The collider's shape at its object's scale, centred on its object.
  btCollisionShape* ShapeOf(const engine::Collider& collider, btVector3* centre) {
    const engine::Vector3 scale = glm::abs(collider.transform().lossyScale());
    const float largest = std::max({scale.x, scale.y, scale.z});
    std::unique_ptr<btCollisionShape> shape;
    *centre = btVector3(0, 0, 0);
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
      const engine::Vector3 half = glm::abs(box->size) * scale * 0.5f;
      auto boxShape = std::make_unique<btBoxShape>(Bt(half));
      // The margin is taken out of the box's inner extents, so in a thin box it is capped: a half
      // height of 0.02 allows at most 0.01.
      boxShape->setMargin(
          std::min(boxShape->getMargin(), 0.5f * std::min({half.x, half.y, half.z})));
      shape = std::move(boxShape);
      *centre = Bt(box->center * scale);
    } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
      shape = std::make_unique<btSphereShape>(sphere->radius * largest);
      *centre = Bt(sphere->center * scale);
    } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider)) {
      const int along = capsule->direction == 0 ? 0 : (capsule->direction == 2 ? 2 : 1);
      float across = 0.f;
      for (int i = 0; i < 3; ++i)
        if (i != along) across = std::max(across, scale[i]);
      const float radius = capsule->radius * across;
      // Bullet's capsule height runs between the centres of the caps: height 2 with radius 0.5
      // leaves 2 - 2 * 0.5 = 1. One shorter than its caps becomes a sphere, with 0 between them.
      const float between = std::max(0.f, capsule->height * scale[along] - 2.f * radius);
      if (along == 0)
        shape = std::make_unique<btCapsuleShapeX>(radius, between);
      else if (along == 2)
        shape = std::make_unique<btCapsuleShapeZ>(radius, between);
      else
        shape = std::make_unique<btCapsuleShape>(radius, between);
      *centre = Bt(capsule->center * scale);
    } else if (const auto* meshCollider = dynamic_cast<const engine::MeshCollider*>(&collider)) {
      if (!meshCollider->sharedMesh || meshCollider->sharedMesh->indices.empty()) return nullptr;
      const engine::MeshData& mesh = *meshCollider->sharedMesh;
      // Only the as-built set uses hulls; a convex collider in the other set falls through to
      // triangles.
      if (meshCollider->convex && set == ColliderSet::kAsBuilt) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const engine::Vector3& p : mesh.positions) hull->addPoint(Bt(p * scale), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.f);
        shapes.push_back(std::move(hull));
        return shapes.back().get();
      }
      // The triangle shape reads its vertices through this object, so the triangles list keeps it
      // for as long as the floor exists.
      auto tri = std::make_unique<btTriangleMesh>();
      for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        tri->addTriangle(Bt(mesh.positions[mesh.indices[i]] * scale),
                         Bt(mesh.positions[mesh.indices[i + 1]] * scale),
                         Bt(mesh.positions[mesh.indices[i + 2]] * scale));
      shape = std::make_unique<btBvhTriangleMeshShape>(tri.get(), true);
      triangles.push_back(std::move(tri));
    }
    if (!shape) return nullptr;
    shapes.push_back(std::move(shape));
    return shapes.back().get();
  }

  void AddStatic(const engine::Collider& collider) {
    btVector3 centre;
    btCollisionShape* shape = ShapeOf(collider, &centre);
    if (!shape) return;
    auto object = std::make_unique<btCollisionObject>();
    btTransform pose = Pose(collider.transform());
    // Turns the offset with the object before adding it: at (5, 0, 0), turned 90 degrees about y,
    // a centre of (0, 0, 1) lands at (6, 0, 0).
    pose.setOrigin(pose(centre));
    object->setWorldTransform(pose);
    object->setCollisionShape(shape);
    object->setUserIndex(static_cast<int>(LayerBit(collider.gameObject().layer)));
    if (collider.isTrigger)
      object->setCollisionFlags(object->getCollisionFlags() |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
    const int group = collider.isTrigger ? kStaticTrigger : kStaticSolid;
    world.addCollisionObject(object.get(), group, MaskOf(group));
    objects.push_back(std::move(object));
  }

  // Solid colliders become one rigid body; triggers become separate objects, since the no-response
  // flag covers a whole collision object.
  void AddMoving(const engine::Rigidbody& rb,
                 const std::vector<const engine::Collider*>& colliders) {
    auto body = std::make_unique<MovingBody>();
    body->source = const_cast<engine::Rigidbody*>(&rb);
    body->agentSource = rb.gameObject().GetComponent<engine::NavMeshAgent>();
    body->scale = rb.transform().lossyScale();
    const btTransform bodyPose = Pose(rb.transform());
    const btTransform toBody = bodyPose.inverse();
    std::vector<std::pair<btCollisionShape*, btTransform>> solids;
    for (const engine::Collider* collider : colliders) {
      btVector3 centre;
      btCollisionShape* shape = ShapeOf(*collider, &centre);
      if (!shape) continue;
      btTransform pose = Pose(collider->transform());
      pose.setOrigin(pose(centre));
      if (collider->isTrigger) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape);
        // Same pointer as the rigid body below, so OwnerFilter keeps the two from meeting. The
        // address survives the move into bodies, as only the unique_ptr moves.
        object->setUserPointer(body.get());
        object->setUserIndex(static_cast<int>(LayerBit(collider->gameObject().layer)));
        object->setCollisionFlags(object->getCollisionFlags() |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        object->forceActivationState(DISABLE_DEACTIVATION);
        object->setWorldTransform(pose);
        body->riders.push_back({object.get(), toBody * pose});
        objects.push_back(std::move(object));
      } else {
        solids.emplace_back(shape, toBody * pose);
      }
    }
    btCollisionShape*& root = body->root;
    // A lone solid that sits unturned on the body's origin is used directly, which spares the
    // compound's extra layer.
    if (solids.size() == 1 && solids.front().second.getOrigin().length2() < 1e-12f &&
        solids.front().second.getRotation().getAngle() < 1e-6f) {
      root = solids.front().first;
    } else {
      auto compound = std::make_unique<btCompoundShape>();
      for (auto& [shape, offset] : solids) compound->addChildShape(offset, shape);
      body->shape = std::move(compound);
      root = body->shape.get();
    }
    const bool kinematic = rb.isKinematic;
    const float mass = kinematic ? 0.f : rb.mass;
    btVector3 inertia(0, 0, 0);
    if (mass > 0.f && !solids.empty()) root->calculateLocalInertia(mass, inertia);
    body->motion = std::make_unique<btDefaultMotionState>(bodyPose);
    btRigidBody::btRigidBodyConstructionInfo info(mass, body->motion.get(), root, inertia);
    body->rigid = std::make_unique<btRigidBody>(info);
    body->rigid->setUserPointer(body.get());
    // The layers of all solids together; a body with triggers alone gets 0, and OwnerFilter then
    // lets its empty rigid body meet nothing.
    std::uint32_t solidLayers = 0;
    for (const engine::Collider* collider : colliders)
      if (!collider->isTrigger) solidLayers |= LayerBit(collider->gameObject().layer);
    body->rigid->setUserIndex(static_cast<int>(solidLayers));
    // addRigidBody would otherwise overwrite the body's own gravity with the world's, also on each
    // return through Enter.
    body->rigid->setFlags((body->rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY) &
                          ~(BT_ENABLE_GYROPSCOPIC_FORCE));
    body->rigid->setGravity(rb.useGravity ? btVector3(0, -9.81f, 0) : btVector3(0, 0, 0));
    body->rigid->setActivationState(DISABLE_DEACTIVATION);
    const int c = rb.constraints;
    body->rigid->setLinearFactor(btVector3((c & engine::kFreezePositionX) ? 0 : 1,
                                           (c & engine::kFreezePositionY) ? 0 : 1,
                                           (c & engine::kFreezePositionZ) ? 0 : 1));
    body->rigid->setAngularFactor(btVector3((c & engine::kFreezeRotationX) ? 0 : 1,
                                            (c & engine::kFreezeRotationY) ? 0 : 1,
                                            (c & engine::kFreezeRotationZ) ? 0 : 1));
    body->rigid->setLinearVelocity(Bt(rb.velocity));
    body->rigid->setAngularVelocity(Bt(rb.angularVelocity));
    body->group = kDynamicSolid;
    if (kinematic) {
      body->rigid->setCollisionFlags(body->rigid->getCollisionFlags() |
                                     btCollisionObject::CF_KINEMATIC_OBJECT);
      body->group = kKinematicSolid;
    }
    Enter(*body);
    bodies.push_back(std::move(body));
  }

  void BuildNavigation(engine::Scene& scene) {
    // The walkable floor: the solid meshes under the navigation surface, as our build takes them.
    std::vector<float> verts;
    std::vector<int> tris;
    if (auto* surface = scene.FindObjectOfType<engine::NavMeshSurface>()) {
      for (const engine::MeshCollider* collider :
           surface->gameObject().GetComponentsInChildren<engine::MeshCollider>()) {
        if (!collider->enabled() || collider->isTrigger || !collider->sharedMesh) continue;
        const engine::MeshData& mesh = *collider->sharedMesh;
        const glm::mat4 toWorld = collider->transform().localToWorldMatrix();
        // Taken before this mesh's vertices go in: after a first mesh of 100 vertices, index 0 of
        // the second becomes 100.
        const int base = static_cast<int>(verts.size() / 3);
        for (const engine::Vector3& p : mesh.positions) {
          const engine::Vector3 w(toWorld * glm::vec4(p, 1.f));
          verts.insert(verts.end(), {w.x, w.y, w.z});
        }
        for (std::uint32_t index : mesh.indices) tris.push_back(base + static_cast<int>(index));
      }
    }
    navMesh = BuildNavMesh(verts, tris);
    if (!navMesh) return;
    query = dtAllocNavMeshQuery();
    query->init(navMesh, 2048);
    crowd = dtAllocCrowd();
    crowd->init(256, 0.5f, navMesh);
  }

  // Body and riders enter and leave together, and inWorld keeps Sync from doing either twice.
  void Enter(MovingBody& body) {
    world.addRigidBody(body.rigid.get(), body.group, MaskOf(body.group));
    for (auto& rider : body.riders)
      world.addCollisionObject(rider.object, kMovingTrigger, MaskOf(kMovingTrigger));
    body.inWorld = true;
  }
  void Leave(MovingBody& body) {
    for (auto& rider : body.riders) world.removeCollisionObject(rider.object);
    world.removeRigidBody(body.rigid.get());
    body.inWorld = false;
  }

  // Adds, updates or removes the crowd agent so that it matches the scene's agent. An index of 0
  // or more implies a crowd, because only addAgent hands one out.
  void SyncAgent(MovingBody& body) {
    const engine::NavMeshAgent* agent = body.agentSource.get();
    const bool steering = crowd && agent && agent->isActiveAndEnabled();
    if (!steering) {
      if (body.agent >= 0) crowd->removeAgent(body.agent);
      body.agent = -1;
      return;
    }
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof p);
    p.radius = agent->radius;
    p.height = agent->height;
    p.maxAcceleration = agent->acceleration;
    p.maxSpeed = agent->speed;
    // The lower limit of 0.1 keeps the ranges above zero: radius 0.5 gives 6 and 15, radius 0
    // gives 1.2 and 3.
    const float reach = std::max(agent->radius, 0.1f);
    p.collisionQueryRange = reach * 12.f;
    p.pathOptimizationRange = reach * 30.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    if (body.agent < 0) {
      const btVector3 at = body.rigid->getWorldTransform().getOrigin();
      const float position[3] = {at.x(), at.y(), at.z()};
      body.agent = crowd->addAgent(position, &p);
      body.agentSpeed = agent->speed;
      // Forgets the former goal, so the present one is requested for the new agent.
      body.destination = engine::Vector3(1e9f);
      if (body.agent < 0) return;
    } else if (body.agentSpeed != agent->speed) {
      crowd->updateAgentParameters(body.agent, &p);
      body.agentSpeed = agent->speed;
    }
    // A destination asked for again keeps the path being followed, as in our crowd.
    const engine::Vector3 goal = agent->destination();
    if ((agent->hasPath || agent->pathPending) && glm::distance(goal, body.destination) > 1e-3f) {
      body.destination = goal;
      const float centre[3] = {goal.x, goal.y, goal.z};
      const float extents[3] = {1.f, 2.f, 1.f};
      dtPolyRef ref = 0;
      float nearest[3];
      // Searches 1 unit to the sides and 2 up and down; with no polygon in reach ref stays 0 and
      // the agent keeps its former target.
      query->findNearestPoly(centre, extents, &pathFilter, &ref, nearest);
      if (ref) crowd->requestMoveTarget(body.agent, ref, nearest);
    }
  }

  // Copies the game's state over whatever the last steps left, so the bodies start each frame
  // where the game has them and cannot drift away.
  void Sync() {
    for (auto& bodyPtr : bodies) {
      MovingBody& body = *bodyPtr;
      const engine::Rigidbody* rb = body.source.get();
      // Gone or inactive bodies leave the world and the crowd but stay in the list, so one that is
      // switched on again can return.
      if (!rb || !rb->gameObject().activeInHierarchy()) {
        if (body.inWorld) Leave(body);
        if (body.agent >= 0 && crowd) crowd->removeAgent(body.agent);
        body.agent = -1;
        continue;
      }
      if (!body.inWorld) Enter(body);
      const btTransform pose = Pose(rb->transform());
      body.rigid->setWorldTransform(pose);
      // Bullet rereads a kinematic body's pose from its motion state, so a stale one would undo
      // the line above.
      body.motion->setWorldTransform(pose);
      body.rigid->setLinearVelocity(Bt(rb->velocity));
      body.rigid->setAngularVelocity(Bt(rb->angularVelocity));
      body.rigid->setGravity(rb->useGravity ? btVector3(0, -9.81f, 0) : btVector3(0, 0, 0));
      const engine::Vector3 scale = rb->transform().lossyScale();
      if (scale != body.scale) {  // cats grow with their points
        body.root->setLocalScaling(Bt(glm::abs(scale)));
        body.scale = scale;
      }
      world.updateSingleAabb(body.rigid.get());
      FollowBody(body);
      SyncAgent(body);
    }
  }

  // Riders are separate objects that Bullet does not carry along, so they are placed again in Sync
  // and after each step.
  static void FollowBody(MovingBody& body) {
    for (auto& rider : body.riders) {
      btTransform offset = rider.offset;
      offset.setOrigin(offset.getOrigin() * Bt(glm::abs(body.scale)));
      rider.object->setWorldTransform(body.rigid->getWorldTransform() * offset);
    }
  }

  // Crowd first, then Bullet: the velocities the crowd picks are what the physics step moves the
  // bodies by.
  void FixedStep() {
    if (crowd) {
      for (auto& body : bodies) {
        if (body->agent < 0) continue;
        dtCrowdAgent* agent = crowd->getEditableAgent(body->agent);
        const btVector3 at = body->rigid->getWorldTransform().getOrigin();
        // Only x and z: the agent's height stays with the crowd, which walks on the mesh while the
        // body's origin may lie above it.
        agent->npos[0] = at.x();
        agent->npos[2] = at.z();
      }
      const auto start = std::chrono::steady_clock::now();
      crowd->update(kStep, nullptr);
      crowdSeconds +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      for (auto& body : bodies) {
        if (body->agent < 0) continue;
        btRigidBody& rigid = *body->rigid;
        const dtCrowdAgent* agent = crowd->getAgent(body->agent);
        // The vertical speed is the body's own, so gravity still acts on a steered one.
        rigid.setLinearVelocity(
            btVector3(agent->vel[0], rigid.getLinearVelocity().y(), agent->vel[2]));
        rigid.activate(true);
      }
    }
    const auto start = std::chrono::steady_clock::now();
    // With 0 substeps Bullet takes one step of exactly kStep, with no leftover time carried over.
    world.stepSimulation(kStep, 0);
    physicsSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto& body : bodies)
      if (body->inWorld) FollowBody(*body);
    // What any game needs from a step: who touches whom.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
      if (dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0) ++touching;
  }
};

// Statics go straight in, while bodies wait until their colliders are gathered. The navigation has
// to exist before the last Sync, which enters the agents into the crowd.
RawFloor::RawFloor(engine::Scene& scene, ColliderSet set)
    : impl_(std::make_unique<Impl>(scene, set)) {
  // Every collider taking part: enabled, on an active object; grouped by the body above it.
  std::map<const engine::Rigidbody*, std::vector<const engine::Collider*>> moving;
  // The map is sorted by address, which can differ between runs; this list keeps the bodies in
  // scene order.
  std::vector<const engine::Rigidbody*> order;
  for (engine::GameObject* root : scene.rootObjects()) {
    for (const engine::Collider* collider : root->GetComponentsInChildren<engine::Collider>()) {
      if (!collider->enabled()) continue;
      if (const engine::Rigidbody* rb = collider->attachedRigidbody()) {
        auto [it, added] = moving.try_emplace(rb);
        if (added) order.push_back(rb);
        it->second.push_back(collider);
      } else {
        impl_->AddStatic(*collider);
      }
    }
  }
  for (const engine::Rigidbody* rb : order) impl_->AddMoving(*rb, moving[rb]);
  impl_->BuildNavigation(scene);
  impl_->Sync();
}

RawFloor::~RawFloor() = default;

void RawFloor::Sync() {
  impl_->Sync();
}

void RawFloor::Steps(int steps) {
  for (int i = 0; i < steps; ++i) impl_->FixedStep();
}

// Total since construction, not per frame.
double RawFloor::crowdSeconds() const {
  return impl_->crowdSeconds;
}
double RawFloor::physicsSeconds() const {
  return impl_->physicsSeconds;
}

int RawFloor::bodyCount() const {
  return static_cast<int>(impl_->bodies.size());
}

// Agents in the crowd at this moment; bodies whose agent is switched off are not counted.
int RawFloor::agentCount() const {
  int agents = 0;
  for (const auto& body : impl_->bodies)
    if (body->agent >= 0) ++agents;
  return agents;
}

}  // namespace bench
