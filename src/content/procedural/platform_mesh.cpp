/*
 * Builds the island meshes from one closed outline of (x, z) points. PlatformOutline picks the
 * shape, and the top, the wall bands and the rock are made from copies of that outline with the
 * same point count and order, so point i of one ring can be joined to point i of the next.
 * Platform stacks them downwards from y = 0, each band starting on the ring where the one above
 * ended. PlatformWalkableTriangles uses the top alone, and PlatformSolid merges the corners of the
 * finished Platform mesh. Triangle winding rests on the outline running counter-clockwise seen
 * from above.
 */
#include "content/procedural/platform_mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <map>
#include <tuple>

#include "content/procedural/mesh_builder.h"
#include "content/procedural/random.h"

namespace content::procedural {
namespace {

constexpr float kTwoPi = glm::two_pi<float>();

constexpr glm::vec4 kGrass = Rgb(118, 196, 78);
constexpr glm::vec4 kGrassRim = Rgb(140, 212, 92);
constexpr glm::vec4 kLip = Rgb(92, 160, 58);
constexpr glm::vec4 kEarth = Rgb(146, 100, 62);
// Ends the earth band and also starts the first rock band, so both sides of that seam carry the
// same vertex colour.
constexpr glm::vec4 kEarthDark = Rgb(118, 80, 52);
constexpr glm::vec4 kRock = Rgb(150, 136, 122);
constexpr glm::vec4 kRockDark = Rgb(116, 104, 94);

// NaN compares false against both bounds, so clamp alone would not replace it; hence the finite
// test first. Applying this twice changes nothing, which lets Platform and PlatformOutline both
// call it.
float SafeSize(float size) {
  return std::isfinite(size) ? std::clamp(size, kMinPlatformSize, 10000.0f) : kMinPlatformSize;
}

// Yaw 0 is +Z and yaw grows towards +X, so growing yaw runs counter-clockwise seen from above.
glm::vec2 AtYaw(float yaw, float radius) {
  return {std::sin(yaw) * radius, std::cos(yaw) * radius};
}

// A closed polygon through `corners`, each edge cut into pieces of at most `step`.
std::vector<glm::vec2> Subdivided(const std::vector<glm::vec2>& corners, float step) {
  std::vector<glm::vec2> points;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const glm::vec2 a = corners[i];
    const glm::vec2 b = corners[(i + 1) % corners.size()];
    // At least one piece, so each corner is kept. For a square of size 1 the edge is 2 and the
    // step 0.15: 13.3 rounds up to 14 pieces, 56 points in all.
    const int pieces = std::max(1, static_cast<int>(std::ceil(glm::distance(a, b) / step)));
    for (int k = 0; k < pieces; ++k) {
      // k stops short of the edge's end, because b is added as the start of the next edge; adding
      // it here would leave a zero-length edge, which has no direction for AddWall to normalize.
      points.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(pieces)));
    }
  }
  return points;
}

std::vector<glm::vec2> RegularPolygon(int corners, float radius, float firstYaw) {
  std::vector<glm::vec2> points;
  for (int i = 0; i < corners; ++i) {
    points.push_back(
        AtYaw(firstYaw + kTwoPi * static_cast<float>(i) / static_cast<float>(corners), radius));
  }
  return points;
}

std::vector<glm::vec2> NotchedIsland(float size) {
  // A wobbly round island with five bays bitten out of its rim; the radius is a function of the
  // yaw, which keeps the shape star-shaped around the centre.
  constexpr int kPoints = 90;
  constexpr int kNotches = 5;
  constexpr float kNotchHalfWidth = 0.2f;  // radians
  constexpr float kNotchDepth = 0.26f;
  std::vector<glm::vec2> points;
  for (int i = 0; i < kPoints; ++i) {
    const float yaw = kTwoPi * static_cast<float>(i) / static_cast<float>(kPoints);
    // The two waves add at most 0.06, so the radius never exceeds 1.0 times size, and even in the
    // deepest bay it stays at 0.62 or more.
    float radius = 0.94f + 0.03f * std::sin(3.0f * yaw + 0.5f) + 0.03f * std::sin(7.0f * yaw);
    for (int n = 0; n < kNotches; ++n) {
      // Bay centres fall at 36, 108, 180, 252 and 324 degrees. Points are 4 degrees apart, so each
      // bay, about 11.5 degrees to either side, is drawn by five points.
      const float centre = kTwoPi * (static_cast<float>(n) + 0.5f) / static_cast<float>(kNotches);
      float offset = std::abs(yaw - centre);
      // Takes the shorter way round the circle, so a bay lying across yaw 0 would be cut on both
      // sides of it.
      offset = std::min(offset, kTwoPi - offset);
      if (offset < kNotchHalfWidth) {
        // A raised cosine: 1 at the centre, 0.5 at offset 0.1 and 0 at 0.2, so the bay runs into
        // the rim without a step.
        const float bay = 0.5f + 0.5f * std::cos(glm::pi<float>() * offset / kNotchHalfWidth);
        radius -= kNotchDepth * bay;
      }
    }
    points.push_back(AtYaw(yaw, radius * size));
  }
  return points;
}

