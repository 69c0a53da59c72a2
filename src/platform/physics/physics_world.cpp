#include "platform/physics/physics_world.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <tuple>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/physics/bullet_shapes.h"
#include "platform/physics/collider_geometry.h"
#include "platform/physics/collision_groups.h"
#include "platform/physics/contact_tracker.h"

namespace engine::physics {
namespace {

using detail::kDynamicSolid;
using detail::kKinematicSolid;
using detail::kMovingTrigger;
using detail::kNoGroup;
using detail::kStaticSolid;
using detail::kStaticTrigger;
using detail::MaskOf;

constexpr int kGyroscopicFlags = BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT |
                                 BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                                 BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;

btVector3 ToBt(glm::vec3 v) {
  return {v.x, v.y, v.z};
}
btQuaternion ToBt(glm::quat q) {
  return {q.x, q.y, q.z, q.w};
}
btTransform ToBt(glm::vec3 position, glm::quat rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}
glm::vec3 ToGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
glm::quat ToGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}
btVector3 Factors(glm::bvec3 frozen) {
  return {frozen.x ? 0.0f : 1.0f, frozen.y ? 0.0f : 1.0f, frozen.z ? 0.0f : 1.0f};
}

struct Body;

// What a Bullet object stands for, kept in its user pointer.
struct ObjectTag {
  Body* body = nullptr;
  int colliderId = 0;  // 0 on a compound: the child index picks the collider
  bool trigger = false;
};

struct Collider {
  ColliderDesc desc;  // a mesh's vertices are dropped once Bullet has them
  std::unique_ptr<btTriangleMesh> triangles;
  std::unique_ptr<btCollisionShape> shape;
  // Every collider of a static body and every trigger of a moving one is an object of its
  // own; the solid colliders of a moving body are part of its rigid body's shape.
  std::unique_ptr<btCollisionObject> object;
  ObjectTag tag;
  int group = kNoGroup;
  bool inWorld = false;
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

btTransform LocalTransform(const Collider& collider, glm::vec3 bodyScale) {
  const detail::ColliderPlacement placement = detail::PlaceCollider(collider.desc, bodyScale);
  return ToBt(placement.origin, placement.rotation);
}

void ApplyShapeScaling(Collider& collider, glm::vec3 bodyScale) {
  const detail::ColliderPlacement placement = detail::PlaceCollider(collider.desc, bodyScale);
  collider.shape->setLocalScaling(ToBt(placement.shapeScaling));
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

// Keeps the colliders of one body from pairing with each other (a cat's own trigger inside
// its own bumper ring), on top of the group masks.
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
    return tagA == nullptr || tagB == nullptr || tagA->body != tagB->body;
  }
};

int ColliderIdOf(const ObjectTag& tag, int childIndex) {
  if (tag.colliderId > 0) return tag.colliderId;
  const auto& children = tag.body->children;
  if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) return 0;
  return children[static_cast<std::size_t>(childIndex)]->desc.id;
}

std::string Describe(BodyHandle body) {
  return "body " + std::to_string(body.value);
}

}  // namespace

