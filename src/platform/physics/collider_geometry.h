#pragma once
// Pure geometry of colliders, kept apart from Bullet: where a collider sits in its body at a
// given body scale, and whether a description can be built at all.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "platform/physics/physics_world.h"

namespace engine::physics::detail {

struct ColliderPlacement {
  glm::vec3 origin{0.0f};  // of the shape, in the body's frame, scaled
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 shapeScaling{1.0f};  // local scaling for Bullet, along the shape's own axes
};

// The body scale stretches offsets in the body's frame and each shape along its own axes by
// how much the scale lengthens that axis; spheres and capsule radii stay round.
ColliderPlacement PlaceCollider(const ColliderDesc& collider, glm::vec3 bodyScale);

// True when the shape is not centred on the body's origin with the body's axes, so a rigid
// body needs a compound shape to carry it.
bool IsOffset(const ColliderDesc& collider);

// Empty when the description can be built, otherwise the reason (for the error message).
std::string CheckCollider(const ColliderDesc& collider, BodyKind bodyKind);
std::string CheckBody(const BodyDesc& body);

bool IsFinite(glm::vec3 v);
bool IsUsableRotation(glm::quat q);  // finite and not near zero length

// The same heading (yaw about +Y), with pitch and roll removed.
glm::quat UprightKeepingYaw(glm::quat rotation);

}  // namespace engine::physics::detail
