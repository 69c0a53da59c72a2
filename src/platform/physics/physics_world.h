#pragma once
// The physics service: rigid bodies, colliders, triggers and ray casts, addressed by handles.
// It knows nothing of scene objects; the scene's Rigidbody and Collider components bind to it.
//
// Event model. Bullet reports touching pairs as contact manifolds that it creates, refreshes
// and drops while it steps; a manifold can exist before its shapes touch and keep points a
// little after they part, and nothing in it says "this began now". So we never hook into the
// step. After each Step() we collect the set of touching collider pairs (a pair touches while
// a manifold between them holds at least one point) and compare it with the set of the
// previous step: pairs that are new give an Enter, pairs that are gone give an Exit. This
//  - reports a resting contact once, not every step or every time Bullet rebuilds a manifold;
//  - lets the game react after the step, when the world is consistent and may be changed
//    (destroy bodies, toggle colliders) without touching Bullet mid-step;
//  - is deterministic: pairs are keyed and sorted by the caller's collider ids, never by
//    pointers or by Bullet's internal order.
// Manifolds read after a step describe positions at the start of that step, so an event
// arrives one step after the surfaces came within reach (about 2 cm before they touch).
// Bullet keeps old contact points while they stay plausible; a point made deep inside a
// trigger volume stays plausible while the shapes part straight along its normal (a cat
// dropping out of the map's volume). Trigger pairs carry nothing the solver needs, so their
// points are rebuilt every step and a trigger overlap ends in the step the shapes part.
//
// A pair ends silently, with no Exit, when one of its colliders is disabled or its body is
// destroyed: the game only hears about separations that really happened, and hiding or
// destroying a cat cannot look like it left a trigger volume. Re-enabling a collider that
// still overlaps gives a fresh Enter.
//
// Which pairs report: two colliders of one body never; two static colliders never; a
// kinematic solid only with dynamic bodies and with triggers; two colliders whose layers do
// not meet (SetLayersMeet) never; everything else does.
// Triggers push nothing. Time is fixed: every Step() is exactly one step of kFixedStep
// seconds; the caller keeps the frame accumulator.
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::physics {

inline constexpr float kFixedStep = 0.02f;  // seconds per Step()
inline constexpr int kLayerCount = 32;      // collider layers are 0 .. kLayerCount - 1
inline constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

// A body of one world. Handles are never reused within a world; 0 is "no body".
struct BodyHandle {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend auto operator<=>(BodyHandle, BodyHandle) = default;
};

enum class BodyKind {
  Static,     // colliders only, never moves by itself; moved only by SetPose
  Dynamic,    // simulated: gravity, forces, contacts
  Kinematic,  // moved only by SetPose and MoveKinematic; pushes dynamic bodies, is not pushed
};

enum class Axis { X, Y, Z };

// Shapes, in the collider's own frame. All sizes are at scale 1 (see SetScale).
struct BoxShape {
  glm::vec3 size{1.0f};  // full extents
  glm::vec3 center{0.0f};
};
struct SphereShape {
  float radius = 0.5f;
  glm::vec3 center{0.0f};
};
struct CapsuleShape {
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included; below 2 × radius it is a sphere
  Axis axis = Axis::Y;
  glm::vec3 center{0.0f};
};
struct MeshShape {  // triangles; static bodies only
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
  // Collides as the convex hull of its vertices, without a margin around it: a flat convex
  // outline is then exactly its triangles, tested at the cost of one convex shape instead of
  // one test per triangle under a body.
  bool convex = false;
};
using ColliderShape = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape>;

struct ColliderDesc {
  int id = 0;  // chosen by the caller: > 0 and unique among the live colliders of the world
  ColliderShape shape = BoxShape{};
  glm::vec3 localPosition{0.0f};  // relative to the body
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool isTrigger = false;  // reports overlaps, pushes nothing
  bool enabled = true;
  int layer = 0;  // see SetLayersMeet
};

struct BodyDesc {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  BodyKind kind = BodyKind::Static;
  float mass = 1.0f;  // > 0 for moving bodies (a kinematic one keeps it for turning dynamic)
  bool useGravity = true;
  glm::bvec3 freezePosition{false};  // world axes
  glm::bvec3 freezeRotation{false};  // world axes
  glm::vec3 scale{1.0f};             // see SetScale
};

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class ContactEventKind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

struct ContactPoint {
  glm::vec3 point{0.0f};    // world, midway between the two surfaces
  glm::vec3 normal{0.0f};   // world, unit, pointing from collider B towards collider A
  float separation = 0.0f;  // distance between the surfaces; negative when they overlap
};

// One begin or end of touching between two colliders. A is always the smaller id.
// Trigger events are those where either collider is a trigger.
struct ContactEvent {
  ContactEventKind kind = ContactEventKind::CollisionEnter;
  int colliderA = 0;
  int colliderB = 0;
  BodyHandle bodyA;
  BodyHandle bodyB;
  std::vector<ContactPoint> points;  // enter events only; at least one, Bullet's order
};

struct RayHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // unit, facing the ray's origin side of the surface
  float distance = 0.0f;   // from the origin along the direction
  int colliderId = 0;
  BodyHandle body;
};

