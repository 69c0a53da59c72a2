/*
 * Checks what callers ask of the physics world, reports what it refuses, and carries the rest out
 * on one shared Impl, which holds the Bullet world, the bodies by handle, the colliders by id, the
 * layer matrix and the contact tracker. Bodies own their colliders, while the collider table holds
 * plain pointers to them, so both must change together. Static solids and triggers get Bullet
 * objects of their own; a moving body's solid colliders go into its rigid body. Step clears the
 * events, advances Bullet once and lets the tracker write the new events, which stay readable
 * until the next Step.
 */
#include "platform/physics/physics_world.h"

#include "platform/physics/physics_world_impl.h"

namespace engine::physics {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is a complete type, because unique_ptr needs that to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetErrorSink(ErrorSink sink) {
  if (sink) impl_->sink = std::move(sink);
}

void PhysicsWorld::SetLayersMeet(int layerA, int layerB, bool meet) {
  Impl& w = *impl_;
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
    w.Report("SetLayersMeet: layers must be 0 to " + std::to_string(kLayerCount - 1));
    return;
  }
  if (LayersMeet(layerA, layerB) == meet) return;
  // The matrix must stay symmetric, so both rows are written: refusing 2 and 5 clears LayerBit(5)
  // in row 2 and LayerBit(2) in row 5.
  auto set = [&w, meet](int row, int column) {
    std::uint32_t& bits = w.layers.rows[static_cast<std::size_t>(row)];
    bits = meet ? bits | LayerBit(column) : bits & ~LayerBit(column);
  };
  set(layerA, layerB);
  set(layerB, layerA);
  // Pairs the matrix now refuses end silently; every object asks the broadphase afresh, so
  // pairs it now allows are made at the next step.
  w.tracker.ForgetIf([&w](int colliderA, int colliderB) {
    const auto first = w.colliders.find(colliderA);
    const auto second = w.colliders.find(colliderB);
    return first != w.colliders.end() && second != w.colliders.end() &&
           !w.layers.Meet(Impl::ObjectTagOf(*first->second).layers,
                          Impl::ObjectTagOf(*second->second).layers);
  });
  for (int i = 0; i < w.world.getNumCollisionObjects(); ++i) {
    btCollisionObject* object = w.world.getCollisionObjectArray()[i];
    if (object->getBroadphaseHandle() != nullptr) w.world.refreshBroadphaseProxy(object);
  }
}

bool PhysicsWorld::LayersMeet(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return false;
  return (impl_->layers.rows[static_cast<std::size_t>(layerA)] & LayerBit(layerB)) != 0;
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  if (!impl_->CheckVector(gravity, "SetGravity", "gravity")) return;
  impl_->gravity = gravity;
  // Bullet's setGravity can overwrite the gravity of bodies it holds, so ApplyGravity runs after
  // it and has the last word for each body.
  impl_->world.setGravity(ToBt(gravity));
  for (auto& [value, body] : impl_->bodies) {
    if (body->rigid) impl_->ApplyGravity(*body);
  }
}

glm::vec3 PhysicsWorld::Gravity() const {
  return impl_->gravity;
}

