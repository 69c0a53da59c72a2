#include "platform/scene_bridge/scene_physics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/services/log.h"
#include "platform/scene_bridge/scene_physics_impl.h"

namespace engine {

using scene_bridge::BodyEntry;
using scene_bridge::ColliderEntry;

namespace {

// Objects often animate their scale from zero; the world needs a positive size.
constexpr float kSmallestScale = 1e-4f;

Vector3 WorldScale(Vector3 lossy) {
  Vector3 s = glm::abs(lossy);
  for (int i = 0; i < 3; ++i) s[i] = std::isfinite(s[i]) ? std::max(s[i], kSmallestScale) : 1.f;
  return s;
}

glm::bvec3 Frozen(int constraints, int x, int y, int z) {
  return {(constraints & x) != 0, (constraints & y) != 0, (constraints & z) != 0};
}
glm::bvec3 FrozenPosition(int c) {
  return Frozen(c, kFreezePositionX, kFreezePositionY, kFreezePositionZ);
}
glm::bvec3 FrozenRotation(int c) {
  return Frozen(c, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ);
}

bool WantsEnabled(const Collider& collider) {
  return collider.enabled() && collider.gameObject().activeInHierarchy();
}

}  // namespace

// ---- registration ---------------------------------------------------------------------------

void ScenePhysics::Impl::Register(Component& component) {
  if (auto* rigidbody = dynamic_cast<Rigidbody*>(&component)) {
    RegisterBody(*rigidbody);
  } else if (auto* collider = dynamic_cast<Collider*>(&component)) {
    RegisterCollider(*collider);
  }
}

// Pre-order, parents before children, as the scene's hierarchy stands.
void ScenePhysics::Impl::RegisterTree(const GameObject& object) {
  for (const auto& component : object.components()) Register(*component);
  for (Transform* child : object.transform().children()) RegisterTree(child->gameObject());
}

void ScenePhysics::Impl::RegisterBody(Rigidbody& rigidbody) {
  const GameObject* object = &rigidbody.gameObject();
  auto at =
      std::lower_bound(rigidOwners.begin(), rigidOwners.end(), object,
                       [](const auto& entry, const GameObject* o) { return entry.first < o; });
  if (at != rigidOwners.end() && at->first == object) {
    Log::Error("'" + object->name + "' has a second Rigidbody; only the first one moves it");
    return;
  }
  auto body = std::make_unique<BodyEntry>();
  body->owner = &rigidbody.gameObject();
  body->rigidbody = &rigidbody;
  rigidOwners.insert(at, {object, body.get()});
  bodies.push_back(std::move(body));
  rearranged = true;
}

void ScenePhysics::Impl::RegisterCollider(Collider& collider) {
  auto entry = std::make_unique<ColliderEntry>();
  entry->collider = &collider;
  entry->type = scene_bridge::TypeOf(collider);
  entry->id = nextColliderId++;
  collider.colliderId.value = entry->id;
  colliders.push_back(std::move(entry));
  // Joining a body now (not at the next step) keeps static bodies in creation order.
  Assign(*colliders.back());
  rearranged = true;
}

void ScenePhysics::Impl::Unregister(Component& component) {
  if (auto* rigidbody = dynamic_cast<Rigidbody*>(&component)) {
    BodyEntry* body = RigidEntryOf(rigidbody->gameObject());
    if (body == nullptr || body->rigidbody != rigidbody) return;  // an ignored second body
    body->rigidbody = nullptr;
    body->owner = nullptr;
    const GameObject* object = &rigidbody->gameObject();
    std::erase_if(rigidOwners, [object](const auto& entry) { return entry.first == object; });
    purgeDue = true;
  } else if (auto* collider = dynamic_cast<Collider*>(&component)) {
    ColliderEntry* entry = FindCollider(collider->colliderId.value);
    if (entry == nullptr || entry->collider != collider) return;
    entry->collider = nullptr;
    purgeDue = true;
  }
}

BodyEntry* ScenePhysics::Impl::RigidEntryOf(const GameObject& object) const {
  auto at =
      std::lower_bound(rigidOwners.begin(), rigidOwners.end(), &object,
                       [](const auto& entry, const GameObject* o) { return entry.first < o; });
  return at != rigidOwners.end() && at->first == &object ? at->second : nullptr;
}

ColliderEntry* ScenePhysics::Impl::FindCollider(int id) const {
  auto at = std::lower_bound(colliders.begin(), colliders.end(), id,
                             [](const auto& entry, int i) { return entry->id < i; });
  return at != colliders.end() && (*at)->id == id ? at->get() : nullptr;
}

// ---- structure ------------------------------------------------------------------------------

BodyEntry& ScenePhysics::Impl::OwnerEntryFor(ColliderEntry& entry) {
  const Collider& collider = *entry.collider;
  for (const Transform* t = &collider.transform(); t; t = t->parent())
    if (BodyEntry* body = RigidEntryOf(t->gameObject())) return *body;
  GameObject* object = &collider.gameObject();
  if (entry.body && entry.body->isStatic && entry.body->owner == object) return *entry.body;
  for (const auto& body : bodies)
    if (body->isStatic && body->owner == object) return *body;
  auto body = std::make_unique<BodyEntry>();
  body->owner = object;
  body->isStatic = true;
  bodies.push_back(std::move(body));
  return *bodies.back();
}

void ScenePhysics::Impl::Assign(ColliderEntry& entry) {
  BodyEntry& target = OwnerEntryFor(entry);
  if (entry.body == &target) return;
  entry.placeKnown = false;  // seen from another body now
  if (entry.body) {
    std::erase(entry.body->members, &entry);
    entry.body->rebuild = true;
  }
  auto at = std::lower_bound(target.members.begin(), target.members.end(), entry.id,
                             [](const ColliderEntry* m, int id) { return m->id < id; });
  target.members.insert(at, &entry);
  target.rebuild = true;
  entry.body = &target;
}

void ScenePhysics::Impl::Purge() {
  purgeDue = false;
  for (const auto& entry : colliders) {
    if (entry->collider || !entry->body) continue;
    std::erase(entry->body->members, entry.get());
    entry->body->rebuild = true;
  }
  std::erase_if(colliders, [](const auto& entry) { return entry->collider == nullptr; });
  for (const auto& body : bodies) {
    if (body->isStatic || body->rigidbody) continue;
    // The body's colliders join whatever body is above them now, in the pass that follows.
    for (ColliderEntry* member : body->members) member->body = nullptr;
    body->members.clear();
  }
}

bool ScenePhysics::Impl::Wanted(const BodyEntry& body) const {
  // A static body without colliders may have outlived its object: look at nothing else.
  if (body.isStatic ? body.members.empty() : body.rigidbody == nullptr) return false;
  return body.owner->activeInHierarchy();
}

void ScenePhysics::Impl::UpdateStructure() {
  // Between changes to the scene's shape, no collider changes body and none comes on or goes
  // off: the colliders looked at last time are the ones to look at again.
  const bool reshaped = purgeDue || lookAtEveryCollider || rearranged;
  rebuildDue = false;
  if (reshaped) {
    if (purgeDue) Purge();
    looked.clear();
    for (const auto& entry : colliders) {
      // Switched-off cats (templates, roster copies, the bot pool) are most of the colliders
      // of a scene and none is in the world: they are looked at again once they come on.
      if (entry->body && !entry->body->handle &&
          !entry->collider->gameObject().activeInHierarchy())
        continue;
      Assign(*entry);
      LookAgain(*entry);
      looked.push_back(entry.get());
    }
    lookAtEveryCollider = false;
    rearranged = false;
  } else {
    for (ColliderEntry* entry : looked) {
      // The same test as above: a body that left the world may leave colliders to pass over.
      if (!entry->body->handle && !entry->collider->gameObject().activeInHierarchy()) continue;
      LookAgain(*entry);
    }
  }
  if (reshaped || rebuildDue) {
    // Removals first, so a collider moving between bodies never holds its id twice; then
    // creations; both in creation order.
    for (const auto& body : bodies)
      if (body->handle && (body->rebuild || !Wanted(*body))) RemoveFromWorld(*body);
    std::erase_if(bodies, [](const auto& body) {
      return body->isStatic ? body->members.empty() : body->rigidbody == nullptr;
    });
    for (const auto& body : bodies) {
      if (!Wanted(*body)) {
        body->refused = false;  // reactivating tries afresh
      } else if (!body->handle && (!body->refused || body->rebuild)) {
        CreateInWorld(*body);
      }
      body->rebuild = false;
    }
  }
  for (ColliderEntry* entry : looked) {
    if (!entry->body->handle || entry->geometry.kind == scene_bridge::ShapeKind::kNone) continue;
    const bool enabled = WantsEnabled(*entry->collider);
    if (enabled == entry->sentEnabled) continue;
    world.SetColliderEnabled(entry->id, enabled);
    entry->sentEnabled = enabled;
  }
}

// Only a collider's own fields and the transforms between it and its body shape what it is in
// the world; both are cheap to check, describing is not.
void ScenePhysics::Impl::LookAgain(ColliderEntry& entry) {
  const Collider& collider = *entry.collider;
  const Transform& frame = entry.body->owner->transform();
  const scene_bridge::ColliderFields fields = scene_bridge::ReadFields(collider, entry.type);
  if (entry.placeKnown && fields == entry.fields &&
      collider.transform().LatestChangeUpTo(&frame) <= entry.describedAt)
    return;
  scene_bridge::ColliderGeometry geometry =
      scene_bridge::DescribeCollider(collider, fields, frame);
  entry.fields = fields;
  entry.describedAt = scene.changeStamp();
  entry.placeKnown = true;
  if (geometry != entry.geometry) {
    entry.geometry = std::move(geometry);
    entry.body->rebuild = true;
    rebuildDue = true;
  }
}

void ScenePhysics::Impl::CreateInWorld(BodyEntry& body) {
  descScratch.clear();
  for (ColliderEntry* member : body.members) {
    if (member->geometry.kind == scene_bridge::ShapeKind::kNone) continue;
    member->sentEnabled = WantsEnabled(*member->collider);
    descScratch.push_back(
        scene_bridge::ToColliderDesc(member->geometry, member->id, member->sentEnabled));
  }
  const Transform& transform = body.owner->transform();
  physics::BodyDesc desc;
  body.position = desc.position = transform.position();
  body.rotation = desc.rotation = transform.rotation();
  body.scale = transform.lossyScale();
  body.poseSeenAt = scene.changeStamp();
  desc.scale = WorldScale(body.scale);
  if (Rigidbody* rb = body.rigidbody) {
    desc.kind = rb->isKinematic ? physics::BodyKind::Kinematic : physics::BodyKind::Dynamic;
    body.mass = rb->mass;
    desc.mass = std::isfinite(rb->mass) && rb->mass > 0.f ? rb->mass : 1.f;
    if (desc.mass != rb->mass && !body.warnedMass) {
      Log::Error("Rigidbody of '" + body.owner->name + "': mass " + std::to_string(rb->mass) +
                 " is not positive; 1 is used");
      body.warnedMass = true;
    }
    body.useGravity = desc.useGravity = rb->useGravity;
    body.isKinematic = rb->isKinematic;
    body.constraints = rb->constraints;
    desc.freezePosition = FrozenPosition(rb->constraints);
    desc.freezeRotation = FrozenRotation(rb->constraints);
  }
  body.handle = world.CreateBody(desc, descScratch);
  descScratch.clear();
  if (!body.handle) {
    body.refused = true;  // the world said why
    return;
  }
  body.refused = false;
  // Its colliders that were passed over for being off in a body that was not in the world
  // are in it now: the next step looks at every collider.
  for (const ColliderEntry* member : body.members)
    if (!member->collider->gameObject().activeInHierarchy()) lookAtEveryCollider = true;
  if (Rigidbody* rb = body.rigidbody) {
    rb->bodyHandle.value = body.handle.value;
    // A body that comes back takes up the motion its component kept.
    if (!rb->isKinematic) {
      world.SetLinearVelocity(body.handle, rb->velocity);
      world.SetAngularVelocity(body.handle, rb->angularVelocity);
    }
    body.velocity = rb->velocity;
    body.angularVelocity = rb->angularVelocity;
  }
}

void ScenePhysics::Impl::RemoveFromWorld(BodyEntry& body) {
  world.DestroyBody(body.handle);
  body.handle = {};
  if (body.rigidbody) body.rigidbody->bodyHandle.value = 0;
}

// ---- state in and out -----------------------------------------------------------------------

void ScenePhysics::Impl::PushState(BodyEntry& body) {
  const physics::BodyHandle h = body.handle;
  const Transform& transform = body.owner->transform();
  if (transform.LatestChangeUpTo() > body.poseSeenAt) {
    const Vector3 position = transform.position();
    const Quaternion rotation = transform.rotation();
    if (position != body.position || rotation != body.rotation) {
      world.SetPose(h, position, rotation);
      body.position = position;
      body.rotation = rotation;
    }
    const Vector3 scale = transform.lossyScale();
    if (scale != body.scale) {
      world.SetScale(h, WorldScale(scale));
      body.scale = scale;
    }
    body.poseSeenAt = scene.changeStamp();
  }
  Rigidbody* rb = body.rigidbody;
  if (!rb) return;
  if (rb->isKinematic != body.isKinematic) {
    world.SetKinematic(h, rb->isKinematic);
    body.isKinematic = rb->isKinematic;
    body.velocity = body.angularVelocity = Vector3(0.f);  // the switch stops the body
  }
  if (rb->mass != body.mass) {
    body.mass = rb->mass;
    if (std::isfinite(rb->mass) && rb->mass > 0.f) {
      world.SetMass(h, rb->mass);
    } else {
      Log::Error("Rigidbody of '" + body.owner->name + "': mass " + std::to_string(rb->mass) +
                 " is not positive; the previous mass stays");
    }
  }
  if (rb->useGravity != body.useGravity) {
    world.SetUseGravity(h, rb->useGravity);
    body.useGravity = rb->useGravity;
  }
  if (rb->constraints != body.constraints) {
    world.SetFreeze(h, FrozenPosition(rb->constraints), FrozenRotation(rb->constraints));
    body.constraints = rb->constraints;
  }
  if (rb->velocity != body.velocity) {
    world.SetLinearVelocity(h, rb->velocity);
    body.velocity = rb->velocity;
  }
  if (rb->angularVelocity != body.angularVelocity) {
    world.SetAngularVelocity(h, rb->angularVelocity);
    body.angularVelocity = rb->angularVelocity;
  }
  if (rb->pendingForce != Vector3(0.f)) {
    world.AddForce(h, rb->pendingForce);
    rb->pendingForce = Vector3(0.f);
  }
}

void ScenePhysics::Impl::PullState(BodyEntry& body) {
  Rigidbody* rb = body.rigidbody;
  if (!rb) return;  // static bodies move only when the game moves them
  const physics::Pose pose = world.GetPose(body.handle);
  Transform& transform = body.owner->transform();
  transform.SetPositionAndRotation(pose.position, pose.rotation);
  // Read back: under a parent the transform rounds, and what counts is what it now says.
  body.position = transform.position();
  body.rotation = transform.rotation();
  body.poseSeenAt = scene.changeStamp();
  body.velocity = rb->velocity = world.LinearVelocity(body.handle);
  body.angularVelocity = rb->angularVelocity = world.AngularVelocity(body.handle);
}

// ---- the system -----------------------------------------------------------------------------

ScenePhysics::ScenePhysics(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {
  impl_->world.SetErrorSink([](std::string_view message) { Log::Error(message); });
  impl_->collisionScratch.contacts.reserve(4);
  for (GameObject* root : scene.rootObjects()) impl_->RegisterTree(*root);
}

ScenePhysics::~ScenePhysics() = default;

void ScenePhysics::OnComponentAttached(Component& component) {
  impl_->Register(component);
}

void ScenePhysics::OnComponentDetached(Component& component) {
  impl_->Unregister(component);
}

void ScenePhysics::OnActivityChanged(GameObject& object) {
  // Hit effects and the like come and go all match long; only objects with bodies or
  // colliders change what is in the world.
  for (const auto& component : object.components()) {
    if (ComponentCast<Rigidbody>(component.get()) || ComponentCast<Collider>(component.get())) {
      impl_->rearranged = true;
      return;
    }
  }
}

void ScenePhysics::OnParentChanged(GameObject&) {
  impl_->rearranged = true;  // colliders below may belong to another body now
}

void ScenePhysics::Step(Scene&) {
  Impl& impl = *impl_;
  impl.UpdateStructure();
  for (const auto& body : impl.bodies)
    if (body->handle) impl.PushState(*body);
  impl.world.Step();
  for (const auto& body : impl.bodies)
    if (body->handle) impl.PullState(*body);
}

void ScenePhysics::DispatchCallbacks(Scene&) {
  impl_->Dispatch();
}

void ScenePhysics::SetLayersMeet(int layerA, int layerB, bool meet) {
  impl_->world.SetLayersMeet(layerA, layerB, meet);
}

bool ScenePhysics::LayersMeet(int layerA, int layerB) const {
  return impl_->world.LayersMeet(layerA, layerB);
}

bool ScenePhysics::MovedByGame(const Rigidbody& rigidbody) const {
  const BodyEntry* body = impl_->RigidEntryOf(rigidbody.gameObject());
  return body && body->handle && body->rigidbody == &rigidbody &&
         rigidbody.transform().position() != body->position;
}

const physics::PhysicsWorld& ScenePhysics::world() const {
  return impl_->world;
}

}  // namespace engine
