/*
 * Builds each primitive through one table of cases and measures the resulting mesh from outside:
 * its area against a closed formula, its reach along each axis, and its equality with a second
 * build. The table-driven tests share no mesh, since each calls the case's factory again. Separate
 * tests then cover what a table of solids can't show: bent and degenerate tube paths, the
 * transforms and tints applied while meshes are appended, and the split into flat-shaded
 * triangles.
 */
#include "content/procedural/primitives.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <ostream>
#include <string>

#include "content/procedural/mesh_builder.h"
#include "content_procedural/mesh_checks.h"
#include "support/table_cases.h"

namespace content::procedural {
namespace {

using ::testing::IsEmpty;
using testsupport::PrintTo;  // table cases print as their names
using testing::MeshProblems;
using testing::SameMesh;
using testing::SurfaceArea;

constexpr double kPi = glm::pi<double>();

// Holds a factory instead of a finished mesh, so each test builds its own and the determinism
// check can build twice. The area is that of the ideal smooth shape, not of its triangles.
struct PrimitiveCase {
  std::string name;
  std::function<engine::MeshData()> make;
  double expectedArea;
  glm::vec3 halfExtent;  // every vertex lies within +-halfExtent
};

class PrimitiveShapes : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveShapes, AreWellFormed) {
  EXPECT_THAT(MeshProblems(GetParam().make()), IsEmpty());
}

TEST_P(PrimitiveShapes, MatchTheirAnalyticSurfaceArea) {
  // Tessellation loses a little area on curved surfaces, never a lot.
  const double area = SurfaceArea(GetParam().make());
  // The tolerance is relative, so small and large shapes are held to the same 3%: the box of area
  // 22 may be off by 0.66, the sphere of area pi by about 0.094.
  EXPECT_NEAR(area, GetParam().expectedArea, GetParam().expectedArea * 0.03);
}

TEST_P(PrimitiveShapes, StayInsideTheirExtents) {
  const engine::MeshData mesh = GetParam().make();
  // The slack absorbs float rounding. It matters most for the quad, whose half extent in y is 0
  // and would otherwise allow no error at all.
  const glm::vec3 limit = GetParam().halfExtent + glm::vec3(1e-4f);
  glm::vec3 reached(0.0f);
  for (const glm::vec3& p : mesh.positions) {
    EXPECT_LE(std::abs(p.x), limit.x);
    EXPECT_LE(std::abs(p.y), limit.y);
    EXPECT_LE(std::abs(p.z), limit.z);
    // Taken per component, so each axis may be reached by a different vertex.
    reached = glm::max(reached, glm::abs(p));
  }
  // And they actually fill them (a shape collapsed to a point would pass the check above).
  EXPECT_GE(reached.x, GetParam().halfExtent.x * 0.95f);
  EXPECT_GE(reached.y, GetParam().halfExtent.y * 0.95f);
  EXPECT_GE(reached.z, GetParam().halfExtent.z * 0.95f);
}

TEST_P(PrimitiveShapes, AreDeterministic) {
  EXPECT_TRUE(SameMesh(GetParam().make(), GetParam().make()));
}

// Side area pi * (r1 + r2) * slant plus both end discs. With r2 = 0 it is a closed cone: r1 = 1, h
// = 1 gives pi * sqrt(2) + pi, about 7.58. With equal radii the slant is just h, which gives a
// closed cylinder.
double FrustumArea(double r1, double r2, double h) {
  const double slant = std::sqrt(h * h + (r1 - r2) * (r1 - r2));
  return kPi * (r1 + r2) * slant + kPi * (r1 * r1 + r2 * r2);
}

// Areas count closed surfaces: the hemisphere's 3 pi is a dome of 2 pi plus a base disc of pi. The
// capsule's 3.0 is its full height, so the two round ends take 1.0 of it and the straight part is
// 2.0 long. The quad counts one side only, 2 * 3 = 6.
INSTANTIATE_TEST_SUITE_P(
    Solids, PrimitiveShapes,
    ::testing::Values(
        PrimitiveCase{"quad", [] { return Quad(2.0f, 3.0f); }, 6.0, {1.0f, 0.0f, 1.5f}},
        PrimitiveCase{"box",
                      [] {
                        return Box({1.0f, 2.0f, 3.0f});
                      },
                      22.0,
                      {0.5f, 1.0f, 1.5f}},
        PrimitiveCase{"sphere", [] { return Sphere(0.5f, 32, 24); }, kPi, {0.5f, 0.5f, 0.5f}},
        PrimitiveCase{
            "hemisphere", [] { return Hemisphere(1.0f, 48, 16); }, 3.0 * kPi, {1.0f, 1.0f, 1.0f}},
        PrimitiveCase{"cylinder",
                      [] { return Cylinder(0.5f, 2.0f, 48); },
                      FrustumArea(0.5, 0.5, 2.0),
                      {0.5f, 1.0f, 0.5f}},
        PrimitiveCase{"cone",
                      [] { return Frustum(1.0f, 0.0f, 1.0f, 48); },
                      FrustumArea(1.0, 0.0, 1.0),
                      {1.0f, 0.5f, 1.0f}},
        PrimitiveCase{"frustum",
                      [] { return Frustum(1.0f, 0.5f, 1.0f, 48); },
                      FrustumArea(1.0, 0.5, 1.0),
                      {1.0f, 0.5f, 1.0f}},
        PrimitiveCase{"capsule",
                      [] { return Capsule(0.5f, 3.0f, 32, 12); },
                      kPi + 2.0 * kPi * 0.5 * 2.0,
                      {0.5f, 1.5f, 0.5f}},
        PrimitiveCase{"torus",
                      [] { return Torus(1.0f, 0.25f, 48, 24); },
                      4.0 * kPi* kPi * 1.0 * 0.25,
                      {1.25f, 0.25f, 1.25f}},
        PrimitiveCase{"tube",
                      [] {
                        // One radius serves all three points. The straight path from y = -1 to 1
                        // must then match the cylinder case, end caps included.
                        return Tube({{0, -1, 0}, {0, 0, 0}, {0, 1, 0}}, {0.5f}, 48);
                      },
                      FrustumArea(0.5, 0.5, 2.0),
                      {0.5f, 1.0f, 0.5f}}),
    testsupport::CaseName());

// The path turns through 3 radians while it climbs, and the radius tapers from 0.2 to 0.06, one
// radius per point.
TEST(Tube, FollowsABentPathWithoutTwistingInsideOut) {
  std::vector<glm::vec3> path;
  std::vector<float> radii;
  for (int i = 0; i <= 12; ++i) {
    const float t = static_cast<float>(i) / 12.0f;
    path.emplace_back(std::sin(t * 3.0f), t * 2.0f, std::cos(t * 3.0f) - 1.0f);
    radii.push_back(0.2f * (1.0f - 0.7f * t));
  }
  EXPECT_THAT(MeshProblems(Tube(path, radii)), IsEmpty());
}

// A path of fewer than two points has no direction to sweep along, so the result is an empty mesh.
TEST(Tube, NeedsTwoPoints) {
  EXPECT_TRUE(Tube({{0, 0, 0}}, {0.1f}).positions.empty());
  EXPECT_TRUE(Tube({}, {}).indices.empty());
}

TEST(MeshBuilder, MirroredPartsStillFaceOutwards) {
  MeshBuilder builder("mirrored");
  // A negative scale on one axis reverses the winding of each triangle. Append has to make up for
  // that, or the faces would point into the sphere.
  builder.Append(Sphere(1.0f), glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)));
  EXPECT_THAT(MeshProblems(builder.Build()), IsEmpty());
}

