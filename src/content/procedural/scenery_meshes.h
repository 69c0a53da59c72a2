#pragma once
// The world around the islands: the sea far below, the sky and drifting clouds.
#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/render/mesh_data.h"

namespace content::procedural {

// A flat square of water at y = 0, `size` metres on a side, split into a grid so vertex
// effects have something to move. The uvs repeat every `tileSize` metres for the wave texture;
// scrolling them animates the sea. Values that are not positive numbers use the defaults.
engine::MeshData Sea(float size = 400.0f, float tileSize = 8.0f, int subdivisions = 32);

inline constexpr glm::vec3 kSkyZenith{0.33f, 0.6f, 0.93f};
inline constexpr glm::vec3 kSkyHorizon{0.82f, 0.92f, 0.99f};

// A sphere seen from inside, its vertex colours running from `horizon` at and below the
// horizon to `zenith` overhead. Centre it on the camera.
engine::MeshData SkyDome(float radius = 500.0f, const glm::vec3& zenith = kSkyZenith,
                         const glm::vec3& horizon = kSkyHorizon);

// A puffy cluster of balls about four metres long at scale 1, white on top and blue-grey
// underneath. Each seed gives its own cloud.
engine::MeshData Cloud(std::uint32_t seed);

}  // namespace content::procedural