// The top is a fan of concentric copies of the outline (nested, since the outline is
// star-shaped). The coloured top repeats one ring so that the light edge band starts crisply.
void AddTop(MeshBuilder& builder, const std::vector<glm::vec2>& outline, float size, bool colored) {
  struct Ring {
    float scale;
    glm::vec4 color;
    bool joinsPrevious;
  };
  // The light band is 0.45 units wide at the full radius, but at most 12% of it: size 10 gives
  // 0.955, size 2 gives 0.88. The result stays above 0.7, which keeps the rings in rising order.
  const float edgeBand = 1.0f - std::min(0.12f, 0.45f / size);
  // Ring 0 stands for the single centre vertex, so the loop below starts at ring 1.
  std::vector<Ring> rings = {
      {0.0f, kGrass, false}, {0.35f, kGrass, true}, {0.7f, kGrass, true}, {edgeBand, kGrass, true}};
  if (colored) rings.push_back({edgeBand, kGrassRim, false});
  rings.push_back({1.0f, colored ? kGrassRim : kWhite, true});

  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  const auto count = static_cast<std::uint32_t>(outline.size());
  // Maps -size..size to 0..1 on both axes, so size must be the one the outline was built with.
  const auto uvOf = [size](const glm::vec2& p) { return glm::vec2(0.5f) + p / (2.0f * size); };
  const std::uint32_t centre =
      builder.AddVertex(glm::vec3(0.0f), up, uvOf({0, 0}), colored ? kGrass : kWhite);
  std::uint32_t previous = centre;
  for (std::size_t r = 1; r < rings.size(); ++r) {
    const std::uint32_t first = builder.VertexCount();
    for (std::uint32_t i = 0; i < count; ++i) {
      const glm::vec2 p = outline[i] * rings[r].scale;
      builder.AddVertex({p.x, 0.0f, p.y}, up, uvOf(p), colored ? rings[r].color : kWhite);
    }
    // The repeated ring adds no triangles, since they would have no area. It only becomes the ring
    // that the next one joins, with its own colour on the same points.
    if (rings[r].joinsPrevious) {
      for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t next = (i + 1) % count;
        // Only the first ring meets the centre, as a fan of single triangles; later rings meet a
        // full ring and need two triangles per segment.
        if (previous == centre) {
          builder.AddTriangle(centre, first + i, first + next);
        } else {
          builder.AddTriangle(previous + i, first + i, first + next);
          builder.AddTriangle(previous + i, first + next, previous + next);
        }
      }
    }
    previous = first;
  }
}

// One horizontal band of wall between two outlines, with per-segment vertices so corners stay
// sharp while gently curved walls share their normals.
void AddWall(MeshBuilder& builder, const std::vector<glm::vec2>& upper, float upperY,
             const std::vector<glm::vec2>& lower, float lowerY, const glm::vec4& upperColor,
             const glm::vec4& lowerColor) {
  // Both outlines must have this many points, paired by index, and neighbouring points must differ
  // or the edge has no direction.
  const std::size_t count = upper.size();
  const auto outward = [&](std::size_t i) {
    const glm::vec2 edge = upper[(i + 1) % count] - upper[i];
    // A quarter turn of the edge. At yaw 0 the outline heads towards +X, edge (1, 0), which gives
    // +Z, away from the centre.
    return glm::normalize(glm::vec3(-edge.y, 0.0f, edge.x));
  };
  // Neighbouring segments share a normal only when they turn by less than 30 degrees: a 72-sided
  // disc turns 5 and looks round, while a square's 90 and a hexagon's 60 stay sharp.
  const float smoothCosine = std::cos(glm::radians(30.0f));
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t next = (i + 1) % count;
    const glm::vec3 here = outward(i);
    const glm::vec3 before = outward((i + count - 1) % count);
    const glm::vec3 after = outward(next);
    const glm::vec3 startNormal = glm::dot(here, before) > smoothCosine ? here + before : here;
    const glm::vec3 endNormal = glm::dot(here, after) > smoothCosine ? here + after : here;
    // Slope the normals with the wall so tapered bands shade like slopes.
    const float drop = upperY - lowerY;
    const auto sloped = [&](const glm::vec3& n, std::size_t k) {
      // How far the wall moves towards the centre on its way down. On a disc of size 10 the earth
      // band goes in by 0.3 over a drop of 0.6, so its normals tilt about 27 degrees downwards; a
      // vertical wall gives 0 and level normals.
      const float inward = glm::length(upper[k]) - glm::length(lower[k]);
      return glm::normalize(glm::normalize(n) * drop + glm::vec3(0.0f, -inward, 0.0f));
    };
    const float u0 = static_cast<float>(i) / static_cast<float>(count);
    const float u1 = static_cast<float>(i + 1) / static_cast<float>(count);
    const std::uint32_t a = builder.AddVertex({upper[i].x, upperY, upper[i].y},
                                              sloped(startNormal, i), {u0, 0.0f}, upperColor);
    const std::uint32_t b = builder.AddVertex({upper[next].x, upperY, upper[next].y},
                                              sloped(endNormal, next), {u1, 0.0f}, upperColor);
    const std::uint32_t c = builder.AddVertex({lower[i].x, lowerY, lower[i].y},
                                              sloped(startNormal, i), {u0, 1.0f}, lowerColor);
    const std::uint32_t d = builder.AddVertex({lower[next].x, lowerY, lower[next].y},
                                              sloped(endNormal, next), {u1, 1.0f}, lowerColor);
    builder.AddTriangle(a, c, b);
    builder.AddTriangle(b, c, d);
  }
}