struct PhysicsWorld::Impl {
  Impl() {
    world.setGravity(ToBt(gravity));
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
      collider->object->setWorldTransform(base * LocalTransform(*collider, body.scale));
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
  // step so a steady step allocates nothing.
  std::span<detail::TouchingPair> CollectTouching() {
    rawContacts.clear();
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
        const bool swapped = id0 > id1;
        // Bullet's normal points from object 1 to object 0; ours from B to A.
        const glm::vec3 normal = ToGlm(contact.m_normalWorldOnB);
        rawContacts.push_back(
            {std::min(id0, id1), std::max(id0, id1), (swapped ? tag1 : tag0)->body->handle,
             (swapped ? tag0 : tag1)->body->handle, tag0->trigger || tag1->trigger,
             static_cast<int>(rawContacts.size()),
             {(ToGlm(contact.getPositionWorldOnA()) + ToGlm(contact.getPositionWorldOnB())) * 0.5f,
              swapped ? -normal : normal, contact.getDistance()}});
      }
    }
    // By pair, and within a pair in the order Bullet listed the points (deterministic).
    std::sort(rawContacts.begin(), rawContacts.end(), [](const RawContact& x, const RawContact& y) {
      return std::tie(x.colliderA, x.colliderB, x.order) < std::tie(y.colliderA, y.colliderB, y.order);
    });
    std::size_t count = 0;
    for (std::size_t i = 0; i < rawContacts.size(); ++i) {
      const RawContact& c = rawContacts[i];
      if (i == 0 || c.colliderA != rawContacts[i - 1].colliderA ||
          c.colliderB != rawContacts[i - 1].colliderB) {
        if (count == touching.size()) touching.emplace_back();
        detail::TouchingPair& pair = touching[count++];
        pair.colliderA = c.colliderA;
        pair.colliderB = c.colliderB;
        pair.bodyA = c.bodyA;
        pair.bodyB = c.bodyB;
        pair.trigger = c.trigger;
        pair.points.clear();
      }
      touching[count - 1].points.push_back(c.point);
    }
    return {touching.data(), count};
  }

  struct RawContact {
    int colliderA;
    int colliderB;
    BodyHandle bodyA;
    BodyHandle bodyB;
    bool trigger;
    int order;
    ContactPoint point;
  };
  std::vector<RawContact> rawContacts;
  std::vector<detail::TouchingPair> touching;

  ErrorSink sink = [](std::string_view message) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  };
  glm::vec3 gravity = kDefaultGravity;

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  PairFilter pairFilter;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  std::map<std::uint32_t, std::unique_ptr<Body>> bodies;  // by handle: a stable order
  std::unordered_map<int, Collider*> colliders;           // by id, lookups only
  std::uint32_t nextHandle = 1;
  detail::ContactTracker tracker;
  std::vector<ContactEvent> events;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetErrorSink(ErrorSink sink) {
  if (sink) impl_->sink = std::move(sink);
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  if (!impl_->CheckVector(gravity, "SetGravity", "gravity")) return;
  impl_->gravity = gravity;
  impl_->world.setGravity(ToBt(gravity));
  for (auto& [value, body] : impl_->bodies) {
    if (body->rigid) impl_->ApplyGravity(*body);
  }
}

glm::vec3 PhysicsWorld::Gravity() const {
  return impl_->gravity;
}

BodyHandle PhysicsWorld::CreateBody(const BodyDesc& desc, std::span<const ColliderDesc> colliders) {
  Impl& w = *impl_;
  if (const std::string why = detail::CheckBody(desc); !why.empty()) {
    w.Report("CreateBody: " + why + "; no body created");
    return {};
  }
  auto body = std::make_unique<Body>();
  body->handle = BodyHandle{w.nextHandle++};
  body->kind = desc.kind;
  body->mass = desc.mass;
  body->useGravity = desc.useGravity;
  body->freezePosition = desc.freezePosition;
  body->freezeRotation = desc.freezeRotation;
  body->scale = desc.scale;
  body->staticPose = ToBt(desc.position, glm::normalize(desc.rotation));
  body->rootTag.body = body.get();

  const bool moving = desc.kind != BodyKind::Static;
  std::unordered_set<int> seen;
  for (const ColliderDesc& colliderDesc : colliders) {
    if (!w.AcceptCollider(colliderDesc, desc.kind, seen)) continue;
    auto collider = std::make_unique<Collider>();
    collider->desc = colliderDesc;
    collider->tag = {body.get(), colliderDesc.id, colliderDesc.isTrigger};
    detail::BulletShape built = detail::BuildBulletShape(collider->desc.shape);
    collider->triangles = std::move(built.triangles);
    collider->shape = std::move(built.shape);
    ApplyShapeScaling(*collider, body->scale);
    if (!moving || colliderDesc.isTrigger) {
      collider->object = std::make_unique<btCollisionObject>();
      collider->object->setCollisionShape(collider->shape.get());
      collider->object->setUserPointer(&collider->tag);
      int flags = collider->object->getCollisionFlags();
      if (colliderDesc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      if (moving) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        collider->object->forceActivationState(DISABLE_DEACTIVATION);
      }
      collider->object->setCollisionFlags(flags);
      collider->group =
          moving ? kMovingTrigger : (colliderDesc.isTrigger ? kStaticTrigger : kStaticSolid);
    }
    w.colliders.emplace(colliderDesc.id, collider.get());
    body->colliders.push_back(std::move(collider));
  }

  if (moving) w.CreateRigid(*body, desc);
  w.SyncOwnObjects(*body);
  for (auto& collider : body->colliders) {
    if (collider->object && collider->desc.enabled) w.AddObject(*collider);
  }
  const BodyHandle handle = body->handle;
  w.bodies.emplace(handle.value, std::move(body));
  return handle;
}

