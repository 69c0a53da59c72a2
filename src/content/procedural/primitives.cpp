/*
 * Builds basic solids as indexed meshes. Most hand MeshBuilder's AddGrid a function from (u, v) to
 * a surface point, with u going round and v going along, and the direction of v is chosen so that
 * d/du x d/dv points outwards. Flat ends are separate fans with their own vertices, which keeps
 * the rim a hard edge, and they must use the same segment count as the wall to meet it. Segment
 * and ring counts are raised to the smallest that still enclose a shape before anything divides by
 * them.
 */
#include "content/procedural/primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "content/procedural/mesh_builder.h"

namespace content::procedural {
namespace {

constexpr float kTwoPi = glm::two_pi<float>();
constexpr float kPi = glm::pi<float>();

// Flat disc of a circle with `segments` sides at height y, facing up or down.
void AddCap(MeshBuilder& builder, float radius, float y, int segments, bool facingUp) {
  // A cone's pointed end arrives here with radius 0 and needs no lid.
  if (radius <= 0.0f) return;
  const glm::vec3 normal(0.0f, facingUp ? 1.0f : -1.0f, 0.0f);
  const std::uint32_t centre = builder.AddVertex({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
  const std::uint32_t first = builder.VertexCount();
  // One vertex more than there are sides: the last repeats the first position, so here + 1 below
  // needs no wrap-around.
  for (int i = 0; i <= segments; ++i) {
    const float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    builder.AddVertex({radius * c, y, radius * s}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
  }
  for (int i = 0; i < segments; ++i) {
    const std::uint32_t here = first + static_cast<std::uint32_t>(i);
    if (facingUp) {
      // The angle runs from +X towards +Z, which is clockwise seen from above, so a cap facing up
      // takes the rim points in reverse.
      builder.AddTriangle(centre, here + 1, here);
    } else {
      builder.AddTriangle(centre, here, here + 1);
    }
  }
}

}  // namespace

engine::MeshData Quad(float width, float depth) {
  MeshBuilder builder("quad");
  const float hx = width * 0.5f;
  const float hz = depth * 0.5f;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  const std::uint32_t a = builder.AddVertex({-hx, 0.0f, -hz}, up, {0.0f, 0.0f});
  const std::uint32_t b = builder.AddVertex({hx, 0.0f, -hz}, up, {1.0f, 0.0f});
  const std::uint32_t c = builder.AddVertex({hx, 0.0f, hz}, up, {1.0f, 1.0f});
  const std::uint32_t d = builder.AddVertex({-hx, 0.0f, hz}, up, {0.0f, 1.0f});
  // The order a, d, c, b is counter-clockwise seen from above; a, b, c, d would face down.
  builder.AddQuad(a, d, c, b);
  return builder.Build();
}

engine::MeshData Box(const glm::vec3& size) {
  MeshBuilder builder("box");
  const glm::vec3 half = size * 0.5f;
  struct Face {
    glm::vec3 normal, u, v;
  };
  // u x v == normal, so corners taken -u-v, +u-v, +u+v, -u+v run counter-clockwise.
  const Face faces[] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  // Each face adds its own four corners, 24 in all, because a shared corner could hold only one
  // normal. For size (2, 4, 6) the +X face has centre (1, 0, 0), u (0, 0, -3) and v (0, 2, 0), so
  // its first corner is (1, -2, 3).
  for (const Face& face : faces) {
    const glm::vec3 centre = face.normal * half;
    const glm::vec3 u = face.u * half;
    const glm::vec3 v = face.v * half;
    const std::uint32_t a = builder.AddVertex(centre - u - v, face.normal, {0.0f, 1.0f});
    const std::uint32_t b = builder.AddVertex(centre + u - v, face.normal, {1.0f, 1.0f});
    const std::uint32_t c = builder.AddVertex(centre + u + v, face.normal, {1.0f, 0.0f});
    const std::uint32_t d = builder.AddVertex(centre - u + v, face.normal, {0.0f, 0.0f});
    builder.AddQuad(a, b, c, d);
  }
  return builder.Build();
}

engine::MeshData Sphere(float radius, int segments, int rings) {
  MeshBuilder builder("sphere");
  segments = std::max(segments, 3);
  // With a single ring each vertex would sit on a pole; two put one row on the equator.
  rings = std::max(rings, 2);
  builder.AddGrid(segments, rings, [radius](float u, float v) {
    const float theta = kTwoPi * u;
    // v = 0 is the +Y pole and v = 1 the -Y pole.
    const float phi = kPi * v;
    const glm::vec3 normal(std::sin(phi) * std::cos(theta), std::cos(phi),
                           std::sin(phi) * std::sin(theta));
    return SurfacePoint{normal * radius, normal, {u, v}};
  });
  return builder.Build();
}

engine::MeshData Hemisphere(float radius, int segments, int rings, bool capped) {
  MeshBuilder builder("hemisphere");
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  builder.AddGrid(segments, rings, [radius](float u, float v) {
    const float theta = kTwoPi * u;
    // Half the sphere's sweep, so v = 1 ends on the equator at y = 0, where the cap lies. One ring
    // is therefore enough here.
    const float phi = 0.5f * kPi * v;
    const glm::vec3 normal(std::sin(phi) * std::cos(theta), std::cos(phi),
                           std::sin(phi) * std::sin(theta));
    return SurfacePoint{normal * radius, normal, {u, v}};
  });
  if (capped) AddCap(builder, radius, 0.0f, segments, false);
  return builder.Build();
}

engine::MeshData Cylinder(float radius, float height, int segments, bool capped) {
  engine::MeshData mesh = Frustum(radius, radius, height, segments, capped);
  // Frustum has already named the mesh after itself.
  mesh.name = "cylinder";
  return mesh;
}

engine::MeshData Frustum(float bottomRadius, float topRadius, float height, int segments,
                         bool capped) {
  MeshBuilder builder("frustum");
  segments = std::max(segments, 3);
  const float half = height * 0.5f;
  builder.AddGrid(segments, 1, [=](float u, float v) {
    // v runs from the top rim down, which makes d/du x d/dv point outwards.
    const float theta = kTwoPi * u;
    const float radius = topRadius + (bottomRadius - topRadius) * v;
    const glm::vec3 radial(std::cos(theta), 0.0f, std::sin(theta));
    // Perpendicular to the slanted side. With radii 3 and 0 and height 4, the side runs 3 out and
    // 4 down while the normal goes 4 out and 3 up: 3 * 4 - 4 * 3 = 0. Equal radii give a level
    // normal.
    const glm::vec3 normal = radial * height + glm::vec3(0.0f, bottomRadius - topRadius, 0.0f);
    return SurfacePoint{radial * radius + glm::vec3(0.0f, half - height * v, 0.0f), normal, {u, v}};
  });
  if (capped) {
    AddCap(builder, topRadius, half, segments, true);
    AddCap(builder, bottomRadius, -half, segments, false);
  }
  return builder.Build();
}

engine::MeshData Capsule(float radius, float height, int segments, int ringsPerEnd) {
  MeshBuilder builder("capsule");
  segments = std::max(segments, 3);
  ringsPerEnd = std::max(ringsPerEnd, 1);
  // Half the length of the straight part, which is also how far each cap's centre is moved. Radius
  // 1 and height 3 give 0.5, so the poles lie at +1.5 and -1.5. A height below two radii gives 0,
  // a plain sphere taller than asked for.
  const float straight = std::max(height - 2.0f * radius, 0.0f) * 0.5f;
  // Rows 0..ringsPerEnd sweep the top cap, the next row starts the bottom cap.
  const int rows = 2 * ringsPerEnd + 1;
  builder.AddGrid(segments, rows, [=](float u, float v) {
    // Recovers the row number from v. Rounding matters, since a product slightly under a whole
    // number would be cut to the row before.
    const int row = static_cast<int>(std::lround(v * static_cast<float>(rows)));
    const bool top = row <= ringsPerEnd;
    // The equator is used twice. With 8 rings per end, rows 8 and 9 both get cap row 8 but
    // opposite offsets, and the band between them is the straight side.
    const int capRow = top ? row : row - 1;
    const float phi = kPi * static_cast<float>(capRow) / static_cast<float>(2 * ringsPerEnd);
    const float theta = kTwoPi * u;
    const glm::vec3 normal(std::sin(phi) * std::cos(theta), std::cos(phi),
                           std::sin(phi) * std::sin(theta));
    const glm::vec3 offset(0.0f, top ? straight : -straight, 0.0f);
    return SurfacePoint{normal * radius + offset, normal, {u, v}};
  });
  return builder.Build();
}

engine::MeshData Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
  MeshBuilder builder("torus");
  majorSegments = std::max(majorSegments, 3);
  minorSegments = std::max(minorSegments, 3);
  builder.AddGrid(majorSegments, minorSegments, [=](float u, float v) {
    const float theta = kTwoPi * u;
    const float phi = kTwoPi * v;
    const glm::vec3 radial(std::cos(theta), 0.0f, std::sin(theta));
    // The tube is walked downwards on its outside so that the surface faces out.
    const glm::vec3 normal = radial * std::cos(phi) + glm::vec3(0.0f, -std::sin(phi), 0.0f);
    return SurfacePoint{radial * majorRadius + normal * minorRadius, normal, {u, v}};
  });
  return builder.Build();
}

engine::MeshData Tube(const std::vector<glm::vec3>& path, const std::vector<float>& radii,
                      int segments) {
  MeshBuilder builder("tube");
  if (path.size() < 2) return builder.Build();
  segments = std::max(segments, 3);
  const auto radiusAt = [&](std::size_t i) {
    // An empty list means 0.05 throughout. Radii {0.2, 0.1} on four points read as 0.2, 0.1, 0.1,
    // 0.1.
    if (radii.empty()) return 0.05f;
    return radii[std::min(i, radii.size() - 1)];
  };
  // Frames carried along the path (parallel transport) so the tube does not twist.
  std::vector<glm::vec3> tangents(path.size()), normals(path.size()), binormals(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    // Inner points take the direction between their two neighbours, which splits the bend; the
    // ends have only one neighbour and use themselves for the other. The two points compared must
    // differ, or there is no direction to normalize.
    const glm::vec3 ahead = path[std::min(i + 1, path.size() - 1)];
    const glm::vec3 behind = path[i == 0 ? 0 : i - 1];
    tangents[i] = glm::normalize(ahead - behind);
  }
  // The seed must not be parallel to the first tangent, or the cross product vanishes; a steep
  // start therefore uses X instead of Y.
  const glm::vec3 seed = std::abs(tangents[0].y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  normals[0] = glm::normalize(glm::cross(glm::cross(tangents[0], seed), tangents[0]));
  for (std::size_t i = 1; i < path.size(); ++i) {
    // Removes the part of the previous normal that lies along the new tangent. If almost nothing
    // is left, as when the path turns straight into that normal, the previous one is kept.
    const glm::vec3 projected =
        normals[i - 1] - tangents[i] * glm::dot(normals[i - 1], tangents[i]);
    normals[i] = glm::length(projected) > 1e-6f ? glm::normalize(projected) : normals[i - 1];
  }
  for (std::size_t i = 0; i < path.size(); ++i) {
    // Tangent x normal in this order makes around x along equal the outward normal, so the wall
    // faces out.
    binormals[i] = glm::cross(tangents[i], normals[i]);
  }
  const int rows = static_cast<int>(path.size()) - 1;
  builder.AddGrid(segments, rows, [&](float u, float v) {
    // Each grid row is one path point, and rounding turns v back into its index.
    const auto i = static_cast<std::size_t>(std::lround(v * static_cast<float>(rows)));
    const float theta = kTwoPi * u;
    const glm::vec3 radial = normals[i] * std::cos(theta) + binormals[i] * std::sin(theta);
    return SurfacePoint{path[i] + radial * radiusAt(i), radial, {u, v}};
  });
  // End caps, facing back along the path at the start and forward at the end.
  for (const bool atEnd : {false, true}) {
    const std::size_t i = atEnd ? path.size() - 1 : 0;
    const float radius = radiusAt(i);
    // An end that tapers to radius 0 is already closed by the wall.
    if (radius <= 0.0f) continue;
    const glm::vec3 facing = atEnd ? tangents[i] : -tangents[i];
    // Caps keep their end's v so that colour painted along the tube carries over them.
    const float v = atEnd ? 1.0f : 0.0f;
    const std::uint32_t centre = builder.AddVertex(path[i], facing, {0.5f, v});
    const std::uint32_t first = builder.VertexCount();
    for (int k = 0; k <= segments; ++k) {
      const float theta = kTwoPi * static_cast<float>(k) / static_cast<float>(segments);
      builder.AddVertex(
          path[i] + (normals[i] * std::cos(theta) + binormals[i] * std::sin(theta)) * radius,
          facing, {static_cast<float>(k) / static_cast<float>(segments), v});
    }
    for (int k = 0; k < segments; ++k) {
      const std::uint32_t here = first + static_cast<std::uint32_t>(k);
      if (atEnd) {
        // Normal towards binormal turns counter-clockwise about the tangent, so the rim order
        // faces forward at the end and has to be reversed at the start.
        builder.AddTriangle(centre, here, here + 1);
      } else {
        builder.AddTriangle(centre, here + 1, here);
      }
    }
  }
  return builder.Build();
}

}  // namespace content::procedural