// Receives every refusal of bad input ("physics: ..."). The default writes to stderr.
using ErrorSink = std::function<void(std::string_view message)>;

// Bad input (unknown handle or collider id, non-finite numbers, impossible shapes, a call
// that does not apply to the body's kind) is reported to the error sink and changes nothing;
// getters then return zeros / identity. Nothing throws.
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void SetErrorSink(ErrorSink sink);

  // Whether colliders on the two layers meet at all; every layer meets every other unless
  // changed. Colliders that do not meet are never tested against each other: no push, no
  // contact, no event, and the narrow phase spends nothing on them. The solid colliders of
  // one moving body are tested together, as one shape: the body meets a collider when any
  // of its solid colliders' layers does. Pairs that stop meeting end silently, like a
  // disabled collider's; pairs that start meeting report an Enter at the next step.
  void SetLayersMeet(int layerA, int layerB, bool meet);
  bool LayersMeet(int layerA, int layerB) const;

  // World gravity, (0, -9.81, 0) unless changed; applies to every body that uses gravity.
  void SetGravity(glm::vec3 gravity);
  glm::vec3 Gravity() const;

  // --- Bodies -----------------------------------------------------------------------------
  // Creates a body with its colliders, added to the world in this order (the order matters
  // for determinism: build two worlds with the same calls to get the same simulation).
  // A static body is a set of fixed colliders. A dynamic or kinematic body is one Bullet rigid
  // body whose origin is its centre of mass; its solid colliders form its shape (one shape
  // as is, or a compound when there are several or any is offset or rotated), its triggers
  // follow it. Refused (empty handle) when the pose is not finite, the scale or the mass of a
  // moving body is not positive; a collider with a bad id or shape, or a mesh on a moving
  // body, is reported and left out while the rest of the body is built. Colliders and their
  // shapes are fixed from here on (only scale and enabled change): to change them, destroy
  // the body and create it again.
  BodyHandle CreateBody(const BodyDesc& desc, std::span<const ColliderDesc> colliders);
  // Removes the body and its colliders at once. Its touching pairs are forgotten: no exit
  // events for them, now or later. The handle and collider ids become unknown (ids may be
  // used again by a later body).
  void DestroyBody(BodyHandle body);
  bool IsAlive(BodyHandle body) const;
  BodyKind Kind(BodyHandle body) const;  // as created, or as SetKinematic last switched it

  // Teleport: the body is there now (ray casts see it at once) and moves from there at the
  // next step. Dynamic bodies keep their velocities. The rotation is used as given. When the
  // position changes, the body's contact points are dropped (they describe the old place and
  // would shove it); touching pairs found again by the next step report nothing new. Setting
  // only a new rotation keeps them, so turning a body every frame costs no contact history.
  void SetPose(BodyHandle body, glm::vec3 position, glm::quat rotation);
  Pose GetPose(BodyHandle body) const;
  // Kinematic bodies only: travel to the pose during the next step with the velocity that
  // takes it there, so it shoves the dynamic bodies in its way (SetPose would just appear).
  void MoveKinematic(BodyHandle body, glm::vec3 position, glm::quat rotation);

  // Velocities of dynamic bodies, world space; angular in radians per second. Frozen axes
  // are zeroed on write. Kinematic bodies read the velocity of their last step and ignore
  // writes (they move by pose); static bodies read zero and refuse writes.
  void SetLinearVelocity(BodyHandle body, glm::vec3 velocity);
  glm::vec3 LinearVelocity(BodyHandle body) const;
  void SetAngularVelocity(BodyHandle body, glm::vec3 velocity);
  glm::vec3 AngularVelocity(BodyHandle body) const;

  // Mass (> 0) of a dynamic or kinematic body; the inertia is recomputed from its shape
  // (for compound shapes Bullet approximates it by the bounding box).
  void SetMass(BodyHandle body, float mass);
  float Mass(BodyHandle body) const;

  void SetUseGravity(BodyHandle body, bool useGravity);
  bool UsesGravity(BodyHandle body) const;

  // Per world axis, for dynamic and kinematic bodies. After a change the velocities lose
  // their frozen components, and when rotation about both X and Z is frozen the body is
  // turned upright keeping its heading (yaw), so "frozen" means "stays as it is now".
  void SetFreeze(BodyHandle body, glm::bvec3 freezePosition, glm::bvec3 freezeRotation);
  glm::bvec3 FrozenPosition(BodyHandle body) const;
  glm::bvec3 FrozenRotation(BodyHandle body) const;

  // Switches a dynamic body to kinematic (velocities zeroed, forces ignored) and back (it
  // starts from rest). Refused for static bodies. Pairs that the new kind does not report
  // (a kinematic body on a static floor) end with an Exit at the next step.
  void SetKinematic(BodyHandle body, bool kinematic);

  // Scales every collider of the body, sizes and offsets alike, in the body's frame (cats
  // grow during a match). Components must be > 0. Exact for uniform scale; under non-uniform
  // scale a sphere takes the largest factor and a capsule's radius the larger cross factor.
  // Touching pairs survive the change; the inertia follows the new size.
  void SetScale(BodyHandle body, glm::vec3 scale);
  glm::vec3 Scale(BodyHandle body) const;

  // A force (newtons) acting through the centre of mass during the next Step() only:
  // the velocity changes by force / mass × kFixedStep. Several calls before one step add
  // up. Ignored for kinematic bodies; refused for static ones.
  void AddForce(BodyHandle body, glm::vec3 force);

  // --- Colliders --------------------------------------------------------------------------
  // A disabled collider touches nothing and is not hit by rays, from now on; its pairs end
  // silently (see the top of this file), and the first step after re-enabling reports an
  // Enter for whatever it then touches.
  void SetColliderEnabled(int colliderId, bool enabled);
  bool IsColliderEnabled(int colliderId) const;
  BodyHandle BodyOfCollider(int colliderId) const;  // empty handle for an unknown id
  // Whether the pair touched after the last step (and neither side was disabled since).
  bool IsTouching(int colliderA, int colliderB) const;

  // --- Simulation -------------------------------------------------------------------------
  // Exactly one step of kFixedStep seconds, then the contact events of that step.
  void Step();
  // The events of the last Step(), sorted by (colliderA, colliderB). Valid until the next
  // Step(); destroying bodies or toggling colliders does not change it.
  std::span<const ContactEvent> Events() const;

  // The nearest collider along the ray within maxDistance, in any direction (the direction
  // need not be unit length). Triggers are skipped unless hitTriggers. A ray that starts
  // inside a collider does not hit that collider.
  std::optional<RayHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                bool hitTriggers = false) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
