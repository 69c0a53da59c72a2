#pragma once
// Internal to src/platform/physics: the world's bodies, colliders and Bullet objects, shared by
// physics_world.cpp (structure, steps, queries) and physics_world_bodies.cpp (the per-body
// properties). Nothing outside these two files includes it.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/physics/bullet_conversions.h"
#include "platform/physics/bullet_shapes.h"
#include "platform/physics/collider_geometry.h"
#include "platform/physics/collision_groups.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/physics_world.h"

namespace engine::physics {
namespace detail {


constexpr int kGyroscopicFlags = BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT |
                                 BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                                 BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;

inline btVector3 Factors(glm::bvec3 frozen) {
  return {frozen.x ? 0.0f : 1.0f, frozen.y ? 0.0f : 1.0f, frozen.z ? 0.0f : 1.0f};
}

struct Body;

// What a Bullet object stands for, kept in its user pointer.
struct ObjectTag {
  Body* body = nullptr;
  int colliderId = 0;  // 0 on a compound: the child index picks the collider
  bool trigger = false;
  std::uint32_t layers = 1;  // one bit per layer of the colliders this object carries
};

inline std::uint32_t LayerBit(int layer) {
  return std::uint32_t{1} << static_cast<unsigned>(layer);
}

// Which layers meet which: row i holds the layers that layer i meets (kept symmetric).
struct LayerMatrix {
  LayerMatrix() { rows.fill(~std::uint32_t{0}); }
  bool Meet(std::uint32_t layersA, std::uint32_t layersB) const {
    for (int i = 0; layersA != 0; ++i, layersA >>= 1)
      if ((layersA & 1u) != 0 && (rows[static_cast<std::size_t>(i)] & layersB) != 0) return true;
    return false;
  }
  std::array<std::uint32_t, kLayerCount> rows;
};

struct Collider {
  ColliderDesc desc;  // a mesh's vertices are dropped once Bullet has them
  std::unique_ptr<btTriangleMesh> triangles;
  std::unique_ptr<btTriangleInfoMap> edges;  // a solid mesh's inner edges, at its present scale
  std::unique_ptr<btCollisionShape> shape;
  // Every collider of a static body and every trigger of a moving one is an object of its
  // own; the solid colliders of a moving body are part of its rigid body's shape.
  std::unique_ptr<btCollisionObject> object;
  ObjectTag tag;
  int group = kNoGroup;
  bool inWorld = false;
  // Where an object of its own sits on its body, for the body scale it was worked out at:
  // triggers follow their body every step, and their place only changes with the scale.
  btTransform placed = btTransform::getIdentity();
  glm::vec3 placedAtScale{0.0f};
  bool placedKnown = false;
};

struct Body {
  BodyHandle handle;
  BodyKind kind = BodyKind::Static;
  float mass = 1.0f;
  bool useGravity = true;
  glm::bvec3 freezePosition{false};
  glm::bvec3 freezeRotation{false};
  glm::vec3 scale{1.0f};
  btTransform staticPose = btTransform::getIdentity();
  std::vector<std::unique_ptr<Collider>> colliders;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> rigid;
  ObjectTag rootTag;
  // The rigid body's shape when it is not a single collider's own: a compound or, with no
  // solid collider enabled, an empty shape.
  std::unique_ptr<btCollisionShape> ownRoot;
  std::vector<Collider*> children;  // compound child index -> collider
  bool hasSolid = false;

