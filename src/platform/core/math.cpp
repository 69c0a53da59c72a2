/*
 * Converts between Euler angles and quaternions and provides look, blend and angle helpers, with
 * fixed answers for zero-length directions.
 */
#include "platform/core/math.h"

#include <glm/geometric.hpp>

namespace engine {

namespace {
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.f);
  if (d < 0.f) d += 360.f;
  // A tiny negative remainder such as -1e-6 plus 360 rounds to exactly 360 in float; this folds it
  // to 0.
  if (d >= 360.f) d -= 360.f;
  return d;
}
}  // namespace

Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) {
  const Quaternion qx = glm::angleAxis(glm::radians(xDegrees), kRight);
  const Quaternion qy = glm::angleAxis(glm::radians(yDegrees), kUp);
  const Quaternion qz = glm::angleAxis(glm::radians(zDegrees), kForward);
  return qy * qx * qz;
}

Vector3 EulerAngles(const Quaternion& q) {
  // Decompose R = Ry * Rx * Rz. With that order the matrix entries give
  // m[2][1] = -sin(x) (row 1, column 2 in glm's column-major indexing).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sinX = -m[2][1];
  float x, y, z;
  // Past this limit x is within about 0.26° of ±90°, where cos(x), a factor of the entries used
  // for y and z, nearly vanishes.
  if (std::fabs(sinX) < 0.99999f) {
    x = std::asin(std::clamp(sinX, -1.f, 1.f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: put everything into yaw
    x = sinX > 0.f ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  if (glm::dot(forward, forward) < 1e-12f) return Quaternion(1.f, 0.f, 0.f, 0.f);
  const Vector3 f = glm::normalize(forward);
  Vector3 r = glm::cross(up, f);
  // An `up` parallel to f gives a zero cross product, which can't be normalised, so kForward
  // replaces it.
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(kForward, f);  // looking straight up or down
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  // The columns are the images of X, Y and Z, so +Z lands on f.
  return glm::quat_cast(glm::mat3(r, u, f));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::slerp(a, b, Clamp01(t));
}

float Angle(Vector3 a, Vector3 b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-12f || lb < 1e-12f) return 0.f;
  // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f)));
}

}  // namespace engine
