// Draws frame descriptions in a real window and checks the pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "app/desktop/demo_scene.h"
#include "app/desktop/png_io.h"
#include "app_desktop/display_fixture.h"
#include "platform/services/log.h"

namespace engine::desktop::testing {
namespace {

using DisplayRender = DisplayTest;

// Unlit keeps lighting out of the colour, so pure red, green or blue passes the fixture's strict
// colour tests. The model matrix only moves the mesh; a test that needs rotation or scale changes
// it afterwards.
MeshItem Unlit(SharedMesh mesh, glm::vec3 position, glm::vec4 color) {
  MeshItem item;
  item.mesh = std::move(mesh);
  item.model = glm::translate(glm::mat4(1.0f), position);
  item.color = color;
  item.unlit = true;
  return item;
}

// Eight rows: the top four red, the bottom four blue (enough rows that filtering blends only
// right at the border).
SharedImage TopRedBottomBlue() {
  // The bytes go in row by row from the top, four to a pixel, 256 in all. Uploading them without
  // regard to that order would show blue on top, which the upright test looks for.
  auto image = std::make_shared<ImageData>();
  image->name = "top red, bottom blue";
  image->width = 8;
  image->height = 8;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool top = y < 4;
      image->rgba.insert(image->rgba.end(), {static_cast<std::uint8_t>(top ? 255 : 0), 0,
                                             static_cast<std::uint8_t>(top ? 0 : 255), 255});
    }
  }
  return image;
}

TEST_F(DisplayRender, CubeQuadAndChineseTextMakeAPictureWithGlyphs) {
  FrameDescription frame;
  View3D view;
  view.position = {0.0f, 1.5f, -4.0f};
  // From 1.5 up and 4 back, the origin lies atan(1.5 / 4) = 20.6 degrees below the horizontal. A
  // pitch of 20 degrees therefore puts the cube close to the middle of the screen.
  view.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
  view.clearColor = {0.2f, 0.3f, 0.5f, 1.0f};
  MeshItem cube;
  cube.mesh = demo::MakeBox(glm::vec3(1.5f));
  cube.model = glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), glm::vec3(0, 1, 0));
  cube.color = {0.9f, 0.2f, 0.2f, 1.0f};
  view.meshes.push_back(cube);
  frame.views.push_back(view);
  UiQuad panel;
  panel.rect = {20.0f, 480.0f, 320.0f, 120.0f};
  panel.color = {1.0f, 1.0f, 1.0f, 1.0f};
  frame.ui.push_back(Element(panel));
  UiText text;
  text.text = "开始 Ringpaw";
  text.rect = panel.rect;
  text.fontSize = 40.0f;
  text.alignment = TextAnchor::kMiddleCenter;
  text.color = {0.0f, 0.0f, 0.0f, 1.0f};
  frame.ui.push_back(Element(text));
  // Draws without the fixture's Render because the picture is to travel through Screenshot and a
  // PNG file, which checks the writing and reading of the file along with the drawing.
  renderer_->Draw(frame);
  window_->Present();

  const std::string path = ::testing::TempDir() + "/display_cube_quad_text.png";
  std::string error;
  ASSERT_TRUE(renderer_->Screenshot(path, error)) << error;
  const auto shot = ReadPng(path, error);
  ASSERT_TRUE(shot) << error;
  ASSERT_EQ(shot->width, kWidth);
  ASSERT_EQ(shot->height, kHeight);

  const glm::ivec4 first = Pixel(*shot, 0, 0);
  EXPECT_GT(Find(*shot, [&](glm::ivec4 p) { return p != first; }).count, 1000)
      << "the picture is a single colour";
  // The cube is lit, so its faces differ in brightness, and the test compares red with the other
  // channels instead of using fixed limits. The clear colour is about (51, 77, 128), and white and
  // black have equal channels, so none of them passes.
  const Box cubePixels = Find(*shot, [](glm::ivec4 p) { return p.r > p.b + 60 && p.r > p.g + 60; });
  EXPECT_GT(cubePixels.count, 2000) << "the cube is missing";
  EXPECT_NEAR(cubePixels.centre.x, kWidth / 2.0f, 30.0f);
  EXPECT_LT(cubePixels.max.y, 480) << "the cube is above the panel";
  // Glyphs: dark pixels inside the white panel, in its middle, neither none nor all of it.
  const Box ink = Find(*shot, [](glm::ivec4 p) { return p.r < 128; }, {20, 480, 320, 120});
  EXPECT_GT(ink.count, 400) << "no glyph pixels in the text area";
  EXPECT_LT(ink.count, 320 * 120 / 2) << "the text area is filled, not written";
  EXPECT_NEAR(ink.centre.x, 180.0f, 25.0f);
  EXPECT_NEAR(ink.centre.y, 540.0f, 15.0f);
  // Shades between: glyphs are anti-aliased.
  EXPECT_GT(
      Find(*shot, [](glm::ivec4 p) { return p.r > 60 && p.r < 200; }, {20, 480, 320, 120}).count,
      50);
}

