/*
 * Checks how a fill setting becomes triangles over the unit square, and how points of that square
 * land in a UI rect and its texture rect. Each table case turns a Fill into a triangle list, then
 * compares the summed area with an expected value and holds every point inside a box. Neither
 * check is enough alone: area says how much is covered, the box says where. A separate sweep over
 * radial amounts checks that coverage never shrinks between steps, and the last test pins the
 * change from y up to y down.
 */
#include "app/desktop/fill_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/table_cases.h"

namespace engine::desktop {
namespace {

// Adds half the absolute cross product of two edges for each group of three points. The absolute
// value makes winding irrelevant, but overlapping triangles count twice, so an overlap shows up as
// too large an area. For (0,0), (1,0), (1,1) the edges are (1,0) and (1,1), giving 0.5.
float Area(const std::vector<glm::vec2>& triangles) {
  float area = 0.0f;
  // Writing i + 2 < size() keeps an empty list out of the loop; size() - 2 would wrap round, as
  // the type is unsigned.
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const glm::vec2 a = triangles[i + 1] - triangles[i];
    const glm::vec2 b = triangles[i + 2] - triangles[i];
    area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
  }
  return area;
}

// In the table the Fill values read method, amount, origin and direction, where true is clockwise.
// The direction has an effect only on radial fills.
struct FillCase {
  std::string name;
  Fill fill;
  float area;
  glm::vec2 min;  // every point lies in this box of the unit square ((0,0) bottom-left)
  glm::vec2 max;
};

class FillGeometry : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillGeometry, CoversTheFilledPartOnly) {
  const FillCase& c = GetParam();
  const std::vector<glm::vec2> triangles = FilledTriangles(c.fill);
  EXPECT_EQ(triangles.size() % 3, 0u);
  // Area and box together can fix the shape. A quarter fill has area 0.25 and a box of 0.5 by 0.5,
  // so without overlaps it must cover that whole quadrant. An empty fill passes with no triangles
  // or with flat ones.
  EXPECT_NEAR(Area(triangles), c.area, 1e-4f);
  for (const glm::vec2& p : triangles) {
    EXPECT_GE(p.x, c.min.x - 1e-5f);
    EXPECT_GE(p.y, c.min.y - 1e-5f);
    EXPECT_LE(p.x, c.max.x + 1e-5f);
    EXPECT_LE(p.y, c.max.y + 1e-5f);
  }
}

using M = FillMethod;
using O = FillOrigin;

