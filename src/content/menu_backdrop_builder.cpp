// The main menu's backdrop behind the cat's stage, and each map's dress for it: the sky from
// overhead down to the horizon, a line of far hills in the horizon's shade, a cloud in the
// map's cloud colour and the sea's waves in its sea colour.
#include <algorithm>
#include <cmath>
#include <memory>

#include "content/procedural/scenery_meshes.h"
#include "content/procedural/sprites.h"
#include "content/remembered_pictures.h"
#include "content/scene_parts.h"
#include "core/game_manager.h"
#include "platform/core/named_assets.h"
#include "platform/ui/graphic.h"

namespace content {

namespace {

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Pixels lie row by row, four bytes each: in a picture 4 wide, x 1 and y 2 start at byte (2 * 4 +
// 1) * 4 = 36. The caller keeps x and y inside the picture.
void Put(engine::ImageData& image, int x, int y, engine::Color c) {
  const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
  image.rgba[at] = Byte(c.r);
  image.rgba[at + 1] = Byte(c.g);
  image.rgba[at + 2] = Byte(c.b);
  image.rgba[at + 3] = Byte(c.a);
}

// Gives a at t 0 and b at t 1. The result is opaque whatever alpha the two colours have.
engine::Color Mix(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.f};
}

engine::ImageData NewImage(std::string name, int width, int height) {
  engine::ImageData image;
  image.name = std::move(name);
  image.width = width;
  image.height = height;
  // All zero means fully clear, which the hills rely on: they write no pixel where the sky should
  // show through.
  image.rgba.assign(static_cast<std::size_t>(width * height * 4), 0);
  return image;
}

// Rows top to bottom: the overhead colour fading into the horizon's.
engine::ImageData SkyPicture(const MapContent& map) {
  // Four columns are enough, as the colour changes only from row to row. Dividing by height - 1
  // brings the last row to exactly the horizon's colour.
  engine::ImageData image = NewImage("menu_sky_" + map.id, 4, 128);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      Put(image, x, y, Mix(map.skyColor, map.backgroundColor, static_cast<float>(y) / static_cast<float>(image.height - 1)));
  return image;
}

// Two rows of rolling hills, the nearer one darker, clear sky above them.
engine::ImageData HillsPicture(const MapContent& map) {
  engine::ImageData image = NewImage("menu_hills_" + map.id, 512, 128);
  const engine::Color far = Shade(map.backgroundColor, 0.82f);
  const engine::Color nearer = Shade(map.backgroundColor, 0.66f);
  for (int x = 0; x < image.width; ++x) {
    const float u = static_cast<float>(x) / static_cast<float>(image.width);
    // Each wave makes a whole number of cycles across the width (2 and 5 here, 3 for the nearer
    // row), so the outlines meet at the left and right edges.
    const float farTop = 0.35f + 0.12f * std::sin(u * 6.283f * 2.f + 0.7f) + 0.05f * std::sin(u * 6.283f * 5.f);
    const float nearTop = 0.6f + 0.1f * std::sin(u * 6.283f * 3.f + 2.1f);
    for (int y = 0; y < image.height; ++y) {
      const float v = static_cast<float>(y) / static_cast<float>(image.height);
      // v grows downwards, so a hill fills everything below its top. The nearer row is tested
      // first to cover the far one. At x 0 the tops are about 0.427 and 0.686: rows 0 to 54 stay
      // clear, 55 to 87 are far hills and 88 to 127 nearer ones.
      if (v >= nearTop) {
        Put(image, x, y, nearer);
      } else if (v >= farTop) {
        Put(image, x, y, far);
      }
    }
  }
  return image;
}

std::shared_ptr<engine::Material> NewBackdropMaterial(std::string name, engine::Color color) {
  auto material = std::make_shared<engine::Material>();
  material->name = std::move(name);
  material->color = color;
  return material;
}

}  // namespace

// Hangs the backdrop beside the stage, under the same parent, so moving the stage itself leaves it
// in place. The sky and hills get no picture here; DressMapForMenu makes those for each map.
MenuBackdrop BuildMenuBackdrop(engine::Scene& scene, const World& world, bool withMeshes) {
  MenuBackdrop backdrop;
  engine::Transform* stage = world.stage->parent();
  engine::GameObject& root = scene.CreateGameObject("MenuBackdrop", stage);
  // Far behind the cat, as the menu camera looks at it.
  engine::GameObject& sky = scene.CreateGameObject("MenuSky", &root.transform());
  sky.transform().SetLocalPosition({0.f, 12.f, -80.f});
  backdrop.sky = &sky.AddComponent<engine::SpriteRenderer>();
  backdrop.sky->size = {200.f, 110.f};
  backdrop.sky->faceCamera = true;
  engine::GameObject& hills = scene.CreateGameObject("MenuHills", &root.transform());
  hills.transform().SetLocalPosition({0.f, 1.5f, -50.f});
  backdrop.hills = &hills.AddComponent<engine::SpriteRenderer>();
  backdrop.hills->size = {130.f, 16.f};
  backdrop.hills->faceCamera = true;
  engine::GameObject& cloud = scene.CreateGameObject("MenuCloud", &root.transform());
  // Off to the side and far back, clear of the counters along the top.
  cloud.transform().SetLocalPosition({9.f, 7.f, -40.f});
  cloud.transform().SetLocalScale(engine::Vector3(2.2f));
  backdrop.cloud = &cloud.AddComponent<engine::MeshRenderer>();
  backdrop.cloud->castShadows = false;
  backdrop.cloud->sharedMaterial = world.cloudMaterial;
  // Without meshes the renderer still exists, so the pointer handed on for wiring stays valid.
  if (withMeshes) backdrop.cloud->mesh = engine::OnlyDrawn(procedural::Cloud(11));
  // The world's own sea, not a copy: a material set through this pointer changes the sea in the
  // world.
  backdrop.waves = world.seaRenderer;
  return backdrop;
}

void DressMapForMenu(MapObject& map, const MapContent& content) {
  const engine::Color& sea = content.skyColor;
  const engine::Color& land = content.backgroundColor;
  // The key carries the id and both colours the sky is drawn from, so a different colour makes a
  // different key. The hills use only the horizon's colour, so their key leaves the overhead one
  // out.
  auto sky = RememberedPicture(
      PictureKey("menu_sky", content.id, sea.r, sea.g, sea.b, sea.a, land.r, land.g, land.b, land.a),
      [&] { return SkyPicture(content); });
  auto hills = RememberedPicture(
      PictureKey("menu_hills", content.id, land.r, land.g, land.b, land.a),
      [&] { return HillsPicture(content); });
  engine::NamedAssets::Add(sky);  // a script may name them
  engine::NamedAssets::Add(hills);
  // Moved only after the registration above, which still needs both pointers.
  map.skySprite = std::move(sky);
  map.bgSprite = std::move(hills);
  map.cloudMat = NewBackdropMaterial("Cloud " + content.id, content.cloudColor);
  map.waveMat = NewBackdropMaterial("Sea " + content.id, content.seaColor);
  // The same key for every map, as the wave picture does not depend on the map; the material's
  // colour gives each sea its tint.
  map.waveMat->mainTexture = RememberedPicture("waves", [] { return procedural::WaveTexture(); });
}

void WireMainMenuView(GameManager& gm, engine::Scene& scene, const MenuBackdrop& backdrop,
                      engine::Camera& menuCamera, const MainMenu& menu) {
  gm.skyRenderer = backdrop.sky;
  gm.bgRenderer = backdrop.hills;
  gm.cloudMR = backdrop.cloud;
  gm.waveMR = backdrop.waves;
  gm.cameras = {&menuCamera};
  gm.rawImages = {menu.view};
  // Inactive objects count too, since panels such as the level-up screen are built switched off.
  // The scalers are appended, so this runs once per GameManager, after the last canvas is built.
  for (engine::GameObject* root : scene.rootObjects())
    for (engine::CanvasScaler* scaler : root->GetComponentsInChildren<engine::CanvasScaler>(/*includeInactive=*/true))
      gm.canvases.emplace_back(scaler);
}

}  // namespace content