struct PlacementCase {
  std::string name;
  float yawDegrees;
  glm::vec3 cube;
  // Where the cube's pixels centre, as a fraction of the screen; negative: not seen at all.
  glm::vec2 expected;
};

// Each row of the table gets a window and renderer of its own, as every DisplayTest does, so no
// GPU state passes between cases.
class DisplayRenderConvention : public DisplayTest,
                                public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(DisplayRenderConvention, CubeShowsWhereOurWorldConventionPutsIt) {
  const PlacementCase& c = GetParam();
  FrameDescription frame;
  View3D view = BlackView();
  view.rotation = glm::angleAxis(glm::radians(c.yawDegrees), glm::vec3(0, 1, 0));
  view.meshes.push_back(Unlit(demo::MakeBox(glm::vec3(1.0f)), c.cube, {1, 0, 0, 1}));
  frame.views.push_back(view);
  const Box red = Find(Render(frame), Reddish);
  // Only x is looked at as the marker for an unseen cube. The return matters because the centre of
  // an empty Box is (0, 0), which means nothing as a place on screen.
  if (c.expected.x < 0.0f) {
    EXPECT_EQ(red.count, 0);
    return;
  }
  ASSERT_GT(red.count, 100);
  // Compared as fractions of the screen with a tolerance of 0.05, because the cube's nearer front
  // face and any visible side pull the average a little away from its projected centre.
  EXPECT_NEAR(red.centre.x / kWidth, c.expected.x, 0.05f);
  EXPECT_NEAR(red.centre.y / kHeight, c.expected.y, 0.05f);
}

// With a 60 degree view, the half height at distance 6 is 6 * tan(30) = 3.46 and the half width
// 3.46 * 360 / 640 = 1.95. So x = 1 lands at 0.5 + 0.5 / 1.95 = 0.757, and y = 1.5 at 0.5 - 0.5 *
// 1.5 / 3.46 = 0.283, as rows count downwards. These names reach GoogleTest unchanged, so they may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, DisplayRenderConvention,
    ::testing::Values(PlacementCase{"ahead", 0.0f, {0, 0, 6}, {0.5f, 0.5f}},
                      PlacementCase{"plus_x_is_right", 0.0f, {1.0f, 0, 6}, {0.757f, 0.5f}},
                      PlacementCase{"plus_y_is_up", 0.0f, {0, 1.5f, 6}, {0.5f, 0.283f}},
                      PlacementCase{"behind_is_unseen", 0.0f, {0, 0, -6}, {-1, -1}},
                      PlacementCase{"yaw_90_looks_along_plus_x", 90.0f, {6, 0, 0}, {0.5f, 0.5f}},
                      PlacementCase{
                          "yaw_90_has_plus_z_on_the_left", 90.0f, {6, 0, 1.0f}, {0.243f, 0.5f}}),
    [](const auto& testInfo) { return testInfo.param.name; });

struct WindingCase {
  std::string name;
  bool reversed;
  bool doubleSided;
  bool seen;
};

class DisplayRenderWinding : public DisplayTest,
                             public ::testing::WithParamInterface<WindingCase> {};

