#include "platform/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform_nav/nav_test_floors.h"
#include "support/table_cases.h"

namespace engine::nav {
namespace {

using testsupport::PrintTo;  // table cases print as their names

using testing::Floor;

struct ShapeCase {
  const char* name;
  Floor floor;
  glm::vec3 inside;   // a point well inside the walkable area
  glm::vec3 outside;  // a point beside the floor, kOutsideGap from its nearest edge
};

constexpr float kOutsideGap = 2.0f;

class NavMeshShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(NavMeshShapes, BuildsPolygonsThatAnswerPointAndPathQueries) {
  const ShapeCase& shape = GetParam();
  NavMesh mesh;
  std::string error = "untouched";
  ASSERT_TRUE(mesh.Build(shape.floor.vertices, shape.floor.indices, {}, &error)) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_TRUE(mesh.Valid());
  EXPECT_GT(mesh.PolygonCount(), 0);

  // A point on the floor is its own nearest point; one above it drops onto the floor.
  const std::optional<glm::vec3> onFloor = mesh.NearestPoint(shape.inside + glm::vec3(0, 1, 0));
  ASSERT_TRUE(onFloor.has_value());
  EXPECT_NEAR(onFloor->x, shape.inside.x, 1e-3f);
  EXPECT_NEAR(onFloor->z, shape.inside.z, 1e-3f);
  EXPECT_NEAR(onFloor->y, 0.0f, 0.15f);

  // Beside the floor nothing is found in a small box, and a large box finds a point that the
  // agent radius (0.5) keeps away from the floor's edge, by less than a cell or two more.
  EXPECT_FALSE(mesh.NearestPoint(shape.outside, {0.2f, 0.2f, 0.2f}).has_value());
  const std::optional<glm::vec3> nearEdge = mesh.NearestPoint(shape.outside, {6, 2, 6});
  ASSERT_TRUE(nearEdge.has_value());
  const float gap = glm::distance(*nearEdge, shape.outside);
  EXPECT_GT(gap, kOutsideGap + 0.45f);
  EXPECT_LT(gap, kOutsideGap + 1.2f);

  // Far away nothing is found at all.
  EXPECT_FALSE(mesh.NearestPoint({500, 0, 500}).has_value());

