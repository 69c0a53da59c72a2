// What the desktop draws per camera: only the objects on the layers that camera sees.
#include "app/frame_builder.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/components/render_components.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace {

// Any layer from 0 to 31 would do, as long as it differs from the one new objects start on, where
// the arena stays.
constexpr int kFigureLayer = 13;

// An empty mesh is enough, because the tests count the meshes in a view and never look at their
// vertices. With no parent the object becomes a root, which the "/Figure" paths rely on.
engine::MeshRenderer& AddMesh(engine::Scene& scene, const std::string& name,
                              engine::Transform* parent = nullptr) {
  engine::GameObject& object = scene.CreateGameObject(name, parent);
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.mesh = std::make_shared<engine::MeshData>();
  return renderer;
}

TEST(FrameBuilder, EachCameraDrawsOnlyTheLayersItSees) {
  engine::Scene scene;
  AddMesh(scene, "Arena");
  engine::MeshRenderer& figure = AddMesh(scene, "Figure");
  AddMesh(scene, "Hat", &figure.transform());
  AddMesh(scene, "Brim", &scene.FindPath("/Figure/Hat")->transform());
  // Called once the hat and brim are attached, so that one call on the root moves all three
  // objects.
  figure.gameObject().SetLayerRecursively(kFigureLayer);
  EXPECT_EQ(scene.FindPath("/Figure/Hat/Brim")->layer, kFigureLayer) << "the whole figure moves";

  auto& main = scene.CreateGameObject("MainCamera").AddComponent<engine::Camera>();
  // Bit n of the mask stands for layer n. This clears bit 13 alone, and the shop's mask sets bit
  // 13 alone, so no mesh is seen by both cameras.
  main.cullingMask = ~(1 << kFigureLayer);
  auto& shop = scene.CreateGameObject("ShopCamera").AddComponent<engine::Camera>();
  shop.cullingMask = 1 << kFigureLayer;
  shop.targetTexture = 1;
  // Views are ordered by rising depth and not by creation: the shop's camera was made second but
  // comes out as views[0].
  shop.depth = -1.f;  // into its render target before the screen

  const auto frame = app::BuildFrame(scene, {720, 1280});
  ASSERT_EQ(frame.views.size(), 2u);
  EXPECT_EQ(frame.views[0].target, 1) << "the shop's camera first, by depth";
  EXPECT_EQ(frame.views[0].meshes.size(), 3u) << "the figure, its hat and brim";
  EXPECT_EQ(frame.views[1].meshes.size(), 1u) << "the arena only";

  // A camera left as it was built sees every layer.
  main.cullingMask = ~0;
  // The arena plus the three figure objects make 4. The index stays 1 because the shop's lower
  // depth still puts its view first.
  EXPECT_EQ(app::BuildFrame(scene, {720, 1280}).views[1].meshes.size(), 4u);
  main.cullingMask = 0;
  // A mask of 0 empties the view but does not remove it, so views[1] is still there to index.
  EXPECT_TRUE(app::BuildFrame(scene, {720, 1280}).views[1].meshes.empty());
}

TEST(FrameBuilder, OnlyLayersZeroToThirtyOneCanBeSeen) {
  engine::Camera camera;
  EXPECT_TRUE(camera.Sees(0));
  EXPECT_TRUE(camera.Sees(31));
  // Shifting a 32-bit 1 by 32 or by a negative count is undefined in C++, so the layer's range has
  // to be tested before its bit.
  EXPECT_FALSE(camera.Sees(32));
  EXPECT_FALSE(camera.Sees(-1));
  camera.cullingMask = 1 << 4;
  EXPECT_TRUE(camera.Sees(4));
  EXPECT_FALSE(camera.Sees(5));
}

}  // namespace

namespace {

// The interface's quads that show a render target.
std::size_t TargetQuads(const engine::desktop::FrameDescription& frame) {
  // A renderTarget of 0 means that the quad shows no target. Elements of other shapes give a null
  // pointer from get_if and are passed over.
  std::size_t n = 0;
  for (const auto& element : frame.ui)
    if (const auto* quad = std::get_if<engine::desktop::UiQuad>(&element.shape); quad && quad->renderTarget != 0) ++n;
  return n;
}

TEST(FrameBuilder, APictureOfACameraShowsOnlyWhileTheCameraDrawsAndAnAreaFrameSaysWhere) {
  engine::Scene scene;
  engine::GameObject& canvas = scene.CreateGameObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::GameObject& view = scene.CreateGameObject("View", &canvas.transform());
  engine::RectTransform& rect = engine::RectTransformOf(view);
  // Anchors from (0,0) to (1,1) stretch the view over its whole parent, the canvas.
  rect.anchorMin = {0.f, 0.f};
  rect.anchorMax = {1.f, 1.f};
  view.AddComponent<engine::RawImage>().renderTarget = 1001;
  engine::GameObject& cameraObject = scene.CreateGameObject("MenuCamera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  // The number 1001 is all that ties this camera to the RawImage above; both sides must use the
  // same one.
  camera.DrawInto({1001, {600.f, 800.f}, 24});

  // The area has an origin as well as a size. The origin comes through in areaOrigin, while the
  // render target keeps the size given to DrawInto.
  const auto drawn = app::BuildFrame(scene, app::ScreenArea{{300, 0}, {600, 800}});
  ASSERT_EQ(drawn.renderTargets.size(), 1u);
  EXPECT_EQ(drawn.renderTargets[0].size, glm::ivec2(600, 800));
  EXPECT_EQ(TargetQuads(drawn), 1u);
  EXPECT_EQ(drawn.areaOrigin, glm::ivec2(300, 0));
  EXPECT_EQ(drawn.areaSize, glm::ivec2(600, 800));

  // Only the camera's object is switched off. The view with its RawImage stays active, so the quad
  // disappears because nothing draws its target.
  cameraObject.SetActive(false);  // the shop took over the screen
  EXPECT_EQ(TargetQuads(app::BuildFrame(scene, {600, 800})), 0u) << "left out, not drawn empty";
}

}  // namespace
