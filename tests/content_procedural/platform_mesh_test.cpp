/*
 * Tests the platform generators by holding their results against each other and against geometry
 * worked out here. The outline serves as the reference for the walkable top, whose area is
 * compared with the shoelace sum and whose coverage is sampled point by point, while the drawn
 * island is the reference for the solid. The parameterised tests run once for each ShapeCase
 * listed further down. Outline points are two-dimensional and keep the world's z in y, so helpers
 * that mix them with mesh positions pair p.y with z.
 */
#include "content/procedural/platform_mesh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <limits>
#include <ostream>
#include <string>

#include "content_procedural/mesh_checks.h"
#include "support/table_cases.h"

namespace content::procedural {
namespace {

using ::testing::IsEmpty;
using testsupport::PrintTo;  // table cases print as their names
using testing::MeshProblems;
using testing::SameMesh;
using testing::SurfaceArea;

// One platform to build and the range, ends included, in which the area of its top must fall.
struct ShapeCase {
  std::string name;
  PlatformShape shape;
  float size;
  double minArea;  // what the walkable top must cover
  double maxArea;
};

double Shoelace(const std::vector<glm::vec2>& outline) {
  double twice = 0.0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const glm::vec2& a = outline[i];
    const glm::vec2& b = outline[(i + 1) % outline.size()];
    // Each term is twice the signed area of the triangle from the origin to this edge, and the
    // parts outside the outline cancel. A square with corners (0,0), (2,0), (2,2), (0,2) gives 0 +
    // 4 + 4 + 0 = 8, so an area of 4. The absolute value at the end makes the winding irrelevant.
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return std::abs(twice) * 0.5;
}

bool InsidePolygon(const std::vector<glm::vec2>& outline, glm::vec2 p) {
  bool inside = false;
  // j trails i by one and starts at the last point, which closes the outline. With no points at
  // all the loop never runs, so the wrapped value of j does no harm.
  for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const glm::vec2 a = outline[i];
    const glm::vec2 b = outline[j];
    // Casts a ray towards +x and flips the answer at each edge it crosses, so an odd number of
    // crossings means inside. Comparing both ends with the same strict > counts a corner at the
    // ray's height for just one side, and also ensures that b.y - a.y isn't zero in the division.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

float DistanceToOutline(const std::vector<glm::vec2>& outline, glm::vec2 p) {
  float best = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const glm::vec2 a = outline[i];
    const glm::vec2 b = outline[(i + 1) % outline.size()];
    // Projects p onto the edge and clamps to its ends. From (0,0) to (4,0) with p at (6,1), t is
    // 24 / 16 = 1.5, cut to 1, so the distance is measured to (4,0). Neighbouring outline points
    // must differ, or this divides zero by zero.
    const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
    best = std::min(best, glm::distance(p, a + (b - a) * t));
  }
  return best;
}

// Triangles of the top face that contain the point (x, z).
int CoveringTriangles(const engine::MeshData& top, glm::vec2 p) {
  int covering = 0;
  for (std::size_t i = 0; i + 2 < top.indices.size(); i += 3) {
    const glm::vec3 a = top.positions[top.indices[i]];
    const glm::vec3 b = top.positions[top.indices[i + 1]];
    const glm::vec3 c = top.positions[top.indices[i + 2]];
    const auto side = [&](glm::vec3 u, glm::vec3 v) {
      // The sign tells on which side of the edge from u to v the point lies, and zero puts it on
      // the line.
      return (v.x - u.x) * (p.y - u.z) - (v.z - u.z) * (p.x - u.x);
    };
    const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
    // Either sign will do as long as all three agree, so the count doesn't depend on the winding.
    // Zeros pass, so a point on a triangle's border counts as covered.
    if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) ++covering;
  }
  return covering;
}

class PlatformShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PlatformShapes, WalkableTopIsFlatAtGroundLevelAndInsideTheBounds) {
  const ShapeCase& shape = GetParam();
  const engine::MeshData top = PlatformWalkableTriangles(shape.shape, shape.size);
  EXPECT_THAT(MeshProblems(top), IsEmpty());
  for (std::size_t i = 0; i < top.positions.size(); ++i) {
    // Height and normal are compared exactly, while x and z get a little slack for rounding.
    EXPECT_EQ(top.positions[i].y, 0.0f);
    EXPECT_LE(std::abs(top.positions[i].x), shape.size + 1e-4f);
    EXPECT_LE(std::abs(top.positions[i].z), shape.size + 1e-4f);
    EXPECT_EQ(top.normals[i], glm::vec3(0.0f, 1.0f, 0.0f));
  }
}

