#pragma once
// The one place where our world convention (Y up, Z forward, X right: left-handed) meets
// OpenGL's right-handed eye space (looking down -Z).
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "app/desktop/frame_description.h"

namespace engine::desktop {

// World (ours) -> OpenGL eye space: the inverse of the camera's placement, then a flip of Z
// so that our forward (+Z) becomes OpenGL's -Z. X stays right and Y up, so the picture is not
// mirrored. A flip is a mirror of the coordinates, so a triangle whose cross product faces the
// viewer (our fronts) turns up clockwise on screen; the scene pass culls accordingly.
glm::mat4 ViewMatrix(const glm::vec3& position, const glm::quat& rotation);

// Eye space -> clip space for the view's lens; aspect is width / height of its viewport.
glm::mat4 ProjectionMatrix(const View3D& view, float aspect);

// Whether any part of a sphere can be inside the clip volume of a view-projection matrix
// (perspective or orthographic). Conservative near the volume's corners: it never says no for
// a sphere that shows.
bool SphereMayBeVisible(const glm::mat4& viewProjection, const glm::vec3& centre, float radius);

// The camera's axes in world space (ours).
glm::vec3 CameraRight(const glm::quat& rotation);
glm::vec3 CameraUp(const glm::quat& rotation);
glm::vec3 CameraForward(const glm::quat& rotation);

}  // namespace engine::desktop
