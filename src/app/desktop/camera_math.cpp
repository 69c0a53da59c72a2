/*
 * Builds the matrices that take a world point to eye space and then to clip space, and tests
 * spheres against their product. Lens values are clamped first, so that a degenerate view still
 * gives finite matrices.
 */
#include "app/desktop/camera_math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::desktop {

glm::mat4 ViewMatrix(const glm::vec3& position, const glm::quat& rotation) {
  const glm::quat unit = glm::length(rotation) > 1e-6f ? glm::normalize(rotation) : glm::quat();
  const glm::mat4 placement = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(unit);
  const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  // The flip stands on the left so that it acts last, on camera coordinates: with an unrotated
  // camera at the origin, (0, 0, 5) becomes (0, 0, -5).
  return flipZ * glm::inverse(placement);
}

glm::mat4 ProjectionMatrix(const View3D& view, float aspect) {
  // Written as a negation so that NaN fails too; a viewport of zero height gives NaN or infinity.
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 1.0f;
  const float nearPlane = std::max(view.nearPlane, 1e-4f);
  // Both projections divide by far minus near, so far is kept beyond near: near 1 and far 0 give
  // 1.001.
  const float farPlane = std::max(view.farPlane, nearPlane * 1.001f);
  if (view.orthographic) {
    const float halfHeight = std::max(view.orthographicHalfHeight, 1e-4f);
    const float halfWidth = halfHeight * aspect;
    return glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
  }
  const float fov = std::clamp(view.verticalFovDegrees, 1.0f, 179.0f);
  return glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
}

bool SphereMayBeVisible(const glm::mat4& m, const glm::vec3& centre, float radius) {
  // The six planes of the clip volume, read off the matrix's rows: -w <= x, y, z <= w.
  const glm::vec4 rowX(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 rowY(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 rowZ(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 rowW(m[0][3], m[1][3], m[2][3], m[3][3]);
  const glm::vec4 planes[6] = {rowW + rowX, rowW - rowX, rowW + rowY,
                               rowW - rowY, rowW + rowZ, rowW - rowZ};
  for (const glm::vec4& plane : planes) {
    const float length = glm::length(glm::vec3(plane));
    // A plane with almost no normal has no direction to test against, so it rejects nothing.
    if (length < 1e-12f) continue;
    // The planes are not normalised, so the radius is scaled instead: with a normal of length 2
    // and radius 3, only a value below -6 is wholly outside.
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius * length) return false;
  }
  return true;
}

glm::vec3 CameraRight(const glm::quat& rotation) {
  return rotation * glm::vec3(1, 0, 0);
}
glm::vec3 CameraUp(const glm::quat& rotation) {
  return rotation * glm::vec3(0, 1, 0);
}
glm::vec3 CameraForward(const glm::quat& rotation) {
  return rotation * glm::vec3(0, 0, 1);
}

}  // namespace engine::desktop