  const std::vector<glm::vec3> path = mesh.FindStraightPath(shape.inside, *nearEdge);
  ASSERT_GE(path.size(), 2u);
  EXPECT_NEAR(glm::distance(path.front(), *onFloor), 0.0f, 0.15f);
  EXPECT_NEAR(glm::distance(path.back(), *nearEdge), 0.0f, 0.15f);
}

INSTANTIATE_TEST_SUITE_P(
    Floors, NavMeshShapes,
    ::testing::Values(ShapeCase{"Square", testing::Square(), {2, 0, -3}, {12, 0, 0}},
                      ShapeCase{"Disc", testing::Disc(), {-3, 0, 4}, {0, 0, -12}},
                      ShapeCase{"LShape", testing::LShape(), {3, 0, 15}, {12, 0, 8}}),
    testsupport::CaseName());

TEST(NavMeshPath, StraightAcrossOpenFloorAndAroundTheInnerCornerOfAnL) {
  NavMesh square;
  ASSERT_TRUE(square.Build(testing::Square().vertices, testing::Square().indices));
  const std::vector<glm::vec3> open = square.FindStraightPath({-5, 0, -5}, {5, 0, 5});
  ASSERT_EQ(open.size(), 2u);
  EXPECT_NEAR(NavMesh::PathLength(open), glm::distance(glm::vec3(-5, 0, -5), glm::vec3(5, 0, 5)),
              0.05f);

  const Floor lShape = testing::LShape();
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(lShape.vertices, lShape.indices));
  const glm::vec3 start(17, 0, 3);
  const glm::vec3 end(3, 0, 17);
  const std::vector<glm::vec3> path = mesh.FindStraightPath(start, end);
  ASSERT_GE(path.size(), 3u);
  // No path inside the L is shorter than the one touching its inner corner (6, 6); the agent
  // radius keeps the real one a little further in, so it is at most a metre or so longer.
  const glm::vec3 innerCorner(6, 0, 6);
  const float viaCorner = glm::distance(start, innerCorner) + glm::distance(innerCorner, end);
  const float length = NavMesh::PathLength(path);
  EXPECT_GE(length, viaCorner);
  EXPECT_LT(length, viaCorner + 1.5f);
  for (std::size_t i = 1; i + 1 < path.size(); ++i) {
    EXPECT_LT(glm::distance(path[i], innerCorner), 1.5f) << "corner " << i;
  }
}

TEST(NavMeshPath, SolidArenaWithAPillarIsWalkedOnTopAndAround) {
  // The whole collider geometry, as a surface hands it over: a slab with its underside and
  // sides, and a 2 m pillar in the middle that is too tall to climb.
  Floor solid;
  testing::AddBox(solid, {-10, -1, -10}, {10, 0, 10});
  testing::AddBox(solid, {-2, 0, -2}, {2, 2, 2});
  NavMesh mesh;
  std::string error;
  ASSERT_TRUE(mesh.Build(solid.vertices, solid.indices, {}, &error)) << error;

  const std::optional<glm::vec3> onTop = mesh.NearestPoint({-6, 0.5f, 0});
  ASSERT_TRUE(onTop.has_value());
  EXPECT_NEAR(onTop->y, 0.0f, 0.15f);  // the slab's top, not its underside
  const std::vector<glm::vec3> path = mesh.FindStraightPath({-6, 0, 0}, {6, 0, 0});
  ASSERT_GE(path.size(), 3u);
  EXPECT_GT(NavMesh::PathLength(path), 12.5f);
  for (const glm::vec3& corner : path) {
    EXPECT_TRUE(std::abs(corner.x) > 2.4f || std::abs(corner.z) > 2.4f)
        << corner.x << ", " << corner.z << " is inside the pillar or its clearance";
    EXPECT_NEAR(corner.y, 0.0f, 0.15f);
  }
}

TEST(NavMeshPath, PathLengthSumsSegments) {
  const glm::vec3 corners[] = {{0, 0, 0}, {3, 0, 4}, {3, 0, 10}};
  EXPECT_FLOAT_EQ(NavMesh::PathLength(corners), 11.0f);
  EXPECT_FLOAT_EQ(NavMesh::PathLength(std::span(corners, 1)), 0.0f);
}

struct BadInputCase {
  const char* name;
  Floor floor;
  NavMeshBuildSettings settings;
  const char* errorMentions;
};

Floor WithIndices(Floor floor, std::vector<std::uint32_t> indices) {
  floor.indices = std::move(indices);
  return floor;
}

Floor WithVertex(Floor floor, std::size_t i, glm::vec3 v) {
  floor.vertices[i] = v;
  return floor;
}

Floor Clockwise(Floor floor) {
  for (std::size_t i = 0; i + 2 < floor.indices.size(); i += 3) {
    std::swap(floor.indices[i + 1], floor.indices[i + 2]);
  }
  return floor;
}

Floor Collinear() {
  return {{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {0, 0, 5}, {0, 0, 10}}, {0, 1, 2, 0, 3, 4}};
}

Floor Wall() {
  return {{{0, 0, 0}, {0, 5, 0}, {10, 5, 0}, {10, 0, 0}}, {0, 1, 2, 0, 2, 3}};
}

Floor Rect(float x0, float z0, float x1, float z1) {
  Floor floor;
  testing::AddRect(floor, x0, z0, x1, z1);
  return floor;
}

NavMeshBuildSettings With(void (*change)(NavMeshBuildSettings&)) {
  NavMeshBuildSettings settings;
  change(settings);
  return settings;
}

class NavMeshBadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(NavMeshBadInput, ReportsAnErrorAndStaysInvalid) {
  const BadInputCase& input = GetParam();
  NavMesh mesh;
  // Start from a good mesh: a failed rebuild must not leave the old arena behind.
  ASSERT_TRUE(mesh.Build(testing::Square().vertices, testing::Square().indices));