// The rock below the earth: rings that shrink and wander as they go down to a blunt tip, shaded
// flat so the facets read as stone.
engine::MeshData Underside(const std::vector<glm::vec2>& outline, float topY, float size) {
  MeshBuilder builder("underside");
  const std::size_t count = outline.size();
  const int rings = 5;
  // Size 5 gives a depth of 2.75; sizes below about 2.2 get 1.2 and those above about 10.9 get 6.
  const float depth = std::clamp(size * 0.55f, 1.2f, 6.0f);
  std::vector<std::vector<glm::vec2>> levels;
  std::vector<float> heights;
  for (int r = 0; r <= rings; ++r) {
    const float t = static_cast<float>(r) / static_cast<float>(rings);
    // Falls from 1 at the top ring to 0.15 at the last, which leaves the blunt end that the tip
    // closes.
    const float scale = 1.0f - std::pow(t, 1.2f) * 0.85f;
    std::vector<glm::vec2> level;
    for (std::size_t i = 0; i < count; ++i) {
      // Ring 0 gets no jitter, so its points equal the foot of the earth band exactly;
      // PlatformSolid relies on that to merge the two. Halving i moves points in pairs: 0 and 1
      // together, then 2 and 3.
      const float jitter =
          r == 0 ? 0.0f : 0.12f * (HashToUnit(r, static_cast<int>(i / 2), 5u) - 0.5f);
      level.push_back(outline[i] * (scale + jitter * (1.0f - 0.5f * t)));
    }
    levels.push_back(level);
    heights.push_back(topY - depth * t);
  }
  for (int r = 0; r < rings; ++r) {
    const float t = static_cast<float>(r) / static_cast<float>(rings);
    // Only band 0 starts in dark earth. After that each band's upper colour equals the lower
    // colour of the band above: band 1 runs from dark rock to rock, band 2 from rock to dark rock.
    const glm::vec4 upper = t < 0.2f ? kEarthDark : (r % 2 == 0 ? kRock : kRockDark);
    const glm::vec4 lower = r + 1 < rings ? (r % 2 == 0 ? kRockDark : kRock) : kRockDark;
    AddWall(builder, levels[static_cast<std::size_t>(r)], heights[static_cast<std::size_t>(r)],
            levels[static_cast<std::size_t>(r) + 1], heights[static_cast<std::size_t>(r) + 1],
            upper, lower);
  }
  // The tip sits a further 12% of the depth below the last ring, so the closing fan is a shallow
  // cone rather than a flat lid.
  const std::uint32_t tip = builder.AddVertex({0.0f, heights.back() - depth * 0.12f, 0.0f},
                                              {0, -1, 0}, {0.5f, 1.0f}, kRockDark);
  const std::uint32_t first = builder.VertexCount();
  for (const glm::vec2& p : levels.back()) {
    builder.AddVertex({p.x, heights.back(), p.y}, {0, -1, 0}, {0.5f, 1.0f}, kRockDark);
  }
  for (std::size_t i = 0; i < count; ++i) {
    builder.AddTriangle(first + static_cast<std::uint32_t>(i), tip,
                        first + static_cast<std::uint32_t>((i + 1) % count));
  }
  return FlatShaded(builder.Build());
}