void PhysicsWorld::DestroyBody(BodyHandle handle) {
  Body* body = impl_->Find(handle, "DestroyBody");
  if (body == nullptr) return;
  impl_->RemoveFromWorld(*body);
  for (auto& collider : body->colliders) {
    impl_->tracker.Forget(collider->desc.id);
    impl_->colliders.erase(collider->desc.id);
  }
  impl_->bodies.erase(handle.value);
}

bool PhysicsWorld::IsAlive(BodyHandle body) const {
  return impl_->bodies.contains(body.value);
}

BodyKind PhysicsWorld::Kind(BodyHandle handle) const {
  const Body* body = impl_->Find(handle, "Kind");
  return body ? body->kind : BodyKind::Static;
}

void PhysicsWorld::SetPose(BodyHandle handle, glm::vec3 position, glm::quat rotation) {
  Body* body = impl_->Find(handle, "SetPose");
  if (body == nullptr || !impl_->CheckVector(position, "SetPose", "position")) return;
  if (!detail::IsUsableRotation(rotation)) {
    impl_->Report("SetPose: rotation must be a finite, non-zero quaternion");
    return;
  }
  impl_->Teleport(*body, ToBt(position, glm::normalize(rotation)));
}

Pose PhysicsWorld::GetPose(BodyHandle handle) const {
  const Body* body = impl_->Find(handle, "GetPose");
  if (body == nullptr) return {};
  const btTransform transform = body->WorldTransform();
  return {ToGlm(transform.getOrigin()), ToGlm(transform.getRotation())};
}

void PhysicsWorld::MoveKinematic(BodyHandle handle, glm::vec3 position, glm::quat rotation) {
  Body* body = impl_->FindMoving(handle, "MoveKinematic");
  if (body == nullptr || !impl_->CheckVector(position, "MoveKinematic", "position")) return;
  if (body->kind != BodyKind::Kinematic) {
    impl_->Report("MoveKinematic: " + Describe(handle) + " is not kinematic");
    return;
  }
  if (!detail::IsUsableRotation(rotation)) {
    impl_->Report("MoveKinematic: rotation must be a finite, non-zero quaternion");
    return;
  }
  // Bullet reads a kinematic body's motion state at the start of each step and derives
  // the velocity from the move.
  body->motion->setWorldTransform(ToBt(position, glm::normalize(rotation)));
}

void PhysicsWorld::SetLinearVelocity(BodyHandle handle, glm::vec3 velocity) {
  Body* body = impl_->FindMoving(handle, "SetLinearVelocity");
  if (body == nullptr || !impl_->CheckVector(velocity, "SetLinearVelocity", "velocity")) return;
  if (body->kind == BodyKind::Kinematic) return;
  body->rigid->setLinearVelocity(ToBt(velocity) * body->rigid->getLinearFactor());
  body->rigid->activate(true);
}