  std::string error;
  EXPECT_FALSE(mesh.Build(input.floor.vertices, input.floor.indices, input.settings, &error));
  EXPECT_NE(error.find(input.errorMentions), std::string::npos) << error;
  EXPECT_FALSE(mesh.Valid());
  EXPECT_EQ(mesh.PolygonCount(), 0);
  EXPECT_FALSE(mesh.NearestPoint({0, 0, 0}).has_value());
  EXPECT_TRUE(mesh.FindStraightPath({0, 0, 0}, {1, 0, 1}).empty());
  // Without an error string it fails just the same.
  EXPECT_FALSE(mesh.Build(input.floor.vertices, input.floor.indices, input.settings));
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshBadInput,
    ::testing::Values(
        BadInputCase{"Empty", {}, {}, "no geometry"},
        BadInputCase{
            "VerticesWithoutTriangles", WithIndices(testing::Square(), {}), {}, "no geometry"},
        BadInputCase{"IndexCountNotTriangles",
                     WithIndices(testing::Square(), {0, 1, 2, 0}),
                     {},
                     "multiple of three"},
        BadInputCase{
            "IndexOutOfRange", WithIndices(testing::Square(), {0, 1, 7}), {}, "out of range"},
        BadInputCase{"NaNVertex", WithVertex(testing::Square(), 2, {kNaN, 0, 0}), {}, "not finite"},
        BadInputCase{"CollinearTriangles", Collinear(), {}, "no walkable area"},
        BadInputCase{"OnlyAWall", Wall(), {}, "no walkable area"},
        BadInputCase{"WoundClockwise", Clockwise(testing::Square()), {}, "clockwise"},
        BadInputCase{"NarrowerThanTheAgent", Rect(0, 0, 0.8f, 0.8f), {}, "no walkable area"},
        BadInputCase{"FarTooLarge", Rect(-1e6f, -1e6f, 1e6f, 1e6f), {}, "too many cells"},
        BadInputCase{"ZeroCellSize", testing::Square(),
                     With([](NavMeshBuildSettings& s) { s.cellSize = 0; }), "cell size"},
        BadInputCase{"NaNAgentRadius", testing::Square(),
                     With([](NavMeshBuildSettings& s) { s.agentRadius = kNaN; }), "non-finite"},
        BadInputCase{"TooManyVertsPerPolygon", testing::Square(),
                     With([](NavMeshBuildSettings& s) { s.maxVertsPerPolygon = 7; }),
                     "vertices per polygon"}),
    testsupport::CaseName());

TEST(NavMeshMove, MovedFromMeshIsInvalidAndCanBeRebuilt) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build(testing::Square().vertices, testing::Square().indices));
  NavMesh moved = std::move(mesh);
  EXPECT_TRUE(moved.Valid());
  EXPECT_FALSE(mesh.Valid());  // NOLINT(bugprone-use-after-move): the moved-from state is defined
  EXPECT_FALSE(mesh.NearestPoint({0, 0, 0}).has_value());
  EXPECT_TRUE(mesh.Build(testing::Disc().vertices, testing::Disc().indices));
  EXPECT_TRUE(mesh.Valid());
}