  btTransform WorldTransform() const { return rigid ? rigid->getWorldTransform() : staticPose; }
};

inline btTransform LocalTransform(const Collider& collider, glm::vec3 bodyScale) {
  const detail::ColliderPlacement placement = detail::PlaceCollider(collider.desc, bodyScale);
  return ToBt(placement.origin, placement.rotation);
}

inline const btTransform& PlacedTransform(Collider& collider, glm::vec3 bodyScale) {
  if (!collider.placedKnown || collider.placedAtScale != bodyScale) {
    collider.placed = LocalTransform(collider, bodyScale);
    collider.placedAtScale = bodyScale;
    collider.placedKnown = true;
  }
  return collider.placed;
}

inline void ApplyShapeScaling(Collider& collider, glm::vec3 bodyScale) {
  const detail::ColliderPlacement placement = detail::PlaceCollider(collider.desc, bodyScale);
  const btVector3 scaling = ToBt(placement.shapeScaling);
  const bool rescaled = !(collider.shape->getLocalScaling() == scaling);
  collider.shape->setLocalScaling(scaling);
  // The angles between a mesh's triangles change with a scale that is not the same each way.
  if (rescaled && collider.edges) RemarkInnerEdges(*collider.shape, *collider.edges);
}

// Ray casts that can skip triggers and remember which compound child they hit.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, bool withTriggers)
      : ClosestRayResultCallback(from, to), hitTriggers(withTriggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    return tag != nullptr && (hitTriggers || !tag->trigger);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    // Bullet calls this only for a hit nearer than the last one, so the last call wins.
    childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
  }

  bool hitTriggers;
  int childIndex = -1;
};

// On top of the group masks: keeps the colliders of one body from pairing with each other (a
// cat's own trigger inside its own bumper ring) and colliders on layers that do not meet
// apart. Bullet asks this before it makes a pair, so such colliders never reach its narrow
// phase.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
      return false;
    }
    const auto* tagA = static_cast<const ObjectTag*>(
        static_cast<const btCollisionObject*>(a->m_clientObject)->getUserPointer());
    const auto* tagB = static_cast<const ObjectTag*>(
        static_cast<const btCollisionObject*>(b->m_clientObject)->getUserPointer());
    if (tagA == nullptr || tagB == nullptr) return true;
    return tagA->body != tagB->body && layers->Meet(tagA->layers, tagB->layers);
  }
  const LayerMatrix* layers = nullptr;
};

inline int ColliderIdOf(const ObjectTag& tag, int childIndex) {
  if (tag.colliderId > 0) return tag.colliderId;
  const auto& children = tag.body->children;
  if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) return 0;
  return children[static_cast<std::size_t>(childIndex)]->desc.id;
}

inline std::string Describe(BodyHandle body) {
  return "body " + std::to_string(body.value);
}

}  // namespace detail

// The two files that include this header share the world's internals.
using namespace detail;  // NOLINT(google-build-using-namespace)

struct PhysicsWorld::Impl {
  Impl() {
    world.setGravity(ToBt(gravity));
    pairFilter.layers = &layers;
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
  }
  ~Impl() {
    for (auto& [value, body] : bodies) RemoveFromWorld(*body);
  }

  void Report(const std::string& message) const { sink("physics: " + message); }

  Body* Find(BodyHandle handle, const char* call) const {
    const auto it = bodies.find(handle.value);
    if (it == bodies.end()) {
      Report(std::string(call) + ": no " + Describe(handle));
      return nullptr;
    }
    return it->second.get();
  }
  // Bodies that have a rigid body: dynamic and kinematic.
  Body* FindMoving(BodyHandle handle, const char* call) const {
    Body* body = Find(handle, call);
    if (body != nullptr && !body->rigid) {
      Report(std::string(call) + ": " + Describe(handle) + " is static");
      return nullptr;
    }
    return body;
  }
  bool CheckVector(glm::vec3 v, const char* call, const char* what) const {
    if (detail::IsFinite(v)) return true;
    Report(std::string(call) + ": " + what + " must be finite");
    return false;
  }

  // The tag of the Bullet object the collider is part of: its own, or its rigid body's.
  static const ObjectTag& ObjectTagOf(const Collider& collider) {
    return collider.object ? collider.tag : collider.tag.body->rootTag;
  }

  void RefreshAabb(btCollisionObject* object) {
    if (object->getBroadphaseHandle() != nullptr) world.updateSingleAabb(object);
  }

  void AddObject(Collider& collider) {
    world.addCollisionObject(collider.object.get(), collider.group, MaskOf(collider.group));
    collider.inWorld = true;
  }
  void RemoveObject(Collider& collider) {
    world.removeCollisionObject(collider.object.get());
    collider.inWorld = false;
  }