std::vector<glm::vec2> Scaled(const std::vector<glm::vec2>& outline, float scale) {
  std::vector<glm::vec2> scaled;
  for (const glm::vec2& p : outline) scaled.push_back(p * scale);
  return scaled;
}

}  // namespace

std::vector<glm::vec2> PlatformOutline(PlatformShape shape, float size) {
  size = SafeSize(size);
  // The step grows with the size, so a shape keeps about the same number of points at any scale.
  const float step = size * 0.15f;
  switch (shape) {
    case PlatformShape::kDisc:
      return RegularPolygon(72, size, 0.0f);
    case PlatformShape::kSquare:
      // Corners in counter-clockwise order seen from above (+Z to +X is a turn to the right
      // of the viewer looking down, which is counter-clockwise about +Y).
      return Subdivided({{-size, size}, {size, size}, {size, -size}, {-size, -size}}, step);
    case PlatformShape::kHexagon:
      // Starting at 30 degrees puts corners on the X axis and the middle of a flat side towards
      // +Z.
      return Subdivided(RegularPolygon(6, size, glm::radians(30.0f)), step);
    case PlatformShape::kCross: {
      const float a = size * kCrossArmHalfWidth;
      const float l = size;
      return Subdivided({{-a, l},
                         {a, l},
                         {a, a},
                         {l, a},
                         {l, -a},
                         {a, -a},
                         {a, -l},
                         {-a, -l},
                         {-a, -a},
                         {-l, -a},
                         {-l, a},
                         {-a, a}},
                        step);
    }
    case PlatformShape::kNotchedIsland:
      return NotchedIsland(size);
  }
  // A value outside the enumerators gets the disc.
  return RegularPolygon(72, size, 0.0f);
}

engine::MeshData PlatformWalkableTriangles(PlatformShape shape, float size) {
  MeshBuilder builder("platform_walkable");
  // AddTop divides by the size, so it needs the cleaned value that the outline also used; a raw 0
  // would not do.
  AddTop(builder, PlatformOutline(shape, size), SafeSize(size), false);
  return builder.Build();
}

// Walks the drawn vertices once, giving each new position the next index and noting in `corner`
// where each drawn vertex went, then rewrites the triangles through that table. Matching is exact,
// with no tolerance, so it depends on touching parts computing identical coordinates.
engine::MeshData PlatformSolid(PlatformShape shape, float size) {
  const engine::MeshData drawn = Platform(shape, size);
  engine::MeshData solid;
  solid.name = "platform_solid";
  // Points that compare equal are one corner (0 and -0 included).
  const auto before = [](const glm::vec3& a, const glm::vec3& b) {
    return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
  };
  std::map<glm::vec3, std::uint32_t, decltype(before)> seen(before);
  std::vector<std::uint32_t> corner(drawn.positions.size());
  for (std::size_t i = 0; i < drawn.positions.size(); ++i) {
    const glm::vec3 p = drawn.positions[i];
    // The index offered is the one push_back will use just below; if the point is already known,
    // the entry keeps its earlier index.
    const auto [at, isNew] = seen.try_emplace(p, static_cast<std::uint32_t>(solid.positions.size()));
    corner[i] = at->second;
    if (isNew) {
      solid.positions.push_back(p);
      solid.normals.emplace_back(0.0f);
    }
    solid.normals[corner[i]] += drawn.normals[i];
  }
  // A corner's normal leans between the faces that meet there.
  for (glm::vec3& n : solid.normals) {
    const float length = glm::length(n);
    // Normals that cancel out have no direction to normalize, so such a corner points up.
    n = length > 1e-6f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
  }
  solid.indices.reserve(drawn.indices.size());
  for (const std::uint32_t i : drawn.indices) solid.indices.push_back(corner[i]);
  return solid;
}

// Cleans the size once for all the parts. With the lip 0.15 deep and the earth 0.6, the bands meet
// at y = -0.15 and the rock begins at y = -0.75.
engine::MeshData Platform(PlatformShape shape, float size) {
  size = SafeSize(size);
  const std::vector<glm::vec2> outline = PlatformOutline(shape, size);
  MeshBuilder builder("platform");
  AddTop(builder, outline, size, true);
  const float earthTop = -kPlatformLipDepth;
  const float earthBottom = -kPlatformLipDepth - kPlatformEarthDepth;
  AddWall(builder, outline, 0.0f, outline, earthTop, kLip, kLip);
  const std::vector<glm::vec2> earthFoot = Scaled(outline, 0.97f);
  AddWall(builder, outline, earthTop, earthFoot, earthBottom, kEarth, kEarthDark);
  builder.Append(Underside(earthFoot, earthBottom, size));
  return builder.Build();
}

}  // namespace content::procedural
