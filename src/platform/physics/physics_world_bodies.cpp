// The per-body properties of the physics world: velocities, mass, gravity, freezing, kind,
// scale and forces.
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_impl.h"

namespace engine::physics {

// Resolves a handle to its body, turns bad input away through the error sink, then stores the
// property in the Body record or hands it to Bullet. Setters that need a rigid body look it up
// with FindMoving, which refuses static bodies; SetScale and the getters use Find and accept them.
// Mass, gravity use, freezing and scale are written to the record first and applied from there by
// Impl, so a switch of kind can restore them.
void PhysicsWorld::SetLinearVelocity(BodyHandle handle, glm::vec3 velocity) {
  Body* body = impl_->FindMoving(handle, "SetLinearVelocity");
  if (body == nullptr || !impl_->CheckVector(velocity, "SetLinearVelocity", "velocity")) return;
  if (body->kind == BodyKind::Kinematic) return;
  // The linear factor is 0 on frozen axes and 1 elsewhere: with Y frozen, (3, 5, 0) is stored as
  // (3, 0, 0).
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
  // Checked after the vector, so a non-finite value is reported even for a kinematic body, while a
  // valid one is dropped silently.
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
  // NaN <= 0 is false, so the isfinite test is what stops NaN.
  if (!std::isfinite(mass) || mass <= 0.0f) {
    impl_->Report("SetMass: mass must be positive and finite");
    return;
  }
  body->mass = mass;
  impl_->UpdateMassProps(*body);
}

float PhysicsWorld::Mass(BodyHandle handle) const {
  const Body* body = impl_->Find(handle, "Mass");
  // Read from the record because Bullet holds mass 0 while the body is kinematic.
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
  // Asking for the present kind returns here, so a repeated call does not stop a moving body.
  if (body == nullptr || kinematic == (body->kind == BodyKind::Kinematic)) return;
  Impl& w = *impl_;
  btRigidBody& rigid = *body->rigid;
  // The collision group is chosen when the body is added, so it has to leave the world and come
  // back under its new kind.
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
  // Both calls read body->kind, so it must be set by now: kinematic gets zero mass and gravity,
  // dynamic gets its stored mass and gravity use back.
  w.UpdateMassProps(*body);
  w.ApplyGravity(*body);
  w.AddRigid(*body);
}

void PhysicsWorld::SetScale(BodyHandle handle, glm::vec3 scale) {
  Body* body = impl_->Find(handle, "SetScale");
  if (body == nullptr) return;
  // Negating the comparisons makes NaN fail too; infinity passes them and is caught by IsFinite.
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

// Bullet multiplies the force by the linear factor, so frozen axes gain nothing. On a free axis,
// 10 N on 2 kg adds 10 / 2 × 0.02 = 0.1 m/s.
void PhysicsWorld::AddForce(BodyHandle handle, glm::vec3 force) {
  Body* body = impl_->FindMoving(handle, "AddForce");
  if (body == nullptr || !impl_->CheckVector(force, "AddForce", "force")) return;
  if (body->kind == BodyKind::Kinematic) return;
  // Bullet clears forces at the end of every stepSimulation, so this acts for one step.
  body->rigid->applyCentralForce(ToBt(force));
  body->rigid->activate(true);
}

}  // namespace engine::physics
