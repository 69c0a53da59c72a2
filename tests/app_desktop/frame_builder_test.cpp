// What the desktop draws per camera: only the objects on the layers that camera sees.
#include "app/frame_builder.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/components/render_components.h"
#include "platform/core/scene.h"

namespace {

constexpr int kFigureLayer = 13;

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
  figure.gameObject().SetLayerRecursively(kFigureLayer);
  EXPECT_EQ(scene.FindPath("/Figure/Hat/Brim")->layer, kFigureLayer) << "the whole figure moves";

  auto& main = scene.CreateGameObject("MainCamera").AddComponent<engine::Camera>();
  main.cullingMask = ~(1 << kFigureLayer);
  auto& shop = scene.CreateGameObject("ShopCamera").AddComponent<engine::Camera>();
  shop.cullingMask = 1 << kFigureLayer;
  shop.targetTexture = 1;
  shop.depth = -1.f;  // into its render target before the screen

  const auto frame = app::BuildFrame(scene, {720, 1280});
  ASSERT_EQ(frame.views.size(), 2u);
  EXPECT_EQ(frame.views[0].target, 1) << "the shop's camera first, by depth";
  EXPECT_EQ(frame.views[0].meshes.size(), 3u) << "the figure, its hat and brim";
  EXPECT_EQ(frame.views[1].meshes.size(), 1u) << "the arena only";

  // A camera left as it was built sees every layer.
  main.cullingMask = ~0;
  EXPECT_EQ(app::BuildFrame(scene, {720, 1280}).views[1].meshes.size(), 4u);
  main.cullingMask = 0;
  EXPECT_TRUE(app::BuildFrame(scene, {720, 1280}).views[1].meshes.empty());
}

TEST(FrameBuilder, OnlyLayersZeroToThirtyOneCanBeSeen) {
  engine::Camera camera;
  EXPECT_TRUE(camera.Sees(0));
  EXPECT_TRUE(camera.Sees(31));
  EXPECT_FALSE(camera.Sees(32));
  EXPECT_FALSE(camera.Sees(-1));
  camera.cullingMask = 1 << 4;
  EXPECT_TRUE(camera.Sees(4));
  EXPECT_FALSE(camera.Sees(5));
}

}  // namespace
