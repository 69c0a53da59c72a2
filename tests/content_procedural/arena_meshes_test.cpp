/*
 * Builds the arena's meshes and measures their vertices, rather than comparing them with stored
 * models, so a generator may change its tessellation as long as size, position, colour and facing
 * hold. Most tests first pass the mesh through MeshProblems, then take its extent with BoundsOf or
 * walk its vertices one by one. SameMesh serves both ways: equal for repeated or corrected input,
 * different for different cloud seeds. The tests share no state.
 */
#include "content/procedural/arena_meshes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "content/procedural/scenery_meshes.h"
#include "content_procedural/mesh_checks.h"

namespace content::procedural {
namespace {

using ::testing::IsEmpty;
using testing::MeshProblems;
using testing::SameMesh;

// Starts inside out, so the first vertex replaces both corners. A mesh without vertices keeps low
// above high.
struct Bounds {
  glm::vec3 low{1e9f};
  glm::vec3 high{-1e9f};
};

Bounds BoundsOf(const engine::MeshData& mesh) {
  Bounds b;
  for (const glm::vec3& p : mesh.positions) {
    b.low = glm::min(b.low, p);
    b.high = glm::max(b.high, p);
  }
  return b;
}

TEST(BumperRing, IsARoundTubeOfTheAskedSizeLyingOnTheGround) {
  for (const auto& [radius, height] :
       std::vector<std::pair<float, float>>{{0.5f, 0.35f}, {1.0f, 0.2f}, {2.0f, 1.0f}}) {
    const engine::MeshData ring = BumperRing(radius, height);
    EXPECT_THAT(MeshProblems(ring), IsEmpty());
    const Bounds b = BoundsOf(ring);
    EXPECT_NEAR(b.low.y, 0.0f, 1e-4f);
    EXPECT_NEAR(b.high.y, height, 1e-4f);
    float outer = 0.0f;
    float inner = 1e9f;
    for (const glm::vec3& p : ring.positions) {
      // Distance from the vertical axis, which is where a ring's radius is measured.
      const float across = glm::length(glm::vec2(p.x, p.z));
      outer = std::max(outer, across);
      inner = std::min(inner, across);
    }
    EXPECT_NEAR(outer, radius, radius * 0.01f);
    // The height is the tube's full thickness, so the hole begins that far in from the rim: radius
    // 0.5 and height 0.35 leave a hole of radius 0.15.
    EXPECT_NEAR(inner, radius - height, radius * 0.01f);
  }
}

TEST(BumperRing, IsWhiteWithGreyTreadStripesForTheMaterialToTint) {
  const engine::MeshData ring = BumperRing();
  for (const glm::vec4& c : ring.colors) {
    // Equal red and green with nearly equal blue means a neutral shade, which leaves the hue to
    // the tint.
    EXPECT_FLOAT_EQ(c.r, c.g);
    EXPECT_NEAR(c.g, c.b, 0.05f);
  }
  // Walk round the ring by the angle of each triangle's middle and count where grey begins.
  std::vector<std::pair<float, bool>> rim;
  for (std::size_t i = 0; i + 2 < ring.indices.size(); i += 3) {
    const glm::vec3 middle =
        (ring.positions[ring.indices[i]] + ring.positions[ring.indices[i + 1]] +
         ring.positions[ring.indices[i + 2]]) /
        3.0f;
    // A triangle counts as grey by the colour of its first corner. The angle runs from -pi to pi,
    // so the sorted list is cut open at the -x side.
    rim.emplace_back(std::atan2(middle.z, middle.x), ring.colors[ring.indices[i]].r < 0.99f);
  }
  // The pairs sort by angle first and then white before grey, so the order at equal angles is
  // settled too.
  std::sort(rim.begin(), rim.end());
  ASSERT_FALSE(rim.empty());
  int stripes = 0;
  for (std::size_t i = 0; i < rim.size(); ++i) {
    // The neighbour of entry 0 is the last entry, which closes the circle: a stripe lying across
    // the cut is counted once. Adding the size first keeps the unsigned index from going below
    // zero.
    const bool before = rim[(i + rim.size() - 1) % rim.size()].second;
    if (!before && rim[i].second) ++stripes;
  }
  EXPECT_EQ(stripes, kRingTreadStripes);
}

TEST(BumperRing, NonsenseSizesGiveTheDefaultRing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each bad value is replaced by its own default, so with both bad the result is the plain
  // default ring.
  EXPECT_TRUE(SameMesh(BumperRing(nan, -1.0f), BumperRing()));
  EXPECT_TRUE(SameMesh(BumperRing(0.0f, 0.0f), BumperRing()));
  // A tube thicker than the ring is wide would turn inside out; it is capped at the radius.
  EXPECT_THAT(MeshProblems(BumperRing(0.5f, 3.0f)), IsEmpty());
  // The asked height of 3.0 becomes 0.5, which is then the top of the ring.
  EXPECT_LE(BoundsOf(BumperRing(0.5f, 3.0f)).high.y, 0.5f + 1e-4f);
}

TEST(RingMarker, IsAFlatBandJustAboveTheGroundWithAnArrowAhead) {
  const float radius = 0.7f;
  const engine::MeshData marker = RingMarker(radius);
  EXPECT_THAT(MeshProblems(marker), IsEmpty());
  // Starts far behind, so the first vertex takes its place and the loop ends with the foremost
  // one, the arrow's tip.
  glm::vec3 ahead(0.0f, 0.0f, -1e9f);
  for (std::size_t i = 0; i < marker.positions.size(); ++i) {
    const glm::vec3& p = marker.positions[i];
    EXPECT_GT(p.y, 0.0f);
    EXPECT_LT(p.y, 0.05f);
    EXPECT_EQ(marker.normals[i], glm::vec3(0, 1, 0));
    // Nothing inside the band: the cat's ring shows through the hole.
    EXPECT_GT(glm::length(glm::vec2(p.x, p.z)), radius * 0.8f);
    if (p.z > ahead.z) ahead = p;
  }
  // For radius 0.7 the tip must pass 0.77, while the band's inner edge stays outside 0.56.
  EXPECT_GT(ahead.z, radius * 1.1f);
  EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
}

// Each test below runs once for each kind listed in the instantiation; a new kind has to be added
// there and in the list inside DifferFromEachOther.
class Obstacles : public ::testing::TestWithParam<ObstacleKind> {};

TEST_P(Obstacles, StandOnTheGroundAtAboutAMetreInTheirOwnColours) {
  const engine::MeshData obstacle = Obstacle(GetParam());
  EXPECT_THAT(MeshProblems(obstacle), IsEmpty());
  const Bounds b = BoundsOf(obstacle);
  EXPECT_NEAR(b.low.y, 0.0f, 0.01f);
  EXPECT_GT(b.high.y, 0.5f);
  EXPECT_LT(b.high.y, 2.0f);
  EXPECT_GT(b.high.x - b.low.x, 0.5f);
  EXPECT_LT(b.high.x - b.low.x, 2.0f);
  std::vector<glm::vec4> colors(obstacle.colors);
  // Sorting puts equal colours side by side, because unique removes nothing but neighbouring
  // repeats.
  std::sort(colors.begin(), colors.end(), [](const glm::vec4& a, const glm::vec4& c) {
    return std::tie(a.r, a.g, a.b) < std::tie(c.r, c.g, c.b);
  });
  colors.erase(std::unique(colors.begin(), colors.end()), colors.end());
  EXPECT_GE(colors.size(), 2u);
  // A second build must match the first, so nothing may carry over between calls.
  EXPECT_TRUE(SameMesh(obstacle, Obstacle(GetParam())));
}

TEST_P(Obstacles, DifferFromEachOther) {
  for (const ObstacleKind other : {ObstacleKind::kBouncyPillar, ObstacleKind::kMushroom,
                                   ObstacleKind::kBumperPost, ObstacleKind::kCrate}) {
    // A kind equals itself, so it is left out of the comparison.
    if (other == GetParam()) continue;
    EXPECT_NE(Obstacle(GetParam()).positions, Obstacle(other).positions);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Obstacles,
                         ::testing::Values(ObstacleKind::kBouncyPillar, ObstacleKind::kMushroom,
                                           ObstacleKind::kBumperPost, ObstacleKind::kCrate));

TEST(Sea, IsAFlatGridWhoseUvsFollowTheTileSize) {
  const float size = 100.0f;
  const float tile = 5.0f;
  const engine::MeshData sea = Sea(size, tile, 10);
  EXPECT_THAT(MeshProblems(sea), IsEmpty());
  // Ten divisions a side make 100 squares of two triangles each.
  EXPECT_EQ(sea.TriangleCount(), 200u);
  const Bounds b = BoundsOf(sea);
  EXPECT_FLOAT_EQ(b.low.x, -50.0f);
  EXPECT_FLOAT_EQ(b.high.z, 50.0f);
  for (std::size_t i = 0; i < sea.positions.size(); ++i) {
    EXPECT_EQ(sea.positions[i].y, 0.0f);
    EXPECT_EQ(sea.normals[i], glm::vec3(0, 1, 0));
    // One texture repeat per tile, the same everywhere, so scrolling shows no seam.
    const glm::vec2 fromFirst = sea.uvs[i] - sea.uvs[0];
    const glm::vec3 moved = sea.positions[i] - sea.positions[0];
    // Comparing lengths from the first vertex covers diagonals as well as sides: a full side of
    // 100 at tile size 5 spans 20 repeats.
    EXPECT_NEAR(glm::length(fromFirst), glm::length(moved) / tile, 1e-3f);
  }
}

TEST(SkyDome, FacesInwardsAndFadesFromHorizonToZenith) {
  const glm::vec3 zenith(0.1f, 0.2f, 0.9f);
  const glm::vec3 horizon(0.9f, 0.9f, 1.0f);
  const engine::MeshData sky = SkyDome(100.0f, zenith, horizon);
  EXPECT_THAT(MeshProblems(sky), IsEmpty());
  for (std::size_t i = 0; i < sky.positions.size(); ++i) {
    const glm::vec3& p = sky.positions[i];
    // The dome is centred on the origin, so a normal pointing against its own position faces the
    // viewer inside.
    EXPECT_LT(glm::dot(sky.normals[i], p), 0.0f);
    EXPECT_NEAR(glm::length(p), 100.0f, 0.01f);
    if (p.y > 99.99f) {
      EXPECT_LT(glm::distance(glm::vec3(sky.colors[i]), zenith), 1e-3f);
    }
    // The fade starts at the horizon; from there down the colour is constant.
    if (p.y <= 0.0f) {
      EXPECT_LT(glm::distance(glm::vec3(sky.colors[i]), horizon), 1e-3f);
    }
  }
}

TEST(Cloud, EachSeedGivesItsOwnPuffyCluster) {
  std::vector<engine::MeshData> clouds;
  for (std::uint32_t seed = 0; seed < 6; ++seed) clouds.push_back(Cloud(seed));
  for (std::size_t i = 0; i < clouds.size(); ++i) {
    EXPECT_THAT(MeshProblems(clouds[i]), IsEmpty());
    const Bounds b = BoundsOf(clouds[i]);
    EXPECT_GT(b.high.x - b.low.x, 2.5f);
    EXPECT_LT(b.high.x - b.low.x, 6.0f);
    // The clouds were added in seed order, so the index is the seed that rebuilds this one.
    EXPECT_TRUE(SameMesh(clouds[i], Cloud(static_cast<std::uint32_t>(i))));
    // Starting after i compares each pair once, 15 pairs for six clouds.
    for (std::size_t j = i + 1; j < clouds.size(); ++j) {
      EXPECT_FALSE(SameMesh(clouds[i], clouds[j])) << i << " vs " << j;
    }
  }
}

}  // namespace
}  // namespace content::procedural