TEST(MeshBuilder, SquashedPartsKeepNormalsPerpendicularToTheSurface) {
  // On an ellipsoid with radii a, b, c the outward normal is along (x/a^2, y/b^2, z/c^2).
  const glm::vec3 radii(2.0f, 0.5f, 1.0f);
  MeshBuilder builder("ellipsoid");
  builder.Append(Sphere(1.0f), glm::scale(glm::mat4(1.0f), radii));
  const engine::MeshData mesh = builder.Build();
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    // A point of the unit sphere with normal n lands at n * radii, so this division leaves n /
    // radii. For n = (0.707, 0.707, 0) that points along (0.354, 1.414, 0), while scaling the
    // normal like a position would give (1.414, 0.354, 0).
    const glm::vec3 expected = glm::normalize(mesh.positions[i] / (radii * radii));
    EXPECT_GT(glm::dot(mesh.normals[i], expected), 0.9999f) << "vertex " << i;
  }
}

// Two parts go into the first builder to show that a later Append leaves earlier parts' colours
// alone. Appending the tinted result again multiplies once more, to (0.25, 0.0625, 1, 1). These
// values are exact in floats, so plain equality works.
TEST(MeshBuilder, TintMultipliesPartColours) {
  MeshBuilder builder("tinted");
  const glm::vec4 tint(0.5f, 0.25f, 1.0f, 1.0f);
  builder.Append(Box(glm::vec3(1.0f)), glm::mat4(1.0f), tint);
  builder.Append(Box(glm::vec3(1.0f)), glm::mat4(1.0f), tint);
  const engine::MeshData once = builder.Build();
  MeshBuilder twice("twice");
  twice.Append(once, glm::mat4(1.0f), tint);
  for (const glm::vec4& color : once.colors) EXPECT_EQ(color, tint);
  for (const glm::vec4& color : twice.Build().colors) EXPECT_EQ(color, tint * tint);
}

TEST(FlatShaded, GivesEveryTriangleItsFaceNormal) {
  const engine::MeshData smooth = Sphere(1.0f, 12, 8);
  const engine::MeshData flat = FlatShaded(smooth);
  ASSERT_EQ(flat.TriangleCount(), smooth.TriangleCount());
  EXPECT_THAT(MeshProblems(flat), IsEmpty());
  for (std::size_t i = 0; i < flat.indices.size(); i += 3) {
    const glm::vec3& a = flat.positions[flat.indices[i]];
    // The face normal follows from the winding order of the corners, so this also ties the stored
    // normals to the index order.
    const glm::vec3 face = glm::normalize(glm::cross(flat.positions[flat.indices[i + 1]] - a,
                                                     flat.positions[flat.indices[i + 2]] - a));
    for (int k = 0; k < 3; ++k) {
      // Normals are read through the indices. A vertex shared by two faces at an angle could not
      // match both, so such faces need vertices of their own.
      EXPECT_GT(glm::dot(flat.normals[flat.indices[i + static_cast<std::size_t>(k)]], face),
                0.9999f);
    }
  }
}

}  // namespace
}  // namespace content::procedural