// Amounts above 1 act as 1 and those below 0 as 0; kNone ignores its amount, and NAN shows the
// whole square. Radial sweeps turn about the centre (0.5, 0.5) from the middle of the origin's
// edge. An eighth clockwise from the top ends at the corner (1,1), leaving the triangle (0.5,0.5),
// (0.5,1), (1,1) with area 0.5 * 0.5 / 2 = 0.125. Where the box is the full square, as for three
// quarters, only the area tells the result from a whole fill.
INSTANTIATE_TEST_SUITE_P(
    Table, FillGeometry,
    ::testing::Values(
        FillCase{"none is whole", {M::kNone, 0.3f, O::kLeft, true}, 1.0f, {0, 0}, {1, 1}},
        FillCase{"full is whole", {M::kRadial360, 1.0f, O::kTop, true}, 1.0f, {0, 0}, {1, 1}},
        FillCase{
            "over full is whole", {M::kHorizontal, 7.0f, O::kLeft, true}, 1.0f, {0, 0}, {1, 1}},
        FillCase{"empty", {M::kHorizontal, 0.0f, O::kLeft, true}, 0.0f, {0, 0}, {1, 1}},
        FillCase{"negative is empty", {M::kRadial360, -1.0f, O::kTop, true}, 0.0f, {0, 0}, {1, 1}},
        FillCase{"from the left", {M::kHorizontal, 0.3f, O::kLeft, true}, 0.3f, {0, 0}, {0.3f, 1}},
        FillCase{
            "from the right", {M::kHorizontal, 0.3f, O::kRight, true}, 0.3f, {0.7f, 0}, {1, 1}},
        FillCase{
            "from the bottom", {M::kVertical, 0.25f, O::kBottom, true}, 0.25f, {0, 0}, {1, 0.25f}},
        FillCase{"from the top", {M::kVertical, 0.25f, O::kTop, true}, 0.25f, {0, 0.75f}, {1, 1}},
        FillCase{"quarter clockwise from the top",
                 {M::kRadial360, 0.25f, O::kTop, true},
                 0.25f,
                 {0.5f, 0.5f},
                 {1, 1}},
        FillCase{"quarter anticlockwise from the top",
                 {M::kRadial360, 0.25f, O::kTop, false},
                 0.25f,
                 {0, 0.5f},
                 {0.5f, 1}},
        FillCase{"quarter clockwise from the bottom",
                 {M::kRadial360, 0.25f, O::kBottom, true},
                 0.25f,
                 {0, 0},
                 {0.5f, 0.5f}},
        FillCase{"quarter clockwise from the right",
                 {M::kRadial360, 0.25f, O::kRight, true},
                 0.25f,
                 {0.5f, 0},
                 {1, 0.5f}},
        FillCase{"quarter clockwise from the left",
                 {M::kRadial360, 0.25f, O::kLeft, true},
                 0.25f,
                 {0, 0.5f},
                 {0.5f, 1}},
        FillCase{
            "half from the top", {M::kRadial360, 0.5f, O::kTop, true}, 0.5f, {0.5f, 0}, {1, 1}},
        FillCase{"an eighth stays in its triangle",
                 {M::kRadial360, 0.125f, O::kTop, true},
                 0.125f,
                 {0.5f, 0.5f},
                 {1, 1}},
        FillCase{
            "three quarters", {M::kRadial360, 0.75f, O::kBottom, false}, 0.75f, {0, 0}, {1, 1}},
        // Missing: a sliver of 0.36 degrees at the top edge, 0.5 * 0.5 * tan(0.36 deg) / 2.
        FillCase{"nearly full",
                 {M::kRadial360, 0.999f, O::kTop, true},
                 1.0f - 0.000785f,
                 {0, 0},
                 {1, 1}},
        FillCase{
            "not a number shows all", {M::kVertical, NAN, O::kTop, true}, 1.0f, {0, 0}, {1, 1}}),
    testsupport::CaseName());

TEST(FillGeometry, RadialAreaGrowsSmoothlyWithTheAmount) {
  // Away from the corners a radial sweep is not linear in area, but it must never shrink.
  float previous = 0.0f;
  // Each step adds one hundredth of a turn. A sixteenth, for example, covers 0.125 * tan(22.5
  // deg), about 0.052 rather than 0.0625, so the steps are compared with each other and not with
  // the amount.
  for (int step = 1; step <= 100; ++step) {
    const float area = Area(FilledTriangles({M::kRadial360, step / 100.0f, O::kBottom, true}));
    EXPECT_GE(area, previous - 1e-5f) << step;
    previous = area;
  }
  // After the loop, previous holds the area for an amount of exactly 1, which must be the full
  // square.
  EXPECT_NEAR(previous, 1.0f, 1e-5f);
}

TEST(FillGeometry, UnitPointsMapIntoTheRectAndItsUvRect) {
  const glm::vec4 rect{100.0f, 50.0f, 200.0f, 80.0f};  // top-left origin, y down
  const glm::vec4 uv{0.5f, 0.0f, 0.5f, 0.25f};         // bottom-left origin
  const UiVertexPosUv bottomLeft = MapUnitPoint({0.0f, 0.0f}, rect, uv);
  // Only the position flips in y: the bottom of the rect is 50 + 80 = 130, while the texture keeps
  // its own bottom-left origin. The opposite corner gives x = 100 + 200 = 300 and u = 0.5 + 0.5 =
  // 1. These values are exact in a float, so plain equality works.
  EXPECT_EQ(bottomLeft.position, glm::vec2(100.0f, 130.0f));
  EXPECT_EQ(bottomLeft.uv, glm::vec2(0.5f, 0.0f));
  const UiVertexPosUv topRight = MapUnitPoint({1.0f, 1.0f}, rect, uv);
  EXPECT_EQ(topRight.position, glm::vec2(300.0f, 50.0f));
  EXPECT_EQ(topRight.uv, glm::vec2(1.0f, 0.25f));
}

}  // namespace
}  // namespace engine::desktop