TEST_P(DisplayRenderWinding, TheSideTheCrossProductFacesIsTheFront) {
  auto triangle = std::make_shared<MeshData>();
  triangle->name = "triangle";
  // Facing a camera that looks along +Z: cross(b - a, c - a) = (0, 0, -4), towards it.
  triangle->positions = {{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}};
  triangle->normals.assign(3, glm::vec3(0, 0, -1));
  // Swapping the last two indices turns the cross product to (0, 0, 4), away from the camera. The
  // normals stay the same in both orders, so it is the index order that decides which side is
  // culled.
  triangle->indices = GetParam().reversed ? std::vector<std::uint32_t>{0, 2, 1}
                                          : std::vector<std::uint32_t>{0, 1, 2};
  FrameDescription frame;
  View3D view = BlackView();
  MeshItem item = Unlit(triangle, {0, 0, 4}, {0, 1, 0, 1});
  item.doubleSided = GetParam().doubleSided;
  view.meshes.push_back(item);
  frame.views.push_back(view);
  // The triangle fills tens of thousands of pixels when seen, so 100 clearly separates drawn from
  // culled.
  EXPECT_EQ(Find(Render(frame), Greenish).count > 100, GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayRenderWinding,
                         ::testing::Values(WindingCase{"front", false, false, true},
                                           WindingCase{"back_is_culled", true, false, false},
                                           WindingCase{"double_sided_back", true, true, true}),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(DisplayRender, MirroredModelStaysVisible) {
  FrameDescription frame;
  View3D view = BlackView();
  MeshItem item = Unlit(demo::MakeBox(glm::vec3(1.0f)), {0, 0, 5}, {0, 1, 0, 1});
  // A scale of -1 on one axis gives the matrix a negative determinant, which reverses the winding
  // of every triangle on screen. The scale is applied before the move, so the box still stands 5
  // ahead of the camera.
  item.model = glm::scale(item.model, glm::vec3(-1.0f, 1.0f, 1.0f));
  view.meshes.push_back(item);
  frame.views.push_back(view);
  EXPECT_GT(Find(Render(frame), Greenish).count, 1000);
}

// Three uses of one image are told apart by place: the two quads lie above y = 120 and the box
// face below y = 200. All are tinted white, so the texture's own colours come through.
TEST_F(DisplayRender, ImagesAndMeshTexturesAreUprightAndUvRectsPickParts) {
  const SharedImage image = TopRedBottomBlue();
  FrameDescription frame;
  View3D view = BlackView();
  // The box face towards a camera looking along +Z.
  MeshItem face = Unlit(demo::MakeBox(glm::vec3(2.0f)), {0, -1.8f, 6}, glm::vec4(1.0f));
  face.texture = image;
  view.meshes.push_back(face);
  frame.views.push_back(view);
  UiQuad whole;
  whole.rect = {20, 20, 100, 100};
  whole.image = image;
  frame.ui.push_back(Element(whole));
  UiQuad bottomHalf = whole;  // uv rect from the bottom: only blue
  bottomHalf.rect = {200, 20, 100, 100};
  // The rect is x, y, width and height in texture space, with y = 0 at the bottom of the picture
  // although the bytes start with the top row. A height of 0.5 from 0 is thus the blue half.
  bottomHalf.uvRect = {0.0f, 0.0f, 1.0f, 0.5f};
  frame.ui.push_back(Element(bottomHalf));
  const ImageData shot = Render(frame);

  // The samples lie 10 and 90 pixels down a quad 100 high, well away from the border at 50 where
  // filtering mixes the colours.
  EXPECT_TRUE(Reddish(Pixel(shot, 70, 30)));
  EXPECT_TRUE(Bluish(Pixel(shot, 70, 110)));
  EXPECT_TRUE(Bluish(Pixel(shot, 250, 30)));
  EXPECT_TRUE(Bluish(Pixel(shot, 250, 110)));
  // Starting at row 200 leaves out both quads, so only the mesh is measured.
  const Box red = Find(shot, Reddish, {0, 200, kWidth, kHeight - 200});
  const Box blue = Find(shot, Bluish, {0, 200, kWidth, kHeight - 200});
  ASSERT_GT(red.count, 100);
  ASSERT_GT(blue.count, 100);
  EXPECT_LT(red.centre.y, blue.centre.y) << "the mesh texture is upside down";
}

TEST_F(DisplayRender, RenderTargetShowsItsCameraUprightInAnInterfaceImage) {
  FrameDescription frame;
  // The number 7 is the link between three places: the declaration here, the view that draws into
  // the target and the quad that shows it.
  frame.renderTargets.push_back({7, {64, 64}});
  View3D portrait = BlackView();
  portrait.target = 7;
  portrait.clearColor = {0, 1, 0, 1};
  portrait.meshes.push_back(Unlit(demo::MakeBox(glm::vec3(1.0f)), {0, 1.4f, 5}, {1, 0, 0, 1}));
  frame.views.push_back(portrait);
  UiQuad shown;
  shown.rect = {0, 0, 360, 360};
  shown.renderTarget = 7;
  frame.ui.push_back(Element(shown));
  const ImageData shot = Render(frame);
  EXPECT_TRUE(Greenish(Pixel(shot, 180, 340)));
  const Box red = Find(shot, Reddish);
  ASSERT_GT(red.count, 100);
  // The box sits above the portrait camera's axis, so its picture centres near y = 83 of the 360
  // shown. Upside down it would be near 277, well past the limit.
  EXPECT_LT(red.centre.y, 150.0f) << "the render target is upside down";
  EXPECT_TRUE(NearlyBlack(Pixel(shot, 180, 500))) << "outside the image is the screen clear";
  EXPECT_EQ(renderer_->Stats().renderTargets, 1u);

  // A target the next frame does not declare is released and not shown.
  Log::Capture capture;
  FrameDescription next;
  // The quad still names target 7, but this frame neither declares nor draws it. The quad is left
  // out, an error names the target, and the rest of the frame goes on; the log capture above has
  // to exist before this Render.
  next.ui.push_back(Element(shown));
  EXPECT_TRUE(NearlyBlack(Pixel(Render(next), 180, 340)));
  EXPECT_EQ(renderer_->Stats().renderTargets, 0u);
  EXPECT_TRUE(capture.Contains(LogLevel::kError, "render target 7"));
}

TEST_F(DisplayRender, ACameraPictureNobodyShowsIsNotDrawnAndTheFrameThatShowsItDrawsItFresh) {
  // The menu's camera keeps running under a match whose interface hides its picture.
  auto portraitFrame = [](glm::vec4 boxColor, bool shown) {
    FrameDescription frame;
    frame.renderTargets.push_back({7, {64, 64}});
    View3D portrait = BlackView();
    portrait.target = 7;
    portrait.meshes.push_back(Unlit(demo::MakeBox(glm::vec3(2.0f)), {0, 0, 5}, boxColor));
    frame.views.push_back(portrait);
    UiQuad image;
    image.rect = {0, 0, 360, 360};
    image.renderTarget = 7;
    // Hidden as a see-through image is, or by not being there at all.
    if (!shown) image.color.a = 0.0f;
    frame.ui.push_back(Element(image));
    return frame;
  };
  Render(portraitFrame({1, 0, 0, 1}, /*shown=*/false));
  // Zero covers both the portrait's box and the quad that would show it, since the frame holds
  // nothing else to draw.
  EXPECT_EQ(renderer_->Stats().drawCalls, 0);
  EXPECT_EQ(renderer_->Stats().renderTargets, 1u) << "the target is kept for later frames";

  // The box changes from red to green between the frames, so a picture left over from the first
  // one would show up as the wrong colour.
  const ImageData shot = Render(portraitFrame({0, 1, 0, 1}, /*shown=*/true));
  EXPECT_GT(renderer_->Stats().drawCalls, 0);
  EXPECT_TRUE(Greenish(Pixel(shot, 180, 180))) << "the picture of this frame, not an old one";
}

TEST_F(DisplayRender, ScenesDrawnWithFewerPixelsAreStretchedOverTheirPlaceAndTheInterfaceStaysSharp) {
  // A red box in the middle of the screen's view and of a render target's, a white square of
  // the interface with hard edges on top.
  FrameDescription frame;
  View3D view = BlackView();
  view.meshes.push_back(Unlit(demo::MakeBox(glm::vec3(1.0f)), {0, 0, 5}, {1, 0, 0, 1}));
  frame.views.push_back(view);
  frame.renderTargets.push_back({7, {240, 240}});
  View3D portrait = BlackView();
  portrait.target = 7;
  portrait.clearColor = {0, 1, 0, 1};
  portrait.meshes.push_back(Unlit(demo::MakeBox(glm::vec3(1.0f)), {0, 0, 2.5f}, {1, 0, 0, 1}));
  frame.views.push_back(portrait);
  UiQuad shown;
  shown.rect = {0, 0, 120, 120};
  shown.renderTarget = 7;
  frame.ui.push_back(Element(shown));
  UiQuad mark;
  mark.rect = {300, 20, 10, 10};
  frame.ui.push_back(Element(mark));
  // The two parts keep the red boxes apart, as both views contain one. The screen's box spans
  // roughly rows 258 to 382, below the quads.
  const glm::ivec4 screenPart{0, 200, kWidth, kHeight - 200};
  const glm::ivec4 targetPart{0, 0, 120, 120};

  const ImageData full = Render(frame);
  // The limit is an option given at creation, so a new renderer is needed. It is reset first
  // because a plain assignment would create the new renderer while the old one still held its
  // objects in the same window.
  renderer_.reset();
  RendererOptions options;
  // This is 90 * 160 = 14400 pixels. The screen has 230400 and the render target 57600, so both
  // scenes are above the limit.
  options.scenePixelLimit = (kWidth / 4) * (kHeight / 4);
  std::string error;
  renderer_ = Renderer::Create(*window_, options, error);
  ASSERT_TRUE(renderer_) << error;
  const ImageData small = Render(frame);

  ASSERT_EQ(small.width, full.width);
  ASSERT_EQ(small.height, full.height);
  for (const glm::ivec4& part : {screenPart, targetPart}) {
    const Box before = Find(full, Reddish, part);
    const Box after = Find(small, Reddish, part);
    ASSERT_GT(before.count, 100);
    // At a quarter of the width and height, one drawn pixel covers about four on screen, so the
    // box may shift slightly and its count may differ by up to 15 percent.
    EXPECT_NEAR(after.centre.x, before.centre.x, 3.0f);
    EXPECT_NEAR(after.centre.y, before.centre.y, 3.0f);
    EXPECT_NEAR(after.count, before.count, before.count * 0.15);
  }
  // Stretched from fewer pixels, the box's edges blend into the black over a wider band.
  auto partlyRed = [](glm::ivec4 p) { return p.r > 30 && p.r < 150 && p.g < 30 && p.b < 30; };
  EXPECT_GT(Find(small, partlyRed, screenPart).count, Find(full, partlyRed, screenPart).count + 50);
  EXPECT_TRUE(Greenish(Pixel(small, 5, 5))) << "the render target's clear fills its picture";
  EXPECT_TRUE(NearlyBlack(Pixel(small, kWidth - 5, kHeight - 5)));
  // The mark covers x 300 to 309 and y 20 to 29. Its corner pixels must be full white and the
  // neighbours one pixel outside must be black, which would not hold if the interface were
  // stretched too.
  EXPECT_EQ(Pixel(small, 300, 20), glm::ivec4(255, 255, 255, 255));
  EXPECT_EQ(Pixel(small, 309, 29), glm::ivec4(255, 255, 255, 255));
  EXPECT_TRUE(NearlyBlack(Pixel(small, 299, 20))) << "the interface is drawn at full size";
  EXPECT_TRUE(NearlyBlack(Pixel(small, 310, 29)));
}

TEST_F(DisplayRender, FillClipRotationAndBlendingOfQuads) {
  FrameDescription frame;
  UiQuad half;
  half.rect = {0, 0, 200, 50};
  // Half of 200 from the left paints x 0 to 99, so the samples at 50 and 150 fall on either side
  // of the fill's end.
  half.fill = {FillMethod::kHorizontal, 0.5f, FillOrigin::kLeft, true};
  frame.ui.push_back(Element(half));
  UiQuad clipped;
  clipped.rect = {0, 100, 360, 200};
  clipped.color = {1, 0, 0, 1};
  // The clip is x, y, width and height in screen pixels and leaves only x 100 to 149, y 150 to 199
  // of the wide red quad. Both points tested as outside still lie within the quad's own rect.
  frame.ui.push_back(UiElement{clipped, glm::vec4(100, 150, 50, 50)});
  UiQuad turned;
  turned.rect = {130, 380, 100, 10};  // a flat bar turned upright
  // The bar turns about its centre (180, 385), so 100 by 10 becomes x 175 to 185, y 335 to 435.
  // The point (180, 345) is covered only after the turn, and (140, 385) only before it.
  turned.rotationDegrees = 90.0f;
  turned.color = {0, 0, 1, 1};
  frame.ui.push_back(Element(turned));
  UiQuad glass;
  glass.rect = {0, 500, 100, 100};
  glass.color = {1, 1, 1, 0.5f};
  frame.ui.push_back(Element(glass));
  const ImageData shot = Render(frame);

  EXPECT_EQ(Pixel(shot, 50, 25), glm::ivec4(255, 255, 255, 255));
  EXPECT_TRUE(NearlyBlack(Pixel(shot, 150, 25))) << "past the fill";
  EXPECT_TRUE(Reddish(Pixel(shot, 125, 175)));
  EXPECT_TRUE(NearlyBlack(Pixel(shot, 50, 120))) << "outside the clip";
  EXPECT_TRUE(NearlyBlack(Pixel(shot, 300, 250))) << "outside the clip";
  EXPECT_TRUE(Bluish(Pixel(shot, 180, 345)));
  EXPECT_TRUE(NearlyBlack(Pixel(shot, 140, 385))) << "the bar did not turn";
  // Half-transparent white over black is 0.5 * 255, about 128; the margin allows for rounding.
  EXPECT_NEAR(Pixel(shot, 50, 550).r, 128, 3);
}

TEST_F(DisplayRender, TransparentItemsBlendOverOpaqueOnes) {
  FrameDescription frame;
  View3D view = BlackView();
  const SharedMesh box = demo::MakeBox(glm::vec3(2.0f));
  // The glass comes first in the list on purpose: in list order it would have only black to blend
  // over. Opaque items have to be drawn before it for red to show through.
  view.meshes.push_back(Unlit(box, {0, 0, 3}, {0.5f, 0.5f, 1.0f, 0.5f}));  // in front, glass
  view.meshes.push_back(Unlit(box, {0, 0, 8}, {1, 0, 0, 1}));
  frame.views.push_back(view);
  const glm::ivec4 centre = Pixel(Render(frame), kWidth / 2, kHeight / 2);
  // Half of the glass (0.5, 0.5, 1.0) plus half of the red (1, 0, 0) is (0.75, 0.25, 0.5), which
  // makes red 191 and blue 128.
  EXPECT_NEAR(centre.r, 191, 4) << "red behind half-transparent lilac";
  EXPECT_NEAR(centre.b, 128, 4);
}

TEST_F(DisplayRender, SpritesAndParticlesFaceTheCamera) {
  FrameDescription frame;
  View3D view = BlackView();
  // Looking along +X, a quad fixed in the XY plane would be seen edge-on and vanish. The sprite
  // and the spark are visible only if they are turned towards the camera.
  view.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  SpriteItem sprite;
  sprite.position = {5, 1, 0};
  sprite.color = {1, 0, 0, 1};
  view.sprites.push_back(sprite);
  ParticleBatch sparks;
  sparks.additive = true;
  sparks.particles.push_back({{5, -1, 0}, 1.0f, {0, 1, 0, 1}});
  view.particles.push_back(sparks);
  frame.views.push_back(view);
  const ImageData shot = Render(frame);
  const Box red = Find(shot, Reddish);
  // Looser than Greenish on purpose of the check: it needs only g above 100, while the low red
  // limit keeps the sprite out.
  const Box green = Find(shot, [](glm::ivec4 p) { return p.g > 100 && p.r < 60; });
  ASSERT_GT(red.count, 500);
  ASSERT_GT(green.count, 100);
  EXPECT_NEAR(red.centre.x, kWidth / 2.0f, 3.0f);
  EXPECT_LT(red.centre.y, kHeight / 2.0f);
  EXPECT_GT(green.centre.y, kHeight / 2.0f);
  // A full-size billboard square stays square on screen.
  EXPECT_NEAR(red.max.x - red.min.x, red.max.y - red.min.y, 2);
}

TEST_F(DisplayRender, ShadowsDarkenTheFloorWhereACasterBlocksTheLight) {
  // Looking straight down on a grey floor (screen right is +X); the light slants towards +X,
  // so a tile hovering 2 above the middle throws its shadow 1 to the right of it.
  auto frameWith = [&](bool shadows, bool casts) {
    FrameDescription frame;
    View3D view = BlackView();
    view.position = {0, 8, 0};
    view.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    // The light moves 0.5 along x for each unit it falls, so from a height of 2 the shadow shifts
    // by 1 and covers about x 0.5 to 1.5 on the floor.
    view.lighting.lightDirection = {0.5f, -1.0f, 0.0f};
    view.lighting.shadows = shadows;
    view.lighting.shadowRadius = 6.0f;
    MeshItem floor;
    floor.mesh = demo::MakeGround(20.0f, 1.0f);
    floor.color = {0.5f, 0.5f, 0.5f, 1.0f};
    view.meshes.push_back(floor);
    MeshItem tile;
    tile.mesh = demo::MakeBox({1.0f, 0.2f, 1.0f});
    tile.model = glm::translate(glm::mat4(1.0f), glm::vec3(0, 2, 0));
    tile.castsShadow = casts;
    view.meshes.push_back(tile);
    frame.views.push_back(view);
    return frame;
  };
  // The floor at x = 1.1, z = 0, as the camera sees it (8 below it, 60 degrees of view).
  const int shadeX =
      kWidth / 2 +
      static_cast<int>(1.1f / (8.0f * std::tan(glm::radians(30.0f)) * kWidth / kHeight) * kWidth /
                       2);
  const glm::ivec2 shade{shadeX, kHeight / 2};
  const glm::ivec2 away{20, 20};
  // Three pictures separate the causes: shadows off, shadows on with a caster, and shadows on with
  // the tile not casting. The last must match the first, so that turning shadows on does not by
  // itself darken the floor.
  const ImageData lit = Render(frameWith(false, true));
  const ImageData shadowed = Render(frameWith(true, true));
  const ImageData noCaster = Render(frameWith(true, false));
  EXPECT_LT(Pixel(shadowed, shade.x, shade.y).r, Pixel(lit, shade.x, shade.y).r - 25);
  EXPECT_NEAR(Pixel(noCaster, shade.x, shade.y).r, Pixel(lit, shade.x, shade.y).r, 2);
  EXPECT_NEAR(Pixel(shadowed, away.x, away.y).r, Pixel(lit, away.x, away.y).r, 2)
      << "floor in the open is not darkened";
  // The tile itself faces the light and stays lit.
  EXPECT_NEAR(Pixel(shadowed, kWidth / 2, kHeight / 2).r, Pixel(lit, kWidth / 2, kHeight / 2).r, 2);
}

TEST_F(DisplayRender, AFlatSurfaceLitPerVertexLooksAsWhenLitPerPixel) {
  // A flat ground plane takes its light per vertex; the same plane with one normal nudged is
  // no longer flat and takes it per pixel. Lit from the side, seen from above, with fog.
  const SharedMesh flat = demo::MakeGround(20.0f, 1.0f);
  // A deep copy, so nudging one normal leaves the flat mesh as it is.
  auto nudged = std::make_shared<MeshData>(*flat);
  nudged->normals[0].x += 0.002f;
  auto frameWith = [&](SharedMesh ground) {
    FrameDescription frame;
    View3D view = BlackView();
    view.position = {0, 8, 0};
    view.rotation = glm::angleAxis(glm::radians(70.0f), glm::vec3(1, 0, 0));
    view.lighting.lightDirection = {1.0f, -0.6f, 0.3f};
    view.lighting.fog = true;
    view.lighting.fogStart = 8.0f;
    view.lighting.fogEnd = 30.0f;
    MeshItem item;
    item.mesh = std::move(ground);
    item.color = {0.2f, 0.5f, 0.9f, 1.0f};
    view.meshes.push_back(item);
    frame.views.push_back(view);
    return frame;
  };
  const ImageData perVertex = Render(frameWith(flat));
  const ImageData perPixel = Render(frameWith(nudged));
  int compared = 0;
  // Sampling every 16 pixels gives 23 columns by 40 rows, 920 points. The count of compared points
  // is checked at the end so that the test cannot pass on a picture that is mostly black.
  for (int y = 0; y < kHeight; y += 16) {
    for (int x = 0; x < kWidth; x += 16) {
      const glm::ivec4 a = Pixel(perVertex, x, y);
      const glm::ivec4 b = Pixel(perPixel, x, y);
      if (NearlyBlack(b)) continue;  // beyond the plane
      ++compared;
      // Stops at the first point that differs by more than 3 levels instead of reporting hundreds.
      // Alpha is left out.
      for (int c = 0; c < 3; ++c) ASSERT_NEAR(a[c], b[c], 3) << "at " << x << ", " << y;
    }
  }
  EXPECT_GT(compared, 200);
}

TEST_F(DisplayRender, AShadowSeenFromCloseByHasASoftEdgeNotTheShadowMapsSteps) {
  // As above, with the shadow map stretched over a wide area (60 units over 1024 texels), so
  // one texel spans about five pixels of the floor seen from 8 above: the edge must blend over
  // a few texels, not jump in one.
  constexpr float kRadius = 30.0f;
  constexpr float kHeightAbove = 8.0f;
  auto frameWith = [&](bool shadows) {
    FrameDescription frame;
    View3D view = BlackView();
    view.position = {0, kHeightAbove, 0};
    view.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    view.lighting.lightDirection = {0.5f, -1.0f, 0.0f};
    view.lighting.shadows = shadows;
    view.lighting.shadowRadius = kRadius;
    MeshItem floor;
    floor.mesh = demo::MakeGround(20.0f, 1.0f);
    floor.color = {0.5f, 0.5f, 0.5f, 1.0f};
    view.meshes.push_back(floor);
    MeshItem tile;
    tile.mesh = demo::MakeBox({1.0f, 0.2f, 1.0f});
    tile.model = glm::translate(glm::mat4(1.0f), glm::vec3(0, 2, 0));
    view.meshes.push_back(tile);
    frame.views.push_back(view);
    return frame;
  };
  const ImageData lit = Render(frameWith(false));
  const ImageData shadowed = Render(frameWith(true));
  // Along the middle row, across the shadow's right edge (x = 1.5 on the floor).
  const float unitsPerPixel = 2.0f * kHeightAbove * std::tan(glm::radians(30.0f)) / kHeight;
  const float texelPixels = 2.0f * kRadius / 1024.0f / unitsPerPixel;
  const int edge = kWidth / 2 + static_cast<int>(1.5f / unitsPerPixel);
  const int y = kHeight / 2;
  const int from = edge - static_cast<int>(4 * texelPixels);
  const int to = edge + static_cast<int>(4 * texelPixels);
  // The dark level comes from inside the shadow and the light level from the unshadowed picture
  // outside it. The blend is measured between these two, whatever the floor's actual brightness.
  const int dark = Pixel(shadowed, from, y).r;
  const int light = Pixel(lit, to, y).r;
  ASSERT_GT(light - dark, 25) << "no shadow inside the edge";
  int between = 0;
  for (int x = from; x <= to; ++x) {
    const int r = Pixel(shadowed, x, y).r;
    // The outer tenth at each end is ignored so that rounding near full shadow or full light does
    // not count as blending. At least 7 pixels must remain, since 1.6 * 4.06 is 6.5.
    if (r > dark + (light - dark) / 10 && r < light - (light - dark) / 10) ++between;
  }
  EXPECT_GT(between, 1.6f * texelPixels) << "the edge goes from shadow to light within a texel";
}

TEST_F(DisplayRender, MeshesAndImagesUploadOnceAndGoWhenNobodyHoldsThem) {
  SharedMesh box = demo::MakeBox(glm::vec3(1.0f));
  SharedImage image = TopRedBottomBlue();
  {
    // The frame and view hold references to the mesh and image too. The block has to end before
    // the resets below, or those would not drop the last holders.
    FrameDescription frame;
    View3D view = BlackView();
    view.meshes.push_back(Unlit(box, {-1, 0, 6}, glm::vec4(1.0f)));
    view.meshes.push_back(Unlit(box, {1, 0, 6}, glm::vec4(1.0f)));
    view.meshes.back().texture = image;
    frame.views.push_back(view);
    Render(frame);
    Render(frame);
    // Two items share the mesh and the frame is drawn twice, yet it counts once: the GPU copy goes
    // with the mesh, not with the item or the frame.
    EXPECT_EQ(renderer_->Stats().meshesOnGpu, 1u);
    EXPECT_EQ(renderer_->Stats().texturesOnGpu, 1u);
  }
  box.reset();
  image.reset();
  // An empty frame is enough for the renderer to let go of what has no holder left; the counts are
  // read after it.
  Render(FrameDescription{});
  EXPECT_EQ(renderer_->Stats().meshesOnGpu, 0u);
  EXPECT_EQ(renderer_->Stats().texturesOnGpu, 0u);
}

// A mesh only drawn keeps no copy of its vertices beside the GPU's once uploaded, and draws
// on the same from the upload; any other mesh keeps its vertices for whoever reads them.
TEST_F(DisplayRender, AMeshOnlyDrawnLetsItsVerticesGoOnceUploadedAndDrawsOnTheSame) {
  const SharedMesh box = demo::MakeBox(glm::vec3(1.0f));
  // Made from a copy of the box, so releasing its vertices must leave the original whole. The
  // check below makes sure they are still there before the first draw, otherwise finding them gone
  // later would prove nothing.
  const SharedMesh drawn = OnlyDrawn(*box);
  ASSERT_FALSE(drawn->positions.empty());
  FrameDescription frame;
  View3D view = BlackView();
  view.meshes.push_back(Unlit(drawn, {-1, 0, 6}, {1.0f, 0.2f, 0.2f, 1.0f}));
  view.meshes.push_back(Unlit(box, {1, 0, 6}, {0.2f, 1.0f, 0.2f, 1.0f}));
  frame.views.push_back(view);
  const ImageData first = Render(frame);
  EXPECT_TRUE(drawn->positions.empty() && drawn->normals.empty() && drawn->indices.empty());
  // Six faces with four corners of their own make 24 positions, and two triangles each make 12.
  EXPECT_EQ(box->positions.size(), 24u) << "a mesh not marked keeps its vertices";
  EXPECT_EQ(box->TriangleCount(), 12u);

  const ImageData again = Render(frame);
  // The second frame has no vertices to upload from and must use what is on the GPU. The two boxes
  // count separately because they are distinct meshes, even with the same shape.
  EXPECT_EQ(renderer_->Stats().meshesOnGpu, 2u);
  const auto red = [](glm::ivec4 p) { return p.r > 150 && p.g < 100; };
  const Box before = Find(first, red);
  const Box after = Find(again, red);
  EXPECT_GT(before.count, 500) << "the marked mesh is drawn";
  EXPECT_EQ(after.count, before.count) << "and drawn the same after its vertices went";
  EXPECT_EQ(after.min, before.min);
  EXPECT_EQ(after.max, before.max);
}

// A mesh made when first drawn is made once, by the renderer, and never if nothing draws it.
TEST_F(DisplayRender, AMeshMadeWhenFirstDrawnIsMadeOnceAndDrawsLikeOneMadeAtOnce) {
  // Both makers write to this one counter, by reference, so it must outlive any draw. The unseen
  // mesh adds 100, so a final value of 1 shows at once that the first maker ran exactly once and
  // the second did not run.
  int made = 0;
  const SharedMesh later = DrawnWhenNeeded("box", [&made] {
    ++made;
    return *demo::MakeBox(glm::vec3(1.0f));
  });
  const SharedMesh never = DrawnWhenNeeded("unseen", [&made] {
    made += 100;
    return MeshData{};
  });
  // Still zero here: wrapping a maker does not call it.
  EXPECT_EQ(made, 0);
  const auto frameWith = [](const SharedMesh& mesh) {
    FrameDescription frame;
    View3D view = BlackView();
    view.meshes.push_back(Unlit(mesh, {0, 0, 6}, {1.0f, 0.2f, 0.2f, 1.0f}));
    frame.views.push_back(view);
    return frame;
  };
  const ImageData drawnLater = Render(frameWith(later));
  Render(frameWith(later));
  EXPECT_EQ(made, 1) << "made once, on its first draw; the unseen one never";
  EXPECT_TRUE(later->positions.empty()) << "the renderer keeps the only copy";
  // The same box made up front is the yardstick; equal counts and corners mean that the late one
  // lost nothing on the way.
  const ImageData drawnAtOnce = Render(frameWith(demo::MakeBox(glm::vec3(1.0f))));
  const auto red = [](glm::ivec4 p) { return p.r > 150 && p.g < 100; };
  const Box a = Find(drawnLater, red);
  const Box b = Find(drawnAtOnce, red);
  EXPECT_GT(a.count, 500);
  EXPECT_EQ(a.count, b.count);
  EXPECT_EQ(a.min, b.min);
  EXPECT_EQ(a.max, b.max);
}

TEST_F(DisplayRender, MalformedMeshIsLoggedAndLeftOut) {
  auto broken = std::make_shared<MeshData>();
  broken->name = "broken";
  broken->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Three positions allow indices 0 to 2, so 7 would read past the vertices. The mesh is left out,
  // the frame is still finished, and the error gives the mesh's name so that it can be found.
  broken->indices = {0, 1, 7};
  Log::Capture capture;
  FrameDescription frame;
  View3D view = BlackView();
  view.meshes.push_back(Unlit(broken, {0, 0, 3}, {1, 1, 1, 1}));
  frame.views.push_back(view);
  const ImageData shot = Render(frame);
  EXPECT_EQ(Find(shot, [](glm::ivec4 p) { return !NearlyBlack(p); }).count, 0);
  EXPECT_TRUE(capture.Contains(LogLevel::kError, "'broken'"));
}

// Nothing has been drawn in this test, so there is no picture to save: the call returns false and
// explains itself in error.
TEST_F(DisplayRender, ScreenshotBeforeAnyFrameSaysSo) {
  std::string error;
  EXPECT_FALSE(renderer_->Screenshot(::testing::TempDir() + "/never.png", error));
  EXPECT_FALSE(error.empty());
}

TEST_F(DisplayRender, DemoFrameDrawsEveryKindOfItem) {
  const demo::DemoAssets assets;
  // Built for the window's real drawable size, so that the layout matches the picture being read.
  const ImageData shot = Render(demo::BuildDemoFrame(assets, window_->DrawableSize(), 1.0));
  std::string error;
  EXPECT_TRUE(WritePng(::testing::TempDir() + "/display_demo.png", shot, error)) << error;
  EXPECT_GT(renderer_->Stats().drawCalls, 10);
  // Looks only at the top 100 rows, so white elsewhere in the scene cannot stand in for the name
  // text.
  EXPECT_GT(Find(shot, [](glm::ivec4 p) { return p.r > 200 && p.g > 200 && p.b > 200; },
                 {0, 0, kWidth, 100})
                .count,
            50)
      << "the white name text in the top panel";
}

}  // namespace
}  // namespace engine::desktop::testing
