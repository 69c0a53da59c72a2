/*
 * Builds the triangle meshes of the bumper rings, the heading marker and the four obstacles, with
 * colours baked into the vertices. The ring and the marker compute their own vertices, while
 * obstacles are assembled from primitives that are placed by a matrix and appended to a
 * MeshBuilder. The helpers in the unnamed namespace each build one obstacle, and Obstacle picks
 * among them. Sizes are in scene units with the ground at y = 0, so parts centred on their own
 * origin are raised by half their height.
 */
#include "content/procedural/arena_meshes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/procedural/mesh_builder.h"
#include "content/procedural/primitives.h"

namespace content::procedural {
namespace {

constexpr float kTwoPi = glm::two_pi<float>();
constexpr glm::vec4 kTread{0.78f, 0.78f, 0.8f, 1.0f};

glm::mat4 Translate(const glm::vec3& offset) {
  return glm::translate(glm::mat4(1.0f), offset);
}

// The scale acts first and the offset second, so the offset is not scaled.
glm::mat4 TranslateScale(const glm::vec3& offset, const glm::vec3& scale) {
  return glm::scale(Translate(offset), scale);
}

// Zero, negative, infinite and NaN values all give the fallback. The finite test is needed because
// infinity would pass the comparison alone.
float PositiveOr(float value, float fallback) {
  return std::isfinite(value) && value > 0.0f ? value : fallback;
}

engine::MeshData BouncyPillar() {
  MeshBuilder builder("obstacle_pillar");
  constexpr float kRadius = 0.42f;
  constexpr float kHeight = 1.3f;
  constexpr int kBands = 5;
  const glm::vec4 coral = Rgb(242, 96, 92);
  const glm::vec4 cream = Rgb(255, 244, 226);
  // Bands are separate rings of wall so their edges stay sharp.
  const float band = kHeight / kBands;
  for (int i = 0; i < kBands; ++i) {
    // The half step centres each band on its own slice: bands are 1.3 / 5 = 0.26 tall, so their
    // centres are at 0.13, 0.39 and so on up to 1.17. The even ones are coral, which puts coral at
    // both the foot and the top.
    builder.Append(Cylinder(kRadius, band, 24, false),
                   Translate({0.0f, band * (static_cast<float>(i) + 0.5f), 0.0f}),
                   i % 2 == 0 ? coral : cream);
  }
  builder.Append(Torus(kRadius - 0.02f, 0.1f, 24, 8), Translate({0.0f, kHeight, 0.0f}),
                 Rgb(250, 200, 60));
  builder.Append(Hemisphere(kRadius - 0.05f, 24, 6, false),
                 TranslateScale({0.0f, kHeight, 0.0f}, {1.0f, 0.45f, 1.0f}), Rgb(250, 200, 60));
  return builder.Build();
}

engine::MeshData Mushroom() {
  MeshBuilder builder("obstacle_mushroom");
  const glm::vec4 stem = Rgb(250, 236, 210);
  const glm::vec4 cap = Rgb(226, 58, 52);
  const glm::vec4 gills = Rgb(236, 210, 170);
  // The stem runs from 0 to 0.7, past the cap's base at 0.62, so the overlap hides the joint.
  builder.Append(Frustum(0.24f, 0.17f, 0.7f, 24), Translate({0.0f, 0.35f, 0.0f}), stem);
  constexpr float kCapRadius = 0.62f;
  constexpr float kCapHeight = 0.42f;
  constexpr float kCapBase = 0.62f;
  builder.Append(Hemisphere(1.0f, 32, 10, true),
                 TranslateScale({0.0f, kCapBase, 0.0f}, {kCapRadius, kCapHeight, kCapRadius}), cap);
  // The cap's underside, a little inside the rim, in the colour of the gills.
  builder.Append(Cylinder(kCapRadius * 0.92f, 0.02f, 32), Translate({0.0f, kCapBase - 0.01f, 0.0f}),
                 gills);
  // White spots sitting on the cap's surface.
  const glm::vec3 spots[] = {{0.0f, 1.0f, 0.0f},   {0.6f, 0.6f, 0.2f},   {-0.5f, 0.6f, 0.45f},
                             {0.1f, 0.55f, -0.7f}, {-0.6f, 0.5f, -0.3f}, {0.45f, 0.45f, 0.65f},
                             {0.75f, 0.3f, -0.45f}};
  const engine::MeshData dot = Sphere(1.0f, 8, 6);
  // The directions need not have unit length, as they are normalised before use.
  for (const glm::vec3& direction : spots) {
    const glm::vec3 unit = glm::normalize(direction);
    const glm::vec3 radii(kCapRadius, kCapHeight, kCapRadius);
    // Multiplying by the radii carries a point of the unit sphere onto the cap. Straight up, for
    // example, gives y = 0.62 + 0.42 = 1.04.
    const glm::vec3 at = glm::vec3(0.0f, kCapBase, 0.0f) + unit * radii;
    // An ellipsoid's normal comes from dividing by the radii, not multiplying, because the cap is
    // flatter than it is wide. The side axis below is crossed with X when the normal is nearly
    // vertical, since crossing with Y would give almost zero length and could not be normalised.
    const glm::vec3 normal = glm::normalize(unit / radii);
    // Flatten each spot along the cap's normal.
    const glm::vec3 side = glm::normalize(
        glm::cross(normal, std::abs(normal.y) > 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0)));
    const glm::vec3 other = glm::cross(normal, side);
    glm::mat4 frame(1.0f);
    // The spot reaches 0.11 along the surface both ways but 0.03 along the normal. Its centre is
    // on the cap, so about half of that thickness stands out.
    frame[0] = glm::vec4(side * 0.11f, 0.0f);
    frame[1] = glm::vec4(normal * 0.03f, 0.0f);
    frame[2] = glm::vec4(other * 0.11f, 0.0f);
    frame[3] = glm::vec4(at, 1.0f);
    builder.Append(dot, frame, kWhite);
  }
  return builder.Build();
}

engine::MeshData BumperPost() {
  MeshBuilder builder("obstacle_bumper_post");
  const glm::vec4 post = Rgb(96, 120, 160);
  const glm::vec4 rubber = Rgb(250, 196, 48);
  builder.Append(Cylinder(0.5f, 0.08f, 32), Translate({0.0f, 0.04f, 0.0f}), Rgb(70, 88, 120));
  builder.Append(Cylinder(0.16f, 0.9f, 24, false), Translate({0.0f, 0.45f, 0.0f}), post);
  // The ball is centred just above the post's end at 0.9 and is wider than the post, so it covers
  // the open top.
  builder.Append(Sphere(0.2f, 16, 10), Translate({0.0f, 0.92f, 0.0f}), rubber);
  builder.Append(Torus(0.32f, 0.17f, 24, 10), Translate({0.0f, 0.45f, 0.0f}), rubber);
  return builder.Build();
}

engine::MeshData Crate() {
  MeshBuilder builder("obstacle_crate");
  constexpr float kSide = 0.9f;
  constexpr float kBeam = 0.1f;
  const glm::vec4 planks = Rgb(205, 150, 88);
  const glm::vec4 frame = Rgb(150, 98, 52);
  const float half = kSide * 0.5f;
  builder.Append(Box(glm::vec3(kSide - 0.02f)), Translate({0.0f, half, 0.0f}), planks);
  // Twelve edge beams standing slightly proud of the planks.
  const float reach = half - kBeam * 0.5f + 0.01f;
  // Each pair of signs places one beam along X, one along Y and one along Z, so four pairs give
  // the twelve edges. The reach is 0.45 - 0.05 + 0.01 = 0.41, which puts a beam's outer face at
  // 0.46 against 0.44 for the planks.
  for (const float a : {-reach, reach}) {
    for (const float b : {-reach, reach}) {
      builder.Append(Box({kSide, kBeam, kBeam}), Translate({0.0f, half + a, b}), frame);
      builder.Append(Box({kBeam, kSide, kBeam}), Translate({a, half, b}), frame);
      builder.Append(Box({kBeam, kBeam, kSide}), Translate({a, half + b, 0.0f}), frame);
    }
  }
  // A diagonal brace across each side face.
  const float brace = kSide * std::sqrt(2.0f) - kBeam * 2.0f;
  for (int face = 0; face < 4; ++face) {
    const float yaw = glm::half_pi<float>() * static_cast<float>(face);
    // The matrices apply in reverse order of writing: the brace is tilted 45 degrees while flat,
    // pushed out to the front face, then swung around the crate in quarter turns. Another order
    // would tilt or shift it about the wrong axis.
    glm::mat4 m = glm::rotate(glm::mat4(1.0f), yaw, glm::vec3(0, 1, 0));
    m = glm::translate(m, {0.0f, half, half + 0.005f});
    m = glm::rotate(m, glm::quarter_pi<float>(), glm::vec3(0, 0, 1));
    builder.Append(Box({brace, kBeam * 0.9f, 0.04f}), m, frame);
  }
  return builder.Build();
}

}  // namespace

