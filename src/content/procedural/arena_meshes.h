#pragma once
// What stands on the islands: the cats' bumper rings, the marker under the player's cat and
// the obstacles of the maps. All stand on y = 0 at their origin.
#include "platform/render/mesh_data.h"

namespace content::procedural {

inline constexpr float kDefaultRingRadius = 0.5f;
inline constexpr float kDefaultRingHeight = 0.35f;
inline constexpr int kRingTreadStripes = 8;

// A round inflatable ring lying on y = 0: outer radius `radius`, tube as thick as `height`.
// White with light grey tread stripes, so the material's colour tints it. Values that are not
// positive numbers fall back to the defaults; the height never exceeds the radius.
engine::MeshData BumperRing(float radius = kDefaultRingRadius, float height = kDefaultRingHeight);

// A flat white band on the ground around a cat, just above y = 0, with a small arrow ahead
// (+Z) that shows where the cat is heading. uv.y runs 0 at the inner edge to 1 at the outer.
engine::MeshData RingMarker(float radius = kDefaultRingRadius * 1.3f);

enum class ObstacleKind {
  kBouncyPillar,  // a tall striped column with a rubber top
  kMushroom,      // a spotted toadstool
  kBumperPost,    // a short post with a fat rubber tyre around it
  kCrate,         // a wooden box
};

// Obstacles about a metre across at scale 1, in their own vertex colours.
engine::MeshData Obstacle(ObstacleKind kind);

}  // namespace content::procedural