TEST_P(PlatformShapes, WalkableTopCoversTheExpectedArea) {
  const ShapeCase& shape = GetParam();
  const engine::MeshData top = PlatformWalkableTriangles(shape.shape, shape.size);
  const double area = SurfaceArea(top);
  EXPECT_GE(area, shape.minArea);
  EXPECT_LE(area, shape.maxArea);
  // The allowed error is relative: an area of 144 may be off by 0.0144.
  EXPECT_NEAR(area, Shoelace(PlatformOutline(shape.shape, shape.size)), area * 1e-4);
}

TEST_P(PlatformShapes, WalkableTopCoversItsOutlineOnceWithoutGapsOrOverlaps) {
  const ShapeCase& shape = GetParam();
  const std::vector<glm::vec2> outline = PlatformOutline(shape.shape, shape.size);
  const engine::MeshData top = PlatformWalkableTriangles(shape.shape, shape.size);
  const int steps = 41;
  for (int ix = 0; ix < steps; ++ix) {
    for (int iz = 0; iz < steps; ++iz) {
      // A grid of 41 by 41 points over a square 5% larger than the bounds, so that points outside
      // are judged too. The uneven offsets 0.37 and 0.61 keep samples off the axes and diagonals,
      // where seams are likely: x would be zero only at ix = 20.13.
      const glm::vec2 p = glm::vec2(-1.0f + 2.0f * (static_cast<float>(ix) + 0.37f) / steps,
                                    -1.0f + 2.0f * (static_cast<float>(iz) + 0.61f) / steps) *
                          (shape.size * 1.05f);
      // Points on an edge or a seam belong to two triangles; judge only clear-cut points.
      if (DistanceToOutline(outline, p) < shape.size * 1e-3f) continue;
      const int covering = CoveringTriangles(top, p);
      if (InsidePolygon(outline, p)) {
        EXPECT_EQ(covering, 1) << "gap or overlap at " << p.x << ", " << p.y;
      } else {
        EXPECT_EQ(covering, 0) << "outside point covered at " << p.x << ", " << p.y;
      }
    }
  }
}

TEST_P(PlatformShapes, WholeIslandIsWellFormedWithRockBelowTheTop) {
  const ShapeCase& shape = GetParam();
  const engine::MeshData island = Platform(shape.shape, shape.size);
  EXPECT_THAT(MeshProblems(island), IsEmpty());
  // MeshProblems accepts a mesh without colours, so their presence is checked here.
  ASSERT_EQ(island.colors.size(), island.positions.size());
  float highest = -1e9f;
  float lowest = 1e9f;
  for (const glm::vec3& p : island.positions) {
    highest = std::max(highest, p.y);
    lowest = std::min(lowest, p.y);
  }
  EXPECT_EQ(highest, 0.0f) << "nothing may stick out above the walkable top";
  EXPECT_LT(lowest, -(kPlatformLipDepth + kPlatformEarthDepth) - 0.5f);
  // The underside narrows: near the bottom it is much narrower than the top.
  for (const glm::vec3& p : island.positions) {
    // Picks the lowest 15% of the height. With the lowest point at -4, that means the corners
    // below -3.4.
    if (p.y < lowest + (0.0f - lowest) * 0.15f) {
      EXPECT_LT(glm::length(glm::vec2(p.x, p.z)), shape.size * 0.5f);
    }
  }
}

TEST_P(PlatformShapes, SolidHasTheDrawnTrianglesOverEachCornerOnce) {
  const ShapeCase& shape = GetParam();
  const engine::MeshData drawn = Platform(shape.shape, shape.size);
  const engine::MeshData solid = PlatformSolid(shape.shape, shape.size);
  EXPECT_THAT(MeshProblems(solid), IsEmpty());
  for (std::size_t i = 0; i < solid.positions.size(); ++i)
    for (std::size_t j = i + 1; j < solid.positions.size(); ++j)
      ASSERT_NE(solid.positions[i], solid.positions[j]) << "corners " << i << " and " << j;
  // Every drawn corner is there, and each triangle spans the same three points.
  EXPECT_LT(solid.positions.size(), drawn.positions.size());
  // Must hold before the loop, which uses one index for both lists. Triangles are matched corner
  // by corner in the same order, so the winding has to agree as well.
  ASSERT_EQ(solid.indices.size(), drawn.indices.size());
  for (std::size_t i = 0; i < drawn.indices.size(); ++i)
    ASSERT_EQ(solid.positions[solid.indices[i]], drawn.positions[drawn.indices[i]]) << "index " << i;
  // Corners come in the order the drawn mesh first has them.
  std::vector<glm::vec3> firstSeen;
  for (const glm::vec3& p : drawn.positions)
    if (std::find(firstSeen.begin(), firstSeen.end(), p) == firstSeen.end()) firstSeen.push_back(p);
  // Comparing whole lists also rules out corners that no drawn triangle has.
  EXPECT_EQ(solid.positions, firstSeen);
}