engine::MeshData BumperRing(float radius, float height) {
  radius = PositiveOr(radius, kDefaultRingRadius);
  // The radius must be cleaned first because it caps the height. With height at most the radius,
  // the tube is at most half of it and cannot cross the ring's centre. The defaults give a tube of
  // 0.175 and a centre line at 0.325.
  height = std::min(PositiveOr(height, kDefaultRingHeight), radius);
  const float tube = height * 0.5f;
  const float major = radius - tube;
  MeshBuilder builder("bumper_ring");
  // Each stripe is its own stretch of tube so the tread edges are sharp, not smeared.
  constexpr int kStretchesPerStripe = 2;
  constexpr int kStretches = kRingTreadStripes * kStretchesPerStripe;
  // Sixteen stretches of 22.5 degrees alternate between tread and white. Neighbours share an edge
  // position but not vertices, so their colours do not blend.
  for (int s = 0; s < kStretches; ++s) {
    const float start = kTwoPi * static_cast<float>(s) / kStretches;
    const float span = kTwoPi / kStretches;
    const bool tread = s % kStretchesPerStripe == 0;
    // Sixty-four steps around and sixteen round the tube (its top and bottom on a vertex, so it
    // lies on the ground at its full height) keep the ring round where it is
    // largest on screen (under the menu's cat), at under half the triangles.
    builder.AddGrid(
        4, 16,
        [=](float u, float v) {
          const float theta = start + span * u;
          const float phi = kTwoPi * v;
          const glm::vec3 radial(std::cos(theta), 0.0f, std::sin(theta));
          // The minus sign makes the tube run downwards from its outer side as v grows: v = 0.25
          // is the bottom at y = 0 and v = 0.75 the top at the full height. The direction of
          // growing u crossed with that of growing v then points outwards.
          const glm::vec3 normal = radial * std::cos(phi) + glm::vec3(0.0f, -std::sin(phi), 0.0f);
          return SurfacePoint{radial * major + normal * tube + glm::vec3(0.0f, tube, 0.0f),
                              normal,
                              {(static_cast<float>(s) + u) / kStretches, v}};
        },
        tread ? kTread : kWhite);
  }
  return builder.Build();
}