  // Moves the colliders that are objects of their own to the body's pose, or for a kinematic
  // body about to step, to the pose Bullet will move it to (its motion state).
  void SyncOwnObjects(Body& body, bool beforeStep = false) {
    btTransform base = body.WorldTransform();
    if (beforeStep) body.motion->getWorldTransform(base);
    for (auto& collider : body.colliders) {
      if (!collider->object) continue;
      collider->object->setWorldTransform(base * PlacedTransform(*collider, body.scale));
      if (collider->inWorld) RefreshAabb(collider->object.get());
    }
  }

  // Chooses the rigid body's shape from its enabled solid colliders. The body must not be in
  // the world (the old compound may still be referenced by its contacts until removal).
  btCollisionShape* BuildRoot(Body& body) {
    std::vector<Collider*> solids;
    for (auto& collider : body.colliders) {
      if (!collider->object && collider->desc.enabled) solids.push_back(collider.get());
    }
    body.children.clear();
    body.rootTag.colliderId = 0;
    body.rootTag.layers = 0;
    for (Collider* solid : solids) body.rootTag.layers |= LayerBit(solid->desc.layer);
    body.hasSolid = !solids.empty();
    if (solids.empty()) {
      body.ownRoot = std::make_unique<btEmptyShape>();
      return body.ownRoot.get();
    }
    if (solids.size() == 1 && !detail::IsOffset(solids.front()->desc)) {
      body.ownRoot.reset();
      body.rootTag.colliderId = solids.front()->desc.id;
      return solids.front()->shape.get();
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
    for (Collider* solid : solids) {
      compound->addChildShape(LocalTransform(*solid, body.scale), solid->shape.get());
      body.children.push_back(solid);
    }
    body.ownRoot = std::move(compound);
    return body.ownRoot.get();
  }

  void UpdateMassProps(Body& body) {
    btRigidBody& rigid = *body.rigid;
    if (body.kind == BodyKind::Kinematic) {
      rigid.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    } else {
      btVector3 inertia(0.0f, 0.0f, 0.0f);
      if (body.hasSolid) rigid.getCollisionShape()->calculateLocalInertia(body.mass, inertia);
      if (!(inertia.x() > 0.0f && inertia.y() > 0.0f && inertia.z() > 0.0f)) {
        inertia = btVector3(1.0f, 1.0f, 1.0f) * (0.1f * body.mass);  // a ball of radius 0.5
      }
      rigid.setMassProps(body.mass, inertia);
    }
    rigid.updateInertiaTensor();
  }

  // Our bodies carry BT_DISABLE_WORLD_GRAVITY, so Bullet never overwrites this on re-adding.
  void ApplyGravity(Body& body) {
    const bool falls = body.useGravity && body.kind == BodyKind::Dynamic;
    body.rigid->setGravity(falls ? ToBt(gravity) : btVector3(0.0f, 0.0f, 0.0f));
  }

  void AddRigid(Body& body) {
    int group = kNoGroup;
    if (body.hasSolid) group = body.kind == BodyKind::Kinematic ? kKinematicSolid : kDynamicSolid;
    world.addRigidBody(body.rigid.get(), group, MaskOf(group));
    body.rigid->forceActivationState(DISABLE_DEACTIVATION);  // the game drives bodies every step
  }

  // A new shape means a new broadphase entry: Bullet wants the body out of the world for it.
  void RebuildRigidShape(Body& body) {
    world.removeRigidBody(body.rigid.get());
    std::unique_ptr<btCollisionShape> previous = std::move(body.ownRoot);
    body.rigid->setCollisionShape(BuildRoot(body));
    UpdateMassProps(body);
    ApplyGravity(body);
    AddRigid(body);
  }

  // Drops the contact points of the manifolds the predicate picks; the next step's narrow
  // phase fills them afresh. Bullet only refreshes old points, and a point made deep inside
  // another shape stays "touching" while the shapes part along its normal, until the
  // broadphase gets round to dropping the pair (several steps later).
  template <typename Predicate>
  void ClearManifolds(Predicate picks) {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
      const auto* tag0 = static_cast<const ObjectTag*>(manifold->getBody0()->getUserPointer());
      const auto* tag1 = static_cast<const ObjectTag*>(manifold->getBody1()->getUserPointer());
      if (tag0 != nullptr && tag1 != nullptr && picks(*tag0, *tag1)) manifold->clearManifold();
    }
  }

