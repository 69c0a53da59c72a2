#pragma once
// Vector maths for the game. Our world: Y up, Z forward, X right. glm's rotations already
// agree with that labelling (a +90° yaw about +Y turns +Z into +X, a +pitch about +X tips the
// nose down, a +roll about +Z lifts +X towards +Y), so the game uses glm directly; only the
// renderer converts to OpenGL's handedness. Angles in the API are degrees.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

inline constexpr Vector3 kForward{0.f, 0.f, 1.f};
inline constexpr Vector3 kUp{0.f, 1.f, 0.f};
inline constexpr Vector3 kRight{1.f, 0.f, 0.f};

struct Color {
  float r = 0.f, g = 0.f, b = 0.f, a = 1.f;
  friend bool operator==(const Color&, const Color&) = default;
  static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
  static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
};

inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamp01(t); }

// Rotation from Euler angles in degrees, applied Z first, then X, then Y (roll, pitch, yaw).
Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
inline Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
// The inverse of Euler: each angle in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
// A rotation whose forward (+Z) looks along `forward` with `up` as near vertical as possible.
Quaternion LookRotation(Vector3 forward, Vector3 up = kUp);
// Spherical interpolation with t clamped to [0, 1].
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Degrees from a to b, 0..180.
float Angle(Vector3 a, Vector3 b);

}  // namespace engine