engine::MeshData RingMarker(float radius) {
  radius = PositiveOr(radius, kDefaultRingRadius * 1.3f);
  MeshBuilder builder("ring_marker");
  const float inner = radius * 0.82f;
  const float lift = 0.01f;  // clear of the ground so it does not flicker against it
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  constexpr int kSegments = 64;
  // One pair more than there are segments: the last pair lies on the first but has u = 1 instead
  // of 0, so the texture closes without running backwards.
  for (int i = 0; i <= kSegments; ++i) {
    // Yaw order (+Z towards +X) keeps the band counter-clockwise seen from above.
    const float yaw = kTwoPi * static_cast<float>(i) / kSegments;
    const glm::vec3 direction(std::sin(yaw), 0.0f, std::cos(yaw));
    const float u = static_cast<float>(i) / kSegments;
    builder.AddVertex(direction * inner + glm::vec3(0, lift, 0), up, {u, 0.0f});
    builder.AddVertex(direction * radius + glm::vec3(0, lift, 0), up, {u, 1.0f});
  }
  for (std::uint32_t i = 0; i < kSegments; ++i) {
    // Pairs are stored inner then outer, so segment i starts at vertex 2i and the next pair
    // follows at 2i + 2.
    const std::uint32_t in = 2 * i;
    builder.AddTriangle(in, in + 1, in + 3);
    builder.AddTriangle(in, in + 3, in + 2);
  }
  // The heading arrow just beyond the band.
  const float base = radius + radius * 0.06f;
  // The arrow scales with the radius: at 0.65 its base is at z = 0.689 and its tip at about 0.871.
  // All three corners have uv.y = 1, the value of the band's outer edge.
  const std::uint32_t left = builder.AddVertex({-radius * 0.2f, lift, base}, up, {0.0f, 1.0f});
  const std::uint32_t right = builder.AddVertex({radius * 0.2f, lift, base}, up, {1.0f, 1.0f});
  const std::uint32_t tip =
      builder.AddVertex({0.0f, lift, base + radius * 0.28f}, up, {0.5f, 1.0f});
  // This order faces the arrow upwards, like the band.
  builder.AddTriangle(tip, right, left);
  return builder.Build();
}

engine::MeshData Obstacle(ObstacleKind kind) {
  switch (kind) {
    case ObstacleKind::kBouncyPillar:
      return BouncyPillar();
    case ObstacleKind::kMushroom:
      return Mushroom();
    case ObstacleKind::kBumperPost:
      return BumperPost();
    case ObstacleKind::kCrate:
      return Crate();
  }
  // Reached when the value matches none of the enumerators, so a mesh is still returned.
  return Crate();
}

}  // namespace content::procedural
