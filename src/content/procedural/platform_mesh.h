#pragma once
// The floating islands the cats fight on: a flat grassy top at y = 0, an earthy rim and a rocky
// underside that narrows downwards, so the map reads as hanging above the sea.
#include <glm/vec2.hpp>
#include <vector>

#include "platform/render/mesh_data.h"

namespace content::procedural {

enum class PlatformShape { kDisc, kSquare, kHexagon, kCross, kNotchedIsland };

// `size` is the distance from the centre to the farthest edge: the disc's radius, half the
// square's side, the hexagon's corner radius, the cross's arm reach and the island's radius.
// Sizes that are not numbers or below kMinPlatformSize read as kMinPlatformSize.
inline constexpr float kMinPlatformSize = 0.5f;

// The cross's arms are this fraction of `size` wide on each side of their middle line.
inline constexpr float kCrossArmHalfWidth = 0.38f;

// Depth of the grassy lip and of the earth band below it; the rock below tapers further down.
inline constexpr float kPlatformLipDepth = 0.15f;
inline constexpr float kPlatformEarthDepth = 0.6f;

// The edge of the walkable top as (x, z) points, counter-clockwise seen from above, without
// repeating the first point. Every shape is star-shaped around the centre.
std::vector<glm::vec2> PlatformOutline(PlatformShape shape, float size);

// Whole island: top, rim and underside, with grass, earth and rock vertex colours.
engine::MeshData Platform(PlatformShape shape, float size);

// Only the walkable top face, flat at y = 0 (for building the navigation mesh).
engine::MeshData PlatformWalkableTriangles(PlatformShape shape, float size);

// The whole island as a solid, for a collider that takes its convex hull: the drawn island's
// triangles over its corners, each corner once, in the order the drawn mesh first has it. The
// drawn mesh repeats a corner for every face it colours or shades apart, and a hull scans
// every point it is given each time something touches it.
engine::MeshData PlatformSolid(PlatformShape shape, float size);

}  // namespace content::procedural