// What a mesh answers over its floor and a margin round it: nearest points and the paths
// from one corner of the grid, exactly as found.
std::vector<float> Answers(const NavMesh& mesh) {
  std::vector<float> answers = {static_cast<float>(mesh.PolygonCount())};
  for (float x = -13.f; x <= 22.f; x += 1.75f) {
    for (float z = -13.f; z <= 22.f; z += 1.75f) {
      const glm::vec3 p(x, 0.3f, z);
      const std::optional<glm::vec3> nearest = mesh.NearestPoint(p);
      answers.push_back(nearest ? 1.f : 0.f);
      if (nearest) answers.insert(answers.end(), {nearest->x, nearest->y, nearest->z});
      for (const glm::vec3& corner : mesh.FindStraightPath({-4.f, 0.f, -4.f}, p))
        answers.insert(answers.end(), {corner.x, corner.y, corner.z});
    }
  }
  return answers;
}

Floor SolidWithPillar() {
  Floor solid;
  testing::AddBox(solid, {-10, -1, -10}, {10, 0, 10});
  testing::AddBox(solid, {-2, 0, -2}, {2, 2, 2});
  return solid;
}

// The simulator builds the same floor for every match: from the second build on it comes
// from the tile kept of the first, and must be the very mesh Recast builds.
TEST(NavMeshKeptTiles, AFloorBuiltAgainIsTheMeshRecastBuilds) {
  const NavMeshBuildSettings wide = With([](NavMeshBuildSettings& s) { s.agentRadius = 1.5f; });
  const struct {
    const char* name;
    Floor floor;
    NavMeshBuildSettings settings;
  } cases[] = {{"disc", testing::Disc(), {}},
               {"L", testing::LShape(), {}},
               {"pillar", SolidWithPillar(), {}},
               {"disc, wider agents", testing::Disc(), wide}};
  for (const auto& c : cases) {
    ForgetKeptTiles();
    NavMesh fresh;
    ASSERT_TRUE(fresh.Build(c.floor.vertices, c.floor.indices, c.settings)) << c.name;
    const std::vector<float> fromRecast = Answers(fresh);
    for (int again = 0; again < 2; ++again) {
      NavMesh kept;
      std::string error = "untouched";
      ASSERT_TRUE(kept.Build(c.floor.vertices, c.floor.indices, c.settings, &error)) << c.name;
      EXPECT_TRUE(error.empty()) << c.name;
      EXPECT_EQ(Answers(kept), fromRecast) << c.name << ", build " << again + 2;
    }
    // The first mesh is untouched by the ones built after it.
    EXPECT_EQ(Answers(fresh), fromRecast) << c.name;
  }
}

// A floor that differs in one vertex, or the same floor with other settings, is built anew.
TEST(NavMeshKeptTiles, AnotherFloorOrOtherSettingsGetMeshesOfTheirOwn) {
  ForgetKeptTiles();
  NavMesh square;
  ASSERT_TRUE(square.Build(testing::Square().vertices, testing::Square().indices));
  EXPECT_FALSE(square.NearestPoint({0, 0, 16}, {0.5f, 1, 0.5f}).has_value());

  const Floor longer = WithVertex(WithVertex(testing::Square(), 1, {-10, 0, 20}), 2, {10, 0, 20});
  NavMesh stretched;
  ASSERT_TRUE(stretched.Build(longer.vertices, longer.indices));
  EXPECT_TRUE(stretched.NearestPoint({0, 0, 16}, {0.5f, 1, 0.5f}).has_value());

  // Wider agents keep further from the edge: 9.2 m out is walkable for cats of radius 0.5 only.
  const NavMeshBuildSettings wide = With([](NavMeshBuildSettings& s) { s.agentRadius = 1.5f; });
  NavMesh forWide;
  ASSERT_TRUE(forWide.Build(testing::Square().vertices, testing::Square().indices, wide));
  EXPECT_TRUE(square.NearestPoint({9.2f, 0, 0}, {0.2f, 1, 0.2f}).has_value());
  EXPECT_FALSE(forWide.NearestPoint({9.2f, 0, 0}, {0.2f, 1, 0.2f}).has_value());
}

}  // namespace
}  // namespace engine::nav
