// The two behaviours that change a shared material: the fade that counts "_Blend" down and
// switches itself off, and the scroller that moves the main texture once per physics step.
#include <gtest/gtest.h>

#include <cmath>

#include "behaviours/object_material_lerp.h"
#include "behaviours/offset_material_scroller.h"
#include "platform/components/render_components.h"
#include "platform/core/time.h"
#include "support/game_fixture.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;

constexpr float kFrame = 1.f / 60.f;

class MaterialBehaviourTest : public testsupport::GameFixture {
 protected:
  engine::MeshRenderer& Renderer(const std::string& name, engine::SharedMaterial shared) {
    auto& r = scene().CreateGameObject(name).AddComponent<engine::MeshRenderer>();
    r.sharedMaterial = std::move(shared);
    return r;
  }
  engine::SharedMaterial material = std::make_shared<engine::Material>();
};

// ---- the fade ----

struct FadeCase {
  const char* name;
  float duration;
  int frames;
  float blend;   // "_Blend" after those frames
  bool enabled;  // the fade still running
};

class ObjectMaterialLerpTest : public MaterialBehaviourTest,
                               public ::testing::WithParamInterface<FadeCase> {};

TEST_P(ObjectMaterialLerpTest, CountsTheBlendDownByFrameTimeAndStopsAtZero) {
  const FadeCase& c = GetParam();
  engine::MeshRenderer& renderer = Renderer("Fading", material);
  auto& fade = renderer.gameObject().AddComponent<ObjectMaterialLerp>();
  fade.duration = c.duration;
  // Enabling reads the duration: switch it on again now the scene's value is in.
  fade.SetEnabled(false);
  fade.SetEnabled(true);
  runner().Step(c.frames);
  EXPECT_NEAR(material->GetFloat("_Blend"), c.blend, 1e-4f);
  EXPECT_EQ(fade.enabled(), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Fades, ObjectMaterialLerpTest,
    ::testing::Values(FadeCase{"OneFrameTakesOneFrameTime", 1.f, 1, 1.f - kFrame, true},
                      FadeCase{"HalfWay", 1.f, 30, 0.5f, true},
                      // The last value written is 0 or a little below, never clamped.
                      FadeCase{"EndsJustBelowZeroAndSwitchesOff", 0.49f, 40, 0.49f - 30 * kFrame, false},
                      FadeCase{"EndsOnTheFrameItPassesZero", 0.51f, 31, 0.51f - 31 * kFrame, false},
                      FadeCase{"ZeroDurationEndsInTheFirstFrame", 0.f, 3, -kFrame, false}),
    testsupport::CaseName());

TEST_F(MaterialBehaviourTest, AFadeEnabledAgainAfterItEndedStartsOverFromItsDuration) {
  engine::MeshRenderer& renderer = Renderer("Fading", material);
  auto& fade = renderer.gameObject().AddComponent<ObjectMaterialLerp>();
  fade.duration = 0.25f;
  fade.SetEnabled(false);
  fade.SetEnabled(true);
  runner().Step(20);
  ASSERT_FALSE(fade.enabled());
  ASSERT_LE(material->GetFloat("_Blend"), 0.f);

  fade.SetEnabled(true);
  EXPECT_FLOAT_EQ(fade.tempDuration, 0.25f);
  runner().Step();
  EXPECT_NEAR(material->GetFloat("_Blend"), 0.25f - kFrame, 1e-4f);
  EXPECT_TRUE(fade.enabled());
}

TEST_F(MaterialBehaviourTest, AFadeChangesEveryObjectThatSharesTheMaterial) {
  engine::MeshRenderer& fading = Renderer("Fading", material);
  engine::MeshRenderer& neighbour = Renderer("Neighbour", material);
  auto& fade = fading.gameObject().AddComponent<ObjectMaterialLerp>();
  fade.SetEnabled(false);
  fade.SetEnabled(true);
  runner().Step(30);
  EXPECT_NEAR(neighbour.sharedMaterial->GetFloat("_Blend"), 0.5f, 1e-4f);
}

TEST_F(MaterialBehaviourTest, AFadeWithoutARendererStillEnds) {
  auto& fade = scene().CreateGameObject("Bare").AddComponent<ObjectMaterialLerp>();
  fade.duration = 0.1f;
  fade.SetEnabled(false);
  fade.SetEnabled(true);
  runner().Step(10);
  EXPECT_FALSE(fade.enabled());
}

// ---- the scroller ----

struct ScrollCase {
  const char* name;
  bool horizontal;
  bool vertical;
  float scrollSpeed;
  float multiplier;
  int steps;
  engine::Vector2 offset;  // after those steps, from a saved offset of (0.3, 0.7)
};

class OffsetMaterialScrollerTest : public MaterialBehaviourTest,
                                   public ::testing::WithParamInterface<ScrollCase> {};

// Steps are called one by one on an object that is off, so the count is exact.
TEST_P(OffsetMaterialScrollerTest, WritesTheOffsetOfEachStep) {
  const ScrollCase& c = GetParam();
  material->textureOffset = {0.3f, 0.7f};
  engine::MeshRenderer& renderer = Renderer("Sea", material);
  renderer.gameObject().SetActive(false);
  auto& scroller = renderer.gameObject().AddComponent<OffsetMaterialScroller>();
  scroller.myRenderer = &renderer;
  scroller.scrollHorizontal = c.horizontal;
  scroller.scrollVertical = c.vertical;
  scroller.scrollSpeed = c.scrollSpeed;
  scroller.multiplier = c.multiplier;
  scroller.Start();
  for (int i = 0; i < c.steps; ++i) scroller.FixedUpdate();
  EXPECT_NEAR(material->textureOffset.x, c.offset.x, 1e-4f);
  EXPECT_NEAR(material->textureOffset.y, c.offset.y, 1e-4f);
  EXPECT_FLOAT_EQ(scroller.timeElapsed, static_cast<float>(c.steps));
  EXPECT_GE(material->textureOffset.x, 0.f);
  EXPECT_LT(material->textureOffset.x, 1.f);
}

INSTANTIATE_TEST_SUITE_P(
    Scrolls, OffsetMaterialScrollerTest,
    ::testing::Values(
        // The first step uses the time before it: no movement yet.
        ScrollCase{"FirstStepWritesTheStart", true, true, 1.f, 1.f, 1, {0.f, 0.f}},
        // Step 11 writes 10 x 0.01 x 2 x 1.5.
        ScrollCase{"BothAxesScroll", true, true, 2.f, 1.5f, 11, {0.3f, 0.3f}},
        ScrollCase{"HorizontalOnly", true, false, 2.f, 1.5f, 11, {0.3f, 0.7f}},
        ScrollCase{"VerticalOnly", false, true, 5.f, 1.f, 11, {0.3f, 0.5f}},
        // 20 x 0.01 x 7 = 1.4: wrapped into [0, 1).
        ScrollCase{"WrapsPastOne", true, true, 7.f, 1.f, 21, {0.4f, 0.4f}},
        // -10 x 0.01 x 3 = -0.3: wrapped to 0.7.
        ScrollCase{"WrapsBelowZero", true, true, -3.f, 1.f, 11, {0.7f, 0.7f}},
        ScrollCase{"BothFlagsOffWriteTheSavedOffset", false, false, 9.f, 3.f, 25, {0.3f, 0.7f}}),
    testsupport::CaseName());

TEST_F(MaterialBehaviourTest, AScrollerWithBothFlagsOffKeepsWritingTheSavedOffset) {
  material->textureOffset = {0.3f, 0.7f};
  engine::MeshRenderer& renderer = Renderer("Sea", material);
  auto& scroller = renderer.gameObject().AddComponent<OffsetMaterialScroller>();
  scroller.myRenderer = &renderer;
  scroller.scrollSpeed = 4.f;
  runner().Step();
  material->textureOffset = {0.9f, 0.1f};  // something else moved it
  runner().RunFor(0.1);
  EXPECT_FLOAT_EQ(material->textureOffset.x, 0.3f);
  EXPECT_FLOAT_EQ(material->textureOffset.y, 0.7f);
}

TEST_F(MaterialBehaviourTest, AScrollerStepsOncePerPhysicsStepAndLeavesTheOffsetWhenOff) {
  engine::MeshRenderer& renderer = Renderer("Sea", material);
  auto& scroller = renderer.gameObject().AddComponent<OffsetMaterialScroller>();
  scroller.myRenderer = &renderer;
  scroller.scrollHorizontal = true;
  scroller.scrollSpeed = 1.f;
  runner().RunFor(1.0);
  // One count per fixed step of game time, whatever the frame rate.
  EXPECT_NEAR(scroller.timeElapsed, engine::Time::fixedTime() / engine::Time::kFixedDeltaTime, 1.0);
  EXPECT_GE(scroller.timeElapsed, 49.f);

  scroller.SetEnabled(false);
  const engine::Vector2 left = material->textureOffset;
  runner().RunFor(0.5);
  EXPECT_EQ(material->textureOffset, left);
}

}  // namespace