TEST_P(PlatformShapes, GrassOnTopAndEarthOrRockOnTheSides) {
  const ShapeCase& shape = GetParam();
  const engine::MeshData island = Platform(shape.shape, shape.size);
  for (std::size_t i = 0; i < island.positions.size(); ++i) {
    const glm::vec4& c = island.colors[i];
    const bool green = c.g > c.r && c.g > c.b;
    // The normal is tested as well as the height, because corners on the rim can also belong to
    // the side faces, which needn't be green.
    if (island.positions[i].y == 0.0f && island.normals[i].y > 0.99f) {
      EXPECT_TRUE(green) << "top vertex " << i;
    }
    // The lip between the top and this depth is left unjudged, and the small margin keeps corners
    // right at its lower edge out of the test.
    if (island.positions[i].y < -kPlatformLipDepth - 1e-4f) {
      EXPECT_FALSE(green) << "side vertex " << i;
    }
  }
}

TEST_P(PlatformShapes, AreDeterministic) {
  const ShapeCase& shape = GetParam();
  // Builds everything twice and compares exactly, so randomness or state carried over from one
  // call to the next would show.
  EXPECT_TRUE(SameMesh(Platform(shape.shape, shape.size), Platform(shape.shape, shape.size)));
  EXPECT_TRUE(SameMesh(PlatformWalkableTriangles(shape.shape, shape.size),
                       PlatformWalkableTriangles(shape.shape, shape.size)));
}

// The area of a disc of radius 8, the size every platform shape below is built at.
constexpr double kRadius8Area = glm::pi<double>() * 64.0;

ShapeCase Cross(float size) {
  const double a = size * kCrossArmHalfWidth;
  // Two bars of 2a by 2 * size make 8 * a * size, and the 2a by 2a square where they cross is
  // counted twice, so 4 * a * a comes off once. With a = 3 and size 9 that would be 216 - 36 =
  // 180.
  const double exact = 8.0 * a * size - 4.0 * a * a;
  return {"cross", PlatformShape::kCross, size, exact * 0.9999, exact * 1.0001};
}

// Size is half a side for the square, so 6 gives 12 * 12 = 144, and the distance to a corner for
// the hexagon, whose area is 1.5 * sqrt(3) * size^2. The factors 0.9999 and 1.0001 only allow for
// rounding. The disc's upper limit is the full circle, since a polygon with its corners on the
// circle stays within it.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PlatformShapes,
    ::testing::Values(
        // A 72-sided disc keeps over 99% of the circle.
        ShapeCase{"disc", PlatformShape::kDisc, 8.0f, kRadius8Area * 0.99, kRadius8Area},
        ShapeCase{"square", PlatformShape::kSquare, 6.0f, 144.0 * 0.9999, 144.0 * 1.0001},
        ShapeCase{"hexagon", PlatformShape::kHexagon, 10.0f, 1.5 * std::sqrt(3.0) * 100.0 * 0.9999,
                  1.5 * std::sqrt(3.0) * 100.0 * 1.0001},
        Cross(9.0f),
        // The bays take a bite out of the round island, but most of it is left.
        ShapeCase{"island", PlatformShape::kNotchedIsland, 8.0f, kRadius8Area * 0.7,
                  kRadius8Area * 0.95}),
    testsupport::CaseName());

TEST(PlatformSize, NonsenseSizesFallBackToTheSmallestIsland) {
  const engine::MeshData smallest =
      PlatformWalkableTriangles(PlatformShape::kDisc, kMinPlatformSize);
  // NaN fails every ordered comparison and so can slip through a plain minimum check, which is why
  // it has its own case. Infinity is expected to give the smallest island too, not a largest one.
  for (const float bad : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()}) {
    const engine::MeshData top = PlatformWalkableTriangles(PlatformShape::kDisc, bad);
    EXPECT_TRUE(SameMesh(top, smallest)) << bad;
    EXPECT_THAT(MeshProblems(Platform(PlatformShape::kDisc, bad)), IsEmpty()) << bad;
  }
}

TEST(PlatformOutline, RunsCounterClockwiseSeenFromAbove) {
  // Counter-clockwise about +Y: the signed area with (x, z) taken as (x, y) is negative.
  for (const PlatformShape shape :
       {PlatformShape::kDisc, PlatformShape::kSquare, PlatformShape::kHexagon,
        PlatformShape::kCross, PlatformShape::kNotchedIsland}) {
    const std::vector<glm::vec2> outline = PlatformOutline(shape, 5.0f);
    double twice = 0.0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const glm::vec2& a = outline[i];
      const glm::vec2& b = outline[(i + 1) % outline.size()];
      // The same sum as in Shoelace, but with its sign kept. Going (1,1), (1,-1), (-1,-1), (-1,1)
      // each edge gives -2, so the total is -8 and the order is accepted.
      twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    EXPECT_LT(twice, 0.0) << static_cast<int>(shape);
  }
}

}  // namespace
}  // namespace content::procedural
