/*
 * Checks how a canvas gets its scale from the screen, how anchors, pivot, position and size become
 * a rectangle on it, and how screen points are turned back into local ones. Canvas units times the
 * scale factor give pixels, and under a screen-space canvas world positions are pixels too, so
 * most expectations are worked out in units and compared on screen. RectTransform and Transform
 * describe the same place, and one test follows which of them wins when both are written. A
 * world-space canvas instead takes its size and place from itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/components/render_components.h"
#include "platform/services/log.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using testing::UiFixture;

constexpr float kEps = 1e-3f;

void ExpectRectNear(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, kEps);
  EXPECT_NEAR(actual.y, expected.y, kEps);
  EXPECT_NEAR(actual.width, expected.width, kEps);
  EXPECT_NEAR(actual.height, expected.height, kEps);
}

// Callers can loosen the tolerance where a point has gone through a matrix and its inverse.
void ExpectVecNear(Vector2 actual, Vector2 expected, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
}

using CanvasScaling = UiFixture;

TEST_F(CanvasScaling, ScaleFactorFollowsTheScreenAndTheMatchWeight) {
  struct Case {
    const char* name;
    Vector2 screen;
    float match;
    float scale;
  };
  // The reference screen is 720 x 1280, so a width of 1080 gives the ratio 1.5. Averaging the
  // ratios 2 and 1 directly would give 1.5 in the halfway case, where the blend of their
  // logarithms gives about 1.414.
  const Case cases[] = {
      {"the reference screen", {720.f, 1280.f}, 0.f, 1.f},
      {"twice the reference both ways", {1440.f, 2560.f}, 0.5f, 2.f},
      {"a wider screen matched by width", {1080.f, 1280.f}, 0.f, 1.5f},
      {"a wider screen matched by height", {1080.f, 1280.f}, 1.f, 1.f},
      // log2 of the width ratio is 1, of the height ratio 0: halfway is 2^0.5.
      {"halfway blends in log space", {1440.f, 1280.f}, 0.5f, std::sqrt(2.f)},
      {"a weight past 1 counts as 1", {1080.f, 1280.f}, 3.f, 1.f},
  };
  Canvas& canvas = MakeCanvas();
  auto& scaler = *canvas.gameObject().GetComponent<CanvasScaler>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    scaler.matchWidthOrHeight = c.match;
    // Read with no frame in between: the scale has to follow the new screen and weight at once.
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
    // The canvas shrinks in units as the scale grows: 1080 x 1280 at 1.5 is 720 x 853.3 units.
    ExpectVecNear(canvas.canvasSize(), c.screen / c.scale);
  }
}

TEST_F(CanvasScaling, ConstantPixelSizeAndMissingScalerAreOnePixelPerUnitUnlessSet) {
  // Made without MakeCanvas, which would add a CanvasScaler; here the canvas first has to manage
  // without one.
  Canvas& bare = scene.CreateGameObject("bare").AddComponent<Canvas>();
  Screen::SetSize(1080, 1920);
  EXPECT_EQ(bare.scaleFactor(), 1.f);
  auto& scaler = bare.gameObject().AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaler::ScaleMode::kConstantPixelSize;
  scaler.scaleFactor = 3.f;
  EXPECT_EQ(bare.scaleFactor(), 3.f);
  scaler.scaleFactor = 0.f;  // nonsense falls back rather than dividing by zero
  EXPECT_EQ(bare.scaleFactor(), 1.f);
}

// Placement of one element directly under the canvas, at two screens: the reference one and
// a 1080 x 1440 screen where the scale is 1.5 and the canvas 720 x 960 units.
struct Placement {
  const char* name;
  std::function<void(RectTransform&)> setUp;
  // Where the element lies in canvas units (origin bottom-left), given the canvas size.
  std::function<Rect(Vector2 canvas)> expected;
};

TEST_F(CanvasScaling, AnchorsAndPivotsPlaceElementsAtBothScreenSizes) {
  const Placement cases[] = {
      {"centred, moved off the centre",
       [](RectTransform& rt) {
         // Element leaves anchors and pivot in the middle, so this offset moves the element's
         // centre. At 720 x 1280 the lower-left corner is at 360 + 10 - 50 = 320 and 640 - 20 - 25
         // = 595.
         rt.anchoredPosition = {10.f, -20.f};
         rt.sizeDelta = {100.f, 50.f};
       },
       [](Vector2 c) { return Rect(c.x / 2 + 10 - 50, c.y / 2 - 20 - 25, 100, 50); }},
      {"pinned to the upper-right corner by its own corner",
       [](RectTransform& rt) {
         rt.anchorMin = {1.f, 1.f};
         rt.anchorMax = {1.f, 1.f};
         // With the pivot in the upper-right corner the position is that corner's distance from
         // the canvas corner, so the whole size lies to the left of it and below.
         rt.pivot = {1.f, 1.f};
         rt.anchoredPosition = {-20.f, -30.f};
         rt.sizeDelta = {100.f, 50.f};
       },
       [](Vector2 c) { return Rect(c.x - 20 - 100, c.y - 30 - 50, 100, 50); }},
      {"lower-left anchor, centre pivot",
       [](RectTransform& rt) {
         rt.anchorMin = {0.f, 0.f};
         rt.anchorMax = {0.f, 0.f};
         // The position places the centre, so the lower-left corner is at 60 - 50 = 10 and 40 - 25
         // = 15, whatever the canvas size.
         rt.anchoredPosition = {60.f, 40.f};
         rt.sizeDelta = {100.f, 50.f};
       },
       [](Vector2) { return Rect(10, 15, 100, 50); }},
      {"stretched over the canvas with margins",
       [](RectTransform& rt) {
         rt.anchorMin = {0.f, 0.f};
         rt.anchorMax = {1.f, 1.f};
         // The offsets run from the anchors to the lower-left and upper-right corners, so positive
         // values here and negative ones on the next line both move the edges inwards. At 720 x
         // 1280 that leaves 680 x 1220.
         rt.SetOffsetMin({10.f, 20.f});
         rt.SetOffsetMax({-30.f, -40.f});
       },
       [](Vector2 c) { return Rect(10, 20, c.x - 40, c.y - 60); }},
      {"a band along the top edge",
       [](RectTransform& rt) {
         rt.anchorMin = {0.f, 1.f};
         rt.anchorMax = {1.f, 1.f};
         rt.pivot = {0.5f, 1.f};
         rt.anchoredPosition = {0.f, -10.f};
         // Between separate anchors sizeDelta is added to their distance, so -20 leaves 10 free on
         // both sides. The vertical anchors coincide, so 80 is the height itself.
         rt.sizeDelta = {-20.f, 80.f};
       },
       [](Vector2 c) { return Rect(10, c.y - 90, c.x - 20, 80); }},
  };
  struct ScreenCase {
    int width, height;
    float scale;
  };
  // The second screen has another shape as well as another scale: 1440 / 1.5 is 960 units of
  // height instead of 1280, so a position tied to the wrong edge shows up.
  const ScreenCase screens[] = {{720, 1280, 1.f}, {1080, 1440, 1.5f}};
  Canvas& canvas = MakeCanvas();
  for (const ScreenCase& screen : screens) {
    Screen::SetSize(screen.width, screen.height);
    const Vector2 canvasSize =
        Vector2(static_cast<float>(screen.width), static_cast<float>(screen.height)) / screen.scale;
    for (const Placement& c : cases) {
      SCOPED_TRACE(::testing::Message()
                   << c.name << " on " << screen.width << "x" << screen.height);
      RectTransform& rt = Element(canvas, c.name, {0.f, 0.f}, {100.f, 100.f});
      c.setUp(rt);
      const Rect inCanvas = c.expected(canvasSize);
      const Rect onScreen(inCanvas.x * screen.scale, inCanvas.y * screen.scale,
                          inCanvas.width * screen.scale, inCanvas.height * screen.scale);
      ExpectRectNear(rt.screenRect(), onScreen);
      // The local rectangle is in unscaled units with its origin at the pivot. A 100 x 50 element
      // with its pivot in the upper-right corner starts at (-100, -50).
      ExpectVecNear(rt.rect().size(), inCanvas.size());
      ExpectVecNear(rt.rect().position(), -rt.pivot * inCanvas.size());
      // Under a screen-space canvas the world position is the pivot in pixels.
      const Vector2 pivotOnScreen = onScreen.position() + rt.pivot * onScreen.size();
      ExpectVecNear(Vector2(rt.transform().position()), pivotOnScreen);
      scene.DestroyImmediate(rt.gameObject());
    }
  }
}

TEST_F(CanvasScaling, ChildIsPlacedInsideItsParentsRectangle) {
  Canvas& canvas = MakeCanvas();
  RectTransform& panel = Element(canvas, "panel", {0.f, 0.f}, {400.f, 300.f});
  RectTransform& badge = Element(panel, "badge", {-5.f, -5.f}, {40.f, 20.f});
  // The setters leave the anchored position of (-5, -5) as it was; it now counts from the panel's
  // upper-right corner.
  badge.SetAnchors({1.f, 1.f}, {1.f, 1.f});
  badge.SetPivot({1.f, 1.f});
  // The panel spans x 160..560, y 490..790 of the 720 x 1280 canvas.
  ExpectRectNear(badge.screenRect(), Rect(560 - 5 - 40, 790 - 5 - 20, 40, 20));
  // The panel shrinks around its centre (360, 640), which brings its upper-right corner to (460,
  // 690). No frame runs before the checks.
  panel.SetSizeDelta({200.f, 100.f});  // the badge follows its parent's corner at once
  ExpectVecNear(Vector2(badge.transform().position()), {460.f - 5.f, 690.f - 5.f});
  ExpectRectNear(badge.screenRect(), Rect(460 - 5 - 40, 690 - 5 - 20, 40, 20));
}

TEST_F(CanvasScaling, AnElementKeepsItsAnchoredDistanceWhenTheScreenChanges) {
  Canvas& canvas = MakeCanvas();
  RectTransform& corner = Element(canvas, "corner", {-20.f, -30.f}, {100.f, 50.f});
  corner.SetAnchors({1.f, 1.f}, {1.f, 1.f});
  corner.SetPivot({1.f, 1.f});
  // Lets the Transform be written for the old screen. After the resize it holds outdated pixels,
  // and taking those for a move made by the game would spoil the anchored position.
  runner.Step();
  Screen::SetSize(1080, 1440);
  runner.Step();
  EXPECT_EQ(corner.anchoredPosition, Vector2(-20.f, -30.f));
  ExpectVecNear(Vector2(corner.transform().position()),
                Vector2(1080.f - 20.f * 1.5f, 1440.f - 30.f * 1.5f));
}

TEST_F(CanvasScaling, MovingTheTransformMovesTheAnchoredPositionAndBack) {
  Canvas& canvas = MakeCanvas();
  RectTransform& icon = Element(canvas, "icon", {0.f, 0.f}, {20.f, 20.f});
  // With the anchors in the lower-left corner and a scale of 1, the anchored position equals the
  // screen position, so the same numbers serve for both.
  icon.SetAnchors({0.f, 0.f}, {0.f, 0.f});
  icon.Refresh();
  // Code placing an icon by screen position, as the reward icons are.
  icon.transform().SetPosition({300.f, 400.f, 0.f});
  // This query has to come first: it refreshes the element, and the field read on the next line is
  // up to date only after that.
  ExpectVecNear(icon.screenRect().center(), {300.f, 400.f});
  ExpectVecNear(icon.anchoredPosition, {300.f, 400.f});  // taken in by the query's refresh
  // The setters move the Transform at once.
  icon.SetAnchoredPosition({50.f, 60.f});
  ExpectVecNear(Vector2(icon.transform().position()), {50.f, 60.f});
  // Between a setter and a Transform move, the later one counts.
  icon.transform().SetPosition({70.f, 80.f, 0.f});
  runner.Step();
  ExpectVecNear(icon.anchoredPosition, {70.f, 80.f});
  icon.transform().SetPosition({10.f, 10.f, 0.f});
  icon.SetAnchoredPosition({90.f, 100.f});
  runner.Step();
  ExpectVecNear(Vector2(icon.transform().position()), {90.f, 100.f});
  // A written field wins over a Transform move before the next refresh.
  icon.transform().SetPosition({5.f, 5.f, 0.f});
  icon.anchoredPosition = {20.f, 30.f};
  runner.Step();
  ExpectVecNear(Vector2(icon.transform().position()), {20.f, 30.f});
}

TEST_F(CanvasScaling, ScreenPointsRoundTripThroughTurnedAndScaledElements) {
  Screen::SetSize(1080, 1440);
  Canvas& canvas = MakeCanvas();
  RectTransform& parent = Element(canvas, "parent", {30.f, -40.f}, {300.f, 200.f});
  // A turned parent and an unevenly scaled child together skew the element on screen, so undoing a
  // move and a scale alone would not bring the points back.
  parent.transform().SetLocalEulerAngles({0.f, 0.f, 30.f});
  RectTransform& stick = Element(parent, "stick", {25.f, 10.f}, {120.f, 80.f});
  stick.SetPivot({0.25f, 0.75f});
  stick.transform().SetLocalScale({2.f, 0.5f, 1.f});
  const glm::mat4 toScreen = stick.localToWorldMatrix();
  // With this pivot the 120 x 80 rectangle spans x -30..90 and y -60..20. The last two points lie
  // one unit inside opposite corners.
  const Vector2 localPoints[] = {{0.f, 0.f}, {10.f, -7.f}, {-29.f, 19.f}, {89.f, -59.f}};
  for (Vector2 local : localPoints) {
    SCOPED_TRACE(::testing::Message() << local.x << "," << local.y);
    const Vector2 screen(toScreen * glm::vec4(local, 0.f, 1.f));
    // A value far from the expected ones, so a call that returned true without writing its result
    // would fail the comparison.
    Vector2 back(1e9f);
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(stick, screen, &back));
    ExpectVecNear(back, local, 1e-2f);
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(stick, screen),
              stick.rect().Contains(local));
  }
  Vector2 outside;
  // At x 500 the point is far beyond the right edge at 90. It still has a local point, since the
  // conversion works on the element's whole plane and not just its rectangle.
  const Vector2 far(toScreen * glm::vec4(500.f, 0.f, 0.f, 1.f));
  EXPECT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(stick, far, &outside));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(stick, far));
}

TEST_F(CanvasScaling, AnElementSeenEdgeOnHasNoLocalPoint) {
  Canvas& canvas = MakeCanvas();
  RectTransform& card = Element(canvas, "card", {0.f, 0.f}, {100.f, 100.f});
  // Turned by 90 degrees about y, the card's plane contains the viewing direction, so a screen
  // point no longer meets it in a single place.
  card.transform().SetLocalEulerAngles({0.f, 90.f, 0.f});
  Vector2 local(7.f);
  EXPECT_FALSE(
      RectTransformUtility::ScreenPointToLocalPointInRectangle(card, {360.f, 640.f}, &local));
  // On failure the output keeps what the caller had in it.
  EXPECT_EQ(local, Vector2(7.f));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(card, {360.f, 640.f}));
}

TEST_F(CanvasScaling, ACameraArgumentIsIgnoredWithALoggedError) {
  Canvas& canvas = MakeCanvas();
  RectTransform& rt = Element(canvas, "rt", {0.f, 0.f}, {100.f, 100.f});
  const Camera* someCamera = &scene.CreateGameObject("camera").AddComponent<Camera>();
  // Has to be in place before the call whose error it is to catch.
  Log::Capture capture;
  Vector2 local;
  EXPECT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {370.f, 650.f},
                                                                       someCamera, &local));
  // The result is still computed as if no camera had been given: (370, 650) less the centre (360,
  // 640).
  ExpectVecNear(local, {10.f, 10.f});
  EXPECT_TRUE(capture.Contains(LogLevel::kError, "camera"));
  // Without a camera, world positions already are pixels and just the depth is dropped.
  ExpectVecNear(RectTransformUtility::WorldToScreenPoint(nullptr, {5.f, 6.f, 7.f}), {5.f, 6.f});
}

TEST_F(CanvasScaling, WorldSpaceCanvasIsSizedByItselfAndPlacedByItsTransform) {
  GameObject& cat = scene.CreateGameObject("cat");
  cat.transform().SetPosition({5.f, 2.f, 0.f});
  GameObject& label = scene.CreateGameObject("label", &cat.transform());
  Canvas& canvas = label.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::kWorldSpace;
  // Adding the Canvas has already given the object a RectTransform, so the pointer can be followed
  // directly.
  auto& rt = *label.GetComponent<RectTransform>();
  rt.SetSizeDelta({200.f, 100.f});
  label.transform().SetLocalScale(Vector3(0.01f));
  // The local rectangle ignores the scale of 0.01, which shows only in the world corners below.
  ExpectRectNear(rt.rect(), Rect(-100, -50, 200, 100));
  const auto corners = rt.GetWorldCorners();
  // At that scale the label is 2 x 1 world units, centred on the cat at (5, 2). Corner 0 is the
  // lower-left one and corner 2 the upper-right one.
  EXPECT_NEAR(corners[0].x, 4.f, kEps);
  EXPECT_NEAR(corners[0].y, 1.5f, kEps);
  EXPECT_NEAR(corners[2].x, 6.f, kEps);
  EXPECT_NEAR(corners[2].y, 2.5f, kEps);
  EXPECT_EQ(label.transform().localPosition(), Vector3(0.f)) << "its Transform stays the game's";
}

}  // namespace
}  // namespace engine