  void Teleport(Body& body, const btTransform& transform) {
    if (transform.getOrigin() != body.WorldTransform().getOrigin()) {
      // Contacts from the old place mean nothing at the new one.
      ClearManifolds([&body](const ObjectTag& a, const ObjectTag& b) {
        return a.body == &body || b.body == &body;
      });
    }
    if (body.rigid) {
      body.rigid->setCenterOfMassTransform(transform);
      body.motion->setWorldTransform(transform);
      body.rigid->activate(true);
      RefreshAabb(body.rigid.get());
    } else {
      body.staticPose = transform;
    }
    SyncOwnObjects(body);
  }

  void ApplyFreeze(Body& body) {
    btRigidBody& rigid = *body.rigid;
    const btVector3 linear = Factors(body.freezePosition);
    const btVector3 angular = Factors(body.freezeRotation);
    rigid.setLinearFactor(linear);
    rigid.setAngularFactor(angular);
    // The factors act on what the solver adds, not on what the body already has.
    rigid.setLinearVelocity(rigid.getLinearVelocity() * linear);
    rigid.setAngularVelocity(rigid.getAngularVelocity() * angular);
    if (body.freezeRotation.x && body.freezeRotation.z) {
      btTransform upright = rigid.getWorldTransform();
      upright.setRotation(ToBt(detail::UprightKeepingYaw(ToGlm(upright.getRotation()))));
      Teleport(body, upright);
    }
  }

  void ApplyScale(Body& body) {
    for (auto& collider : body.colliders) ApplyShapeScaling(*collider, body.scale);
    if (body.rigid) {
      if (!body.children.empty()) {
        auto* compound = static_cast<btCompoundShape*>(body.ownRoot.get());
        for (std::size_t i = 0; i < body.children.size(); ++i) {
          compound->updateChildTransform(static_cast<int>(i),
                                         LocalTransform(*body.children[i], body.scale), false);
        }
        compound->recalculateLocalAabb();
      }
      UpdateMassProps(body);
      RefreshAabb(body.rigid.get());
    }
    SyncOwnObjects(body);
  }

  void RemoveFromWorld(Body& body) {
    for (auto& collider : body.colliders) {
      if (collider->inWorld) RemoveObject(*collider);
    }
    if (body.rigid) world.removeRigidBody(body.rigid.get());
  }

  bool AcceptCollider(const ColliderDesc& desc, BodyKind kind, std::unordered_set<int>& seen) {
    std::string why = detail::CheckCollider(desc, kind);
    if (why.empty() && (colliders.contains(desc.id) || !seen.insert(desc.id).second)) {
      why = "id is already in use";
    }
    if (why.empty()) return true;
    Report("CreateBody: collider " + std::to_string(desc.id) + ": " + why + "; left out");
    return false;
  }

