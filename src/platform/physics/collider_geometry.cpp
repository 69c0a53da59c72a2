/*
 * Vets collider and body descriptions, and works out where a collider lands once its body is
 * scaled. The two top-level checks return the first problem they meet, with CheckCollider picking
 * the CheckShape overload by the shape held. PlaceCollider and IsOffset normalize the local
 * rotation unchecked, so they count on a description that has passed. No state is kept between
 * calls.
 */
#include "platform/physics/collider_geometry.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <string>
#include <type_traits>

namespace engine::physics::detail {
namespace {

// A mesh's vertices already sit in the collider's frame, so it adds no offset, even after
// BuildBulletShape has emptied it.
glm::vec3 ShapeCenter(const ColliderShape& shape) {
  return std::visit(
      [](const auto& s) -> glm::vec3 {
        if constexpr (std::is_same_v<std::decay_t<decltype(s)>, MeshShape>) {
          return glm::vec3(0.0f);
        } else {
          return s.center;
        }
      },
      shape);
}

bool Positive(float v) {
  return std::isfinite(v) && v > 0.0f;
}

std::string CheckShape(const BoxShape& box, BodyKind) {
  if (!Positive(box.size.x) || !Positive(box.size.y) || !Positive(box.size.z)) {
    return "box size must be positive and finite";
  }
  return IsFinite(box.center) ? "" : "box center must be finite";
}

std::string CheckShape(const SphereShape& sphere, BodyKind) {
  if (!Positive(sphere.radius)) return "sphere radius must be positive and finite";
  return IsFinite(sphere.center) ? "" : "sphere center must be finite";
}

// A height under twice the radius passes: MakeCapsule clamps the distance between the caps to 0,
// so radius 0.5 with height 0.6 becomes a ball.
std::string CheckShape(const CapsuleShape& capsule, BodyKind) {
  if (!Positive(capsule.radius)) return "capsule radius must be positive and finite";
  if (!std::isfinite(capsule.height) || capsule.height < 0.0f) {
    return "capsule height must be finite and not negative";
  }
  return IsFinite(capsule.center) ? "" : "capsule center must be finite";
}

std::string CheckShape(const MeshShape& mesh, BodyKind kind) {
  if (kind != BodyKind::Static) return "mesh colliders are for static bodies only";
  if (mesh.vertices.empty() || mesh.indices.empty()) return "mesh has no triangles";
  if (mesh.indices.size() % 3 != 0) return "mesh index count is not a multiple of 3";
  for (const glm::vec3& v : mesh.vertices) {
    if (!IsFinite(v)) return "mesh vertex is not finite";
  }
  // BuildBulletShape looks vertices up by these indices without a bounds check, so a bad one must
  // stop here; with 4 vertices, index 4 is the first refused.
  for (std::uint32_t index : mesh.indices) {
    if (index >= mesh.vertices.size()) {
      return "mesh index " + std::to_string(index) + " is past the " +
             std::to_string(mesh.vertices.size()) + " vertices";
    }
  }
  return "";
}

}  // namespace

bool IsFinite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsUsableRotation(glm::quat q) {
  const bool finite =
      std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
  return finite && glm::length(q) > 1e-6f;
}

ColliderPlacement PlaceCollider(const ColliderDesc& collider, glm::vec3 bodyScale) {
  ColliderPlacement placement;
  placement.rotation = glm::normalize(collider.localRotation);
  // The centre is given in the collider's turned frame, so it is rotated before the local position
  // is added; the body scale then applies to the sum.
  const glm::vec3 offset =
      collider.localPosition + placement.rotation * ShapeCenter(collider.shape);
  placement.origin = bodyScale * offset;

  glm::vec3 stretch;  // how much the body scale lengthens each of the shape's axes
  for (int axis = 0; axis < 3; ++axis) {
    glm::vec3 unit(0.0f);
    unit[axis] = 1.0f;
    // With scale (2, 1, 1) and a quarter turn about Y, the shape's Z lies along the body's X, so
    // the stretch is (1, 1, 2).
    stretch[axis] = glm::length(bodyScale * (placement.rotation * unit));
  }
  std::visit(
      [&](const auto& shape) {
        using Shape = std::decay_t<decltype(shape)>;
        if constexpr (std::is_same_v<Shape, SphereShape>) {
          const glm::vec3 a = glm::abs(bodyScale);
          placement.shapeScaling = glm::vec3(std::max({a.x, a.y, a.z}));
        } else if constexpr (std::is_same_v<Shape, CapsuleShape>) {
          // The axis value doubles as a vector index. Both crosswise axes get the larger stretch:
          // scale (2, 1, 3) on an unturned Y capsule gives (3, 1, 3).
          const int along = static_cast<int>(shape.axis);
          float across = 0.0f;
          for (int axis = 0; axis < 3; ++axis) {
            if (axis != along) across = std::max(across, stretch[axis]);
          }
          placement.shapeScaling = glm::vec3(across);
          placement.shapeScaling[along] = stretch[along];
        } else {
          placement.shapeScaling = stretch;
        }
      },
      collider.shape);
  return placement;
}

bool IsOffset(const ColliderDesc& collider) {
  const glm::quat rotation = glm::normalize(collider.localRotation);
  // q and -q are the same rotation, so w near -1 counts as unturned too. Turns below roughly 0.16
  // degrees pass as none, while offsets are compared exactly with zero.
  const bool turned = std::abs(std::abs(rotation.w) - 1.0f) > 1e-6f;
  return turned || collider.localPosition != glm::vec3(0.0f) ||
         ShapeCenter(collider.shape) != glm::vec3(0.0f);
}

std::string CheckCollider(const ColliderDesc& collider, BodyKind bodyKind) {
  if (collider.id <= 0) return "collider id must be > 0";
  if (collider.layer < 0 || collider.layer >= kLayerCount) {
    return "layer must be 0 to " + std::to_string(kLayerCount - 1);
  }
  if (!IsFinite(collider.localPosition)) return "local position must be finite";
  if (!IsUsableRotation(collider.localRotation)) {
    return "local rotation must be a finite, non-zero quaternion";
  }
  return std::visit([&](const auto& shape) { return CheckShape(shape, bodyKind); }, collider.shape);
}

std::string CheckBody(const BodyDesc& body) {
  if (!IsFinite(body.position)) return "position must be finite";
  if (!IsUsableRotation(body.rotation)) return "rotation must be a finite, non-zero quaternion";
  if (!Positive(body.scale.x) || !Positive(body.scale.y) || !Positive(body.scale.z)) {
    return "scale must be positive and finite";
  }
  // A static body's mass is not looked at, so zero is accepted there.
  if (body.kind != BodyKind::Static && !Positive(body.mass)) {
    return "mass must be positive and finite";
  }
  return "";
}

glm::quat UprightKeepingYaw(glm::quat rotation) {
  const glm::quat q = glm::normalize(rotation);
  glm::vec3 forward = q * glm::vec3(0.0f, 0.0f, 1.0f);
  float yaw = std::atan2(forward.x, forward.z);
  if (std::abs(forward.x) + std::abs(forward.z) < 1e-6f) {  // facing straight up or down
    const glm::vec3 right = q * glm::vec3(1.0f, 0.0f, 0.0f);
    // Right is horizontal when forward is vertical. A yaw takes +X to (cos, 0, -sin), hence the
    // minus; after a 90 degree pitch about X, right is still (1, 0, 0) and the yaw is 0.
    yaw = std::atan2(-right.z, right.x);
  }
  return glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace engine::physics::detail
