#pragma once
// Internal to src/platform/physics: glm's vectors and rotations to Bullet's and back. Included
// only by this folder's .cpp files, which see Bullet's headers.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::physics::detail {

inline btVector3 ToBt(glm::vec3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(glm::quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(glm::vec3 position, glm::quat rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}
inline glm::vec3 ToGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline glm::quat ToGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace engine::physics::detail
