/*
 * Checks the desktop camera's matrices and axes as plain numbers, with no window or renderer. A
 * world point goes through the view matrix, then the projection matrix, then the division by w in
 * Ndc, and the tests compare where it lands. A table covers directions for turned and moved
 * cameras, and the single tests after it cover depth, lens settings, camera axes and sphere
 * culling. The expected values hold for +Z forward, +X right and +Y up.
 */
#include "app/desktop/camera_math.h"

#include <gtest/gtest.h>

#include <string>

#include "support/table_cases.h"

namespace engine::desktop {
namespace {

// A positive yaw turns +Z towards +X, so Yaw(90) looks along +X and has -Z on its right.
glm::quat Yaw(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}
// A positive pitch tips the view down: Pitch(45) turns +Z into about (0, -0.71, 0.71).
glm::quat Pitch(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}

glm::vec3 Ndc(const View3D& view, glm::vec3 world, float aspect = 1.0f) {
  const glm::vec4 clip = ProjectionMatrix(view, aspect) * ViewMatrix(view.position, view.rotation) *
                         glm::vec4(world, 1.0f);
  // A point behind a perspective camera has a negative w, and dividing by it would mirror the
  // point back into the picture. That case is therefore tested on the clip position, before any
  // division.
  return glm::vec3(clip) / clip.w;
}

struct ConventionCase {
  std::string name;
  glm::vec3 cameraPosition;
  glm::quat cameraRotation;
  glm::vec3 point;
  glm::vec2 ndcSign;  // -1, 0 (centre) or +1 for x and y
};

class CameraConvention : public ::testing::TestWithParam<ConventionCase> {};

TEST_P(CameraConvention, WorldPointLandsWhereOurConventionSays) {
  const ConventionCase& c = GetParam();
  View3D view;
  view.position = c.cameraPosition;
  view.rotation = c.cameraRotation;
  const glm::vec3 ndc = Ndc(view, c.point);
  EXPECT_GT(ndc.z, -1.0f) << "in front of the near plane";
  EXPECT_LT(ndc.z, 1.0f) << "before the far plane";
  for (int axis = 0; axis < 2; ++axis) {
    if (c.ndcSign[axis] == 0.0f) {
      EXPECT_NEAR(ndc[axis], 0.0f, 1e-4f) << "axis " << axis;
    } else {
      // Multiplying by the expected sign lets one check serve both directions. The moved camera
      // has its point 1 to the right and 10 ahead, which gives about 0.17 with a 60 degree view.
      EXPECT_GT(ndc[axis] * c.ndcSign[axis], 0.05f) << "axis " << axis;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CameraConvention,
    ::testing::Values(
        ConventionCase{"forward is plus z", {0, 0, 0}, glm::quat(), {0, 0, 10}, {0, 0}},
        ConventionCase{"plus x is right", {0, 0, 0}, glm::quat(), {3, 0, 10}, {1, 0}},
        ConventionCase{"plus y is up", {0, 0, 0}, glm::quat(), {0, 3, 10}, {0, 1}},
        ConventionCase{"yaw 90 looks along plus x", {0, 0, 0}, Yaw(90), {10, 0, 0}, {0, 0}},
        ConventionCase{"yaw 90 has minus z on the right", {0, 0, 0}, Yaw(90), {10, 0, -3}, {1, 0}},
        ConventionCase{"yaw 180 looks back", {0, 0, 5}, Yaw(180), {0, 0, -5}, {0, 0}},
        ConventionCase{
            "yaw 180 has minus x on the right", {0, 0, 0}, Yaw(180), {-3, 0, -10}, {1, 0}},
        ConventionCase{
            "pitch down sees the ground ahead", {0, 10, 0}, Pitch(45), {0, 0, 10}, {0, 0}},
        ConventionCase{"moved camera", {5, 2, -4}, glm::quat(), {6, 2, 6}, {1, 0}}),
    testsupport::CaseName());

TEST(CameraMath, PointsBehindTheCameraAreClipped) {
  View3D view;
  const glm::vec4 clip = ProjectionMatrix(view, 1.0f) * ViewMatrix(view.position, view.rotation) *
                         glm::vec4(0, 0, -10, 1);
  EXPECT_LT(clip.w, 0.0f);
}

TEST(CameraMath, NearerPointsGetSmallerDepth) {
  View3D view;
  EXPECT_LT(Ndc(view, {0, 0, 2}).z, Ndc(view, {0, 0, 20}).z);
}

TEST(CameraMath, FieldOfViewSpansTheVerticalAngle) {
  View3D view;
  view.verticalFovDegrees = 60.0f;
  // At 30 degrees above the axis a point sits on the top edge.
  const float height = std::tan(glm::radians(30.0f)) * 10.0f;
  // At distance 10 the half height in view is 10 * tan(30) = 5.77, exactly the point's offset.
  // With aspect 2 the half width doubles to 11.55, so the same offset sideways lands at 0.5.
  EXPECT_NEAR(Ndc(view, {0, height, 10}).y, 1.0f, 1e-4f);
  // A wider viewport shows more to the sides, not more above.
  EXPECT_NEAR(Ndc(view, {height, 0, 10}, 2.0f).x, 0.5f, 1e-4f);
}

TEST(CameraMath, OrthographicKeepsSizeWithDistance) {
  View3D view;
  view.orthographic = true;
  view.orthographicHalfHeight = 4.0f;
  // The offset of 2 is half of the half height 4 at either distance, because no division by depth
  // takes place.
  EXPECT_NEAR(Ndc(view, {0, 2, 5}).y, 0.5f, 1e-5f);
  EXPECT_NEAR(Ndc(view, {0, 2, 50}).y, 0.5f, 1e-5f);
}

TEST(CameraMath, BadLensValuesStillGiveAFiniteProjection) {
  View3D view;
  // Put straight into the usual perspective formula, a zero angle or a zero aspect divides by
  // zero, and so does normalising the zero quaternion below.
  view.nearPlane = 0.0f;
  view.farPlane = -1.0f;
  view.verticalFovDegrees = 0.0f;
  const glm::mat4 projection = ProjectionMatrix(view, 0.0f);
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(projection[c][r]));
  }
  EXPECT_TRUE(std::isfinite(ViewMatrix({0, 0, 0}, glm::quat(0, 0, 0, 0))[0][0]));
}

TEST(CameraMath, CameraAxesFollowTheRotation) {
  const glm::quat yaw = Yaw(90);
  EXPECT_NEAR(glm::distance(CameraForward(yaw), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(CameraRight(yaw), glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(CameraUp(yaw), glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
}

// At aspect 1 the right edge plane leans 30 degrees from the axis. The centre (6.5, 0, 10) lies
// 6.5 * cos(30) - 10 * sin(30) = 0.63 outside it, less than the radius 1, so that sphere is kept;
// at x = 40 the distance is 29.6 and it is culled.
TEST(CameraMath, SpheresOutsideTheViewAreCulledAndOnesTouchingItAreKept) {
  View3D view;  // at the origin, looking along +Z, 60 degrees, near 0.3, far 1000
  const glm::mat4 vp = ProjectionMatrix(view, 1.0f) * ViewMatrix(view.position, view.rotation);
  struct Case {
    const char* what;
    glm::vec3 centre;
    float radius;
    bool visible;
  };
  const Case cases[] = {
      {"straight ahead", {0, 0, 10}, 0.5f, true},
      {"behind the camera", {0, 0, -10}, 1.0f, false},
      {"far to the right", {40, 0, 10}, 1.0f, false},
      {"to the right but reaching into the view", {6.5f, 0, 10}, 1.0f, true},
      {"past the far plane", {0, 0, 1200}, 5.0f, false},
      {"around the camera (a sky dome)", {0, 0, 0}, 500.0f, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SphereMayBeVisible(vp, c.centre, c.radius), c.visible) << c.what;
}

}  // namespace
}  // namespace engine::desktop