// A bad body description creates nothing and returns an empty handle. A refused collider is only
// left out: the body is still made, even if none remain.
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
  // The tags keep raw pointers to the body. It lives on the heap, so its address survives the move
  // into the bodies table below.
  body->rootTag.body = body.get();

  const bool moving = desc.kind != BodyKind::Static;
  std::unordered_set<int> seen;
  for (const ColliderDesc& colliderDesc : colliders) {
    if (!w.AcceptCollider(colliderDesc, desc.kind, seen)) continue;
    auto collider = std::make_unique<Collider>();
    collider->desc = colliderDesc;
    collider->tag = {body.get(), colliderDesc.id, colliderDesc.isTrigger,
                     LayerBit(colliderDesc.layer)};
    detail::BulletShape built = detail::BuildBulletShape(collider->desc.shape);
    // Bullet's transforms are meant to be rigid, so the body's scale has to go into the shape
    // itself.
    built.shape->setLocalScaling(
        ToBt(detail::PlaceCollider(collider->desc, body->scale).shapeScaling));
    // A static solid lands in kStaticSolid, a static trigger in kStaticTrigger and a moving body's
    // trigger in kMovingTrigger. A moving body's solid collider skips this block and keeps a null
    // object, which SetColliderEnabled later uses to tell the cases apart.
    if (!moving || colliderDesc.isTrigger) {
      collider->object = std::make_unique<btCollisionObject>();
      collider->object->setCollisionShape(built.shape.get());
      if (!colliderDesc.isTrigger) detail::MarkInnerEdges(built, *collider->object);
      collider->object->setUserPointer(&collider->tag);
      int flags = collider->object->getCollisionFlags();
      if (colliderDesc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      if (moving) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Bullet skips pairs in which both objects are asleep, so a trigger that could doze off
        // might miss an overlap.
        collider->object->forceActivationState(DISABLE_DEACTIVATION);
      }
      collider->object->setCollisionFlags(flags);
      collider->group =
          moving ? kMovingTrigger : (colliderDesc.isTrigger ? kStaticTrigger : kStaticSolid);
    }
    collider->triangles = std::move(built.triangles);
    collider->edges = std::move(built.edges);
    // Moving the pointer leaves the shape where it is, so the address given to setCollisionShape
    // still holds.
    collider->shape = std::move(built.shape);
    w.colliders.emplace(colliderDesc.id, collider.get());
    body->colliders.push_back(std::move(collider));
  }

  if (moving) w.CreateRigid(*body, desc);
  // Objects are placed before they are added, so they don't enter the broadphase at the origin.
  // Disabled ones stay out of the world until SetColliderEnabled adds them.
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
  // Bullet must let go of the objects first, and the id table of its plain pointers next, because
  // erasing the body frees both.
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

// An unknown handle also answers Static; IsAlive tells the two apart.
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

// The goal is covered in one step: 0.5 away means a velocity of 0.5 / kFixedStep during it.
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

void PhysicsWorld::SetColliderEnabled(int colliderId, bool enabled) {
  Impl& w = *impl_;
  const auto it = w.colliders.find(colliderId);
  if (it == w.colliders.end()) {
    w.Report("SetColliderEnabled: no collider " + std::to_string(colliderId));
    return;
  }
  Collider& collider = *it->second;
  if (collider.desc.enabled == enabled) return;
  // Set before the branches, as RebuildRigidShape is handed only the body and can learn of the
  // change only from this flag.
  collider.desc.enabled = enabled;
  if (!enabled) w.tracker.Forget(colliderId);
  Body& body = *collider.tag.body;
  if (!collider.object) {
    w.RebuildRigidShape(body);
  } else if (enabled) {
    // The body may have moved while the collider was out of the world, so its place is worked out
    // afresh: an unrotated body at x = 5 with a local offset of 1 puts it at x = 6.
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

// An unknown id gives an empty handle and no report, unlike IsColliderEnabled.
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
  // With zero substeps Bullet advances by exactly the time given, in one step, without saving up
  // or interpolating time.
  w.world.stepSimulation(kFixedStep, 0);
  for (auto& [value, body] : w.bodies) {
    if (body->rigid) w.SyncOwnObjects(*body);  // triggers ride along with their bodies
  }
  w.tracker.Update(w.CollectTouching(), w.events,
                   [&w](const detail::TouchingPair& pair, std::vector<ContactPoint>& points) {
                     w.ReadPoints(pair, points);
                   });
}

// A view of the vector that Step clears and refills, so copy events that must outlast the next
// Step.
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
  // Every object a ray can hit must carry an ObjectTag as its user pointer, since it is read
  // unchecked.
  const auto* tag = static_cast<const ObjectTag*>(callback.m_collisionObject->getUserPointer());
  RayHit hit;
  hit.point = ToGlm(callback.m_hitPointWorld);
  hit.normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
  // The fraction runs along a ray exactly maxDistance long, whatever the direction's length: with
  // a maxDistance of 20, a hit at 0.25 is 5 away.
  hit.distance = callback.m_closestHitFraction * maxDistance;
  hit.colliderId = ColliderIdOf(*tag, callback.childIndex);
  hit.body = tag->body->handle;
  return hit;
}

}  // namespace engine::physics