  void CreateRigid(Body& body, const BodyDesc& desc) {
    body.motion = std::make_unique<btDefaultMotionState>(body.staticPose);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, body.motion.get(), BuildRoot(body));
    body.rigid = std::make_unique<btRigidBody>(info);
    body.rigid->setUserPointer(&body.rootTag);
    body.rigid->setFlags((body.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY) & ~kGyroscopicFlags);
    if (desc.kind == BodyKind::Kinematic) {
      body.rigid->setCollisionFlags(body.rigid->getCollisionFlags() |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    UpdateMassProps(body);
    ApplyGravity(body);
    AddRigid(body);
    ApplyFreeze(body);
  }

  // The pairs touching after a step, sorted by collider ids, into buffers kept from step to
  // step so a steady step allocates nothing. A pair's points are only wanted when it begins
  // (ReadPoints): here each manifold gives one run of points per pair, and only the runs are
  // ordered, not every point (and not at all when they come in order).
  std::span<detail::TouchingPair> CollectTouching() {
    runs.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
      const auto* tag0 = static_cast<const ObjectTag*>(manifold->getBody0()->getUserPointer());
      const auto* tag1 = static_cast<const ObjectTag*>(manifold->getBody1()->getUserPointer());
      if (tag0 == nullptr || tag1 == nullptr) continue;
      for (int j = 0; j < manifold->getNumContacts(); ++j) {
        const btManifoldPoint& contact = manifold->getContactPoint(j);
        const int id0 = ColliderIdOf(*tag0, contact.m_index0);
        const int id1 = ColliderIdOf(*tag1, contact.m_index1);
        if (id0 <= 0 || id1 <= 0) continue;
        const int a = std::min(id0, id1);
        const int b = std::max(id0, id1);
        if (!runs.empty()) {
          ContactRun& last = runs.back();
          if (last.manifold == i && last.colliderA == a && last.colliderB == b &&
              last.first + last.count == j) {
            ++last.count;
            continue;
          }
        }
        const bool swapped = id0 > id1;
        runs.push_back({a, b, (swapped ? tag1 : tag0)->body->handle,
                        (swapped ? tag0 : tag1)->body->handle, tag0->trigger || tag1->trigger,
                        swapped, static_cast<int>(runs.size()), i, j, 1});
      }
    }
    // By pair, and within a pair in the order Bullet listed the points (deterministic).
    const auto byPair = [](const ContactRun& x, const ContactRun& y) {
      return std::tie(x.colliderA, x.colliderB, x.order) < std::tie(y.colliderA, y.colliderB, y.order);
    };
    if (!std::is_sorted(runs.begin(), runs.end(), byPair))
      std::sort(runs.begin(), runs.end(), byPair);
    std::size_t count = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const ContactRun& run = runs[i];
      if (i > 0 && run.colliderA == runs[i - 1].colliderA && run.colliderB == runs[i - 1].colliderB)
        continue;
      if (count == touching.size()) touching.emplace_back();
      detail::TouchingPair& pair = touching[count++];
      pair.colliderA = run.colliderA;
      pair.colliderB = run.colliderB;
      pair.bodyA = run.bodyA;
      pair.bodyB = run.bodyB;
      pair.trigger = run.trigger;
      pair.source = i;
    }
    return {touching.data(), count};
  }

  // The points of a pair CollectTouching found, in the order Bullet listed them.
  void ReadPoints(const detail::TouchingPair& pair, std::vector<ContactPoint>& points) const {
    for (std::size_t i = pair.source; i < runs.size(); ++i) {
      const ContactRun& run = runs[i];
      if (run.colliderA != pair.colliderA || run.colliderB != pair.colliderB) break;
      const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(run.manifold);
      for (int j = run.first; j < run.first + run.count; ++j) {
        const btManifoldPoint& contact = manifold->getContactPoint(j);
        // Bullet's normal points from object 1 to object 0; ours from B to A.
        const glm::vec3 normal = ToGlm(contact.m_normalWorldOnB);
        points.push_back(
            {(ToGlm(contact.getPositionWorldOnA()) + ToGlm(contact.getPositionWorldOnB())) * 0.5f,
             run.swapped ? -normal : normal, contact.getDistance()});
      }
    }
  }

  // Consecutive points of one manifold that belong to one pair of colliders.
  struct ContactRun {
    int colliderA;
    int colliderB;
    BodyHandle bodyA;
    BodyHandle bodyB;
    bool trigger;
    bool swapped;  // the manifold's first object holds colliderB
    int order;     // the run's place in Bullet's listing
    int manifold;
    int first;  // point index in the manifold
    int count;
  };
  std::vector<ContactRun> runs;
  std::vector<detail::TouchingPair> touching;

  ErrorSink sink = [](std::string_view message) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  };
  glm::vec3 gravity = kDefaultGravity;

  // Bullet's own pools would hold 4096 contact manifolds and 4096 pair algorithms, 4 MB a
  // world, every page written as they are made; a match of cats uses a few hundred at most,
  // and past its pool Bullet takes what more it needs from the heap.
  static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
  }
  btDefaultCollisionConfiguration configuration{PoolSizes()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  LayerMatrix layers;
  PairFilter pairFilter;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  std::map<std::uint32_t, std::unique_ptr<Body>> bodies;  // by handle: a stable order
  std::unordered_map<int, Collider*> colliders;           // by id, lookups only
  std::uint32_t nextHandle = 1;
  detail::ContactTracker tracker;
  std::vector<ContactEvent> events;
};

}  // namespace engine::physics
