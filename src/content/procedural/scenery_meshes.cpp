#include "content/procedural/scenery_meshes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/procedural/mesh_builder.h"
#include "content/procedural/primitives.h"
#include "content/procedural/random.h"

namespace content::procedural {
namespace {

float PositiveOr(float value, float fallback) {
  return std::isfinite(value) && value > 0.0f ? value : fallback;
}

}  // namespace

engine::MeshData Sea(float size, float tileSize, int subdivisions) {
  size = PositiveOr(size, 400.0f);
  tileSize = PositiveOr(tileSize, 8.0f);
  subdivisions = std::clamp(subdivisions, 1, 512);
  MeshBuilder builder("sea");
  const float half = size * 0.5f;
  // u along +X and v along -Z, so d/du x d/dv is +Y and the grid faces up.
  builder.AddGrid(subdivisions, subdivisions, [=](float u, float v) {
    const glm::vec3 position(-half + size * u, 0.0f, half - size * v);
    return SurfacePoint{
        position, {0.0f, 1.0f, 0.0f}, {position.x / tileSize, -position.z / tileSize}};
  });
  return builder.Build();
}

engine::MeshData SkyDome(float radius, const glm::vec3& zenith, const glm::vec3& horizon) {
  radius = PositiveOr(radius, 500.0f);
  MeshBuilder builder("sky_dome");
  // Walking u backwards turns the sphere inside out: normals and winding face the centre.
  builder.AddGrid(32, 16, [radius](float u, float v) {
    const float theta = glm::two_pi<float>() * (1.0f - u);
    const float phi = glm::pi<float>() * v;
    const glm::vec3 out(std::sin(phi) * std::cos(theta), std::cos(phi),
                        std::sin(phi) * std::sin(theta));
    return SurfacePoint{out * radius, -out, {u, v}};
  });
  builder.Paint(0, [&](const glm::vec3& p, const glm::vec2&, const glm::vec4&) {
    const float height = std::clamp(p.y / radius, 0.0f, 1.0f);
    // Most of the change happens low down, as in a real sky.
    const float t = std::sqrt(height);
    return glm::vec4(horizon + (zenith - horizon) * t, 1.0f);
  });
  return builder.Build();
}

engine::MeshData Cloud(std::uint32_t seed) {
  Random random(seed + 1u);
  MeshBuilder builder("cloud");
  // Puffs are soft blobs that cast no shadow: a coarse ball reads as round.
  const engine::MeshData ball = Sphere(1.0f, 12, 8);
  const int puffs = 5 + static_cast<int>(random.Unit() * 4.0f);
  for (int i = 0; i < puffs; ++i) {
    // Spread along X, bigger puffs in the middle.
    const float along = (static_cast<float>(i) / static_cast<float>(puffs - 1) - 0.5f) * 3.0f;
    const float middle = 1.0f - std::abs(along) / 1.5f;
    const float radius = 0.55f + 0.45f * middle + random.Range(-0.1f, 0.15f);
    const glm::vec3 centre(along + random.Range(-0.2f, 0.2f),
                           radius * 0.45f + random.Range(0.0f, 0.25f), random.Range(-0.4f, 0.4f));
    builder.Append(ball, glm::scale(glm::translate(glm::mat4(1.0f), centre),
                                    glm::vec3(radius, radius * 0.8f, radius)));
  }
  // Shade the underside so the cloud looks lit from above even under a flat shader.
  builder.Paint(0, [](const glm::vec3& p, const glm::vec2&, const glm::vec4&) {
    const float lift = std::clamp(p.y / 1.2f, 0.0f, 1.0f);
    return glm::vec4(glm::vec3(0.82f, 0.86f, 0.94f) + glm::vec3(0.18f, 0.14f, 0.06f) * lift, 1.0f);
  });
  return builder.Build();
}

}  // namespace content::procedural
