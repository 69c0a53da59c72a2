#pragma once
// Floors for the navigation tests, wound counter-clockwise seen from above (normals up).
#include <cmath>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace engine::nav::testing {

struct Floor {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;
};

// Axis-aligned rectangle [x0, x1] x [z0, z1] at height y, as two triangles.
inline void AddRect(Floor& floor, float x0, float z0, float x1, float z1, float y = 0.0f) {
  const auto base = static_cast<std::uint32_t>(floor.vertices.size());
  floor.vertices.insert(floor.vertices.end(), {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}});
  floor.indices.insert(floor.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Closed box [lo, hi] with every face wound counter-clockwise seen from outside, as the
// solid colliders of a scene come.
inline void AddBox(Floor& floor, glm::vec3 lo, glm::vec3 hi) {
  const auto corner = [&](int i) {
    return glm::vec3((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
  };
  // Corner bits: 1 = +x, 2 = +y, 4 = +z. Each face listed counter-clockwise from outside.
  const int faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {1, 3, 7, 5},
                           {0, 4, 6, 2}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  for (const auto& face : faces) {
    const auto base = static_cast<std::uint32_t>(floor.vertices.size());
    for (int i : face) floor.vertices.push_back(corner(i));
    floor.indices.insert(floor.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

// 20 x 20 m square centred on the origin.
inline Floor Square() {
  Floor floor;
  AddRect(floor, -10.0f, -10.0f, 10.0f, 10.0f);
  return floor;
}

// Disc of radius 10 m centred on the origin, as a fan.
inline Floor Disc(int segments = 48) {
  Floor floor;
  floor.vertices.push_back({0.0f, 0.0f, 0.0f});
  for (int i = 0; i < segments; ++i) {
    const float angle = 6.28318530718f * static_cast<float>(i) / static_cast<float>(segments);
    floor.vertices.push_back({10.0f * std::cos(angle), 0.0f, 10.0f * std::sin(angle)});
  }
  for (int i = 0; i < segments; ++i) {
    const auto current = static_cast<std::uint32_t>(1 + i);
    const auto next = static_cast<std::uint32_t>(1 + (i + 1) % segments);
    floor.indices.insert(floor.indices.end(), {0u, next, current});
  }
  return floor;
}

// L of two 6 m wide arms: [0, 20] x [0, 6] along x and [0, 6] x [6, 20] along z. Its inner
// corner is at (6, 0, 6).
inline Floor LShape() {
  Floor floor;
  AddRect(floor, 0.0f, 0.0f, 20.0f, 6.0f);
  AddRect(floor, 0.0f, 6.0f, 6.0f, 20.0f);
  return floor;
}

// Serpentine corridor 4 m wide: four bars along x joined alternately at their ends, so the
// path from one end to the other turns six times. Ends near (2, 0, 2) and (2, 0, 26).
inline Floor Snake() {
  Floor floor;
  for (float z : {0.0f, 8.0f, 16.0f, 24.0f}) AddRect(floor, 0.0f, z, 20.0f, z + 4.0f);
  AddRect(floor, 16.0f, 4.0f, 20.0f, 8.0f);
  AddRect(floor, 0.0f, 12.0f, 4.0f, 16.0f);
  AddRect(floor, 16.0f, 20.0f, 20.0f, 24.0f);
  return floor;
}

}  // namespace engine::nav::testing