glm::vec3 PhysicsWorld::LinearVelocity(BodyHandle handle) const {
  const Body* body = impl_->Find(handle, "LinearVelocity");
  return body && body->rigid ? ToGlm(body->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyHandle handle, glm::vec3 velocity) {
  Body* body = impl_->FindMoving(handle, "SetAngularVelocity");
  if (body == nullptr || !impl_->CheckVector(velocity, "SetAngularVelocity", "velocity")) return;
  if (body->kind == BodyKind::Kinematic) return;
  body->rigid->setAngularVelocity(ToBt(velocity) * body->rigid->getAngularFactor());
  body->rigid->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(BodyHandle handle) const {
  const Body* body = impl_->Find(handle, "AngularVelocity");
  return body && body->rigid ? ToGlm(body->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetMass(BodyHandle handle, float mass) {
  Body* body = impl_->FindMoving(handle, "SetMass");
  if (body == nullptr) return;
  if (!std::isfinite(mass) || mass <= 0.0f) {
    impl_->Report("SetMass: mass must be positive and finite");
    return;
  }
  body->mass = mass;
  impl_->UpdateMassProps(*body);
}

float PhysicsWorld::Mass(BodyHandle handle) const {
  const Body* body = impl_->Find(handle, "Mass");
  return body && body->rigid ? body->mass : 0.0f;
}

void PhysicsWorld::SetUseGravity(BodyHandle handle, bool useGravity) {
  Body* body = impl_->FindMoving(handle, "SetUseGravity");
  if (body == nullptr) return;
  body->useGravity = useGravity;
  impl_->ApplyGravity(*body);
}

bool PhysicsWorld::UsesGravity(BodyHandle handle) const {
  const Body* body = impl_->Find(handle, "UsesGravity");
  return body && body->rigid && body->useGravity;
}

void PhysicsWorld::SetFreeze(BodyHandle handle, glm::bvec3 freezePosition,
                             glm::bvec3 freezeRotation) {
  Body* body = impl_->FindMoving(handle, "SetFreeze");
  if (body == nullptr) return;
  body->freezePosition = freezePosition;
  body->freezeRotation = freezeRotation;
  impl_->ApplyFreeze(*body);
}

glm::bvec3 PhysicsWorld::FrozenPosition(BodyHandle handle) const {
  const Body* body = impl_->Find(handle, "FrozenPosition");
  return body ? body->freezePosition : glm::bvec3(false);
}

glm::bvec3 PhysicsWorld::FrozenRotation(BodyHandle handle) const {
  const Body* body = impl_->Find(handle, "FrozenRotation");
  return body ? body->freezeRotation : glm::bvec3(false);
}

void PhysicsWorld::SetKinematic(BodyHandle handle, bool kinematic) {
  Body* body = impl_->FindMoving(handle, "SetKinematic");
  if (body == nullptr || kinematic == (body->kind == BodyKind::Kinematic)) return;
  Impl& w = *impl_;
  btRigidBody& rigid = *body->rigid;
  w.world.removeRigidBody(&rigid);
  body->kind = kinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
  int flags = rigid.getCollisionFlags();
  flags = kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                    : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  rigid.setCollisionFlags(flags);
  rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
  rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
  rigid.clearForces();
  // A kinematic body follows its motion state: start it where the body is now.
  w.Teleport(*body, rigid.getWorldTransform());
  w.UpdateMassProps(*body);
  w.ApplyGravity(*body);
  w.AddRigid(*body);
}

void PhysicsWorld::SetScale(BodyHandle handle, glm::vec3 scale) {
  Body* body = impl_->Find(handle, "SetScale");
  if (body == nullptr) return;
  if (!(scale.x > 0.0f && scale.y > 0.0f && scale.z > 0.0f) || !detail::IsFinite(scale)) {
    impl_->Report("SetScale: scale must be positive and finite");
    return;
  }
  body->scale = scale;
  impl_->ApplyScale(*body);
}

glm::vec3 PhysicsWorld::Scale(BodyHandle handle) const {
  const Body* body = impl_->Find(handle, "Scale");
  return body ? body->scale : glm::vec3(1.0f);
}

void PhysicsWorld::AddForce(BodyHandle handle, glm::vec3 force) {
  Body* body = impl_->FindMoving(handle, "AddForce");
  if (body == nullptr || !impl_->CheckVector(force, "AddForce", "force")) return;
  if (body->kind == BodyKind::Kinematic) return;
  // Bullet clears forces at the end of every stepSimulation, so this acts for one step.
  body->rigid->applyCentralForce(ToBt(force));
  body->rigid->activate(true);
}

void PhysicsWorld::SetColliderEnabled(int colliderId, bool enabled) {
  Impl& w = *impl_;
  const auto it = w.colliders.find(colliderId);
  if (it == w.colliders.end()) {
    w.Report("SetColliderEnabled: no collider " + std::to_string(colliderId));
    return;
  }
  Collider& collider = *it->second;
  if (collider.desc.enabled == enabled) return;
  collider.desc.enabled = enabled;
  if (!enabled) w.tracker.Forget(colliderId);
  Body& body = *collider.tag.body;
  if (!collider.object) {
    w.RebuildRigidShape(body);
  } else if (enabled) {
    collider.object->setWorldTransform(body.WorldTransform() *
                                       LocalTransform(collider, body.scale));
    w.AddObject(collider);
  } else {
    w.RemoveObject(collider);
  }
}

bool PhysicsWorld::IsColliderEnabled(int colliderId) const {
  const auto it = impl_->colliders.find(colliderId);
  if (it == impl_->colliders.end()) {
    impl_->Report("IsColliderEnabled: no collider " + std::to_string(colliderId));
    return false;
  }
  return it->second->desc.enabled;
}

BodyHandle PhysicsWorld::BodyOfCollider(int colliderId) const {
  const auto it = impl_->colliders.find(colliderId);
  return it == impl_->colliders.end() ? BodyHandle{} : it->second->tag.body->handle;
}

bool PhysicsWorld::IsTouching(int colliderA, int colliderB) const {
  return impl_->tracker.IsTouching(colliderA, colliderB);
}

void PhysicsWorld::Step() {
  Impl& w = *impl_;
  w.events.clear();
  // Triggers push nothing, so their points carry no solver history worth keeping: refill
  // them every step so that an overlap ends the step the shapes part.
  w.ClearManifolds([](const ObjectTag& a, const ObjectTag& b) { return a.trigger || b.trigger; });
  for (auto& [value, body] : w.bodies) {
    if (body->kind == BodyKind::Kinematic) w.SyncOwnObjects(*body, /*beforeStep=*/true);
  }
  w.world.stepSimulation(kFixedStep, 0);
  for (auto& [value, body] : w.bodies) {
    if (body->rigid) w.SyncOwnObjects(*body);  // triggers ride along with their bodies
  }
  w.tracker.Update(w.CollectTouching(), w.events);
}

std::span<const ContactEvent> PhysicsWorld::Events() const {
  return impl_->events;
}

std::optional<RayHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction,
                                            float maxDistance, bool hitTriggers) const {
  const Impl& w = *impl_;
  if (!w.CheckVector(origin, "Raycast", "origin") ||
      !w.CheckVector(direction, "Raycast", "direction")) {
    return std::nullopt;
  }
  if (glm::length(direction) < 1e-6f || !std::isfinite(maxDistance) || maxDistance <= 0.0f) {
    w.Report("Raycast: needs a non-zero direction and a positive, finite distance");
    return std::nullopt;
  }
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + glm::normalize(direction) * maxDistance);
  RayCallback callback(from, to, hitTriggers);
  w.world.rayTest(from, to, callback);
  if (!callback.hasHit()) return std::nullopt;
  const auto* tag = static_cast<const ObjectTag*>(callback.m_collisionObject->getUserPointer());
  RayHit hit;
  hit.point = ToGlm(callback.m_hitPointWorld);
  hit.normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
  hit.distance = callback.m_closestHitFraction * maxDistance;
  hit.colliderId = ColliderIdOf(*tag, callback.childIndex);
  hit.body = tag->body->handle;
  return hit;
}

}  // namespace engine::physics
