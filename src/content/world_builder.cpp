// The world around the arenas: light, sea, sky, clouds, the camera and the menu stage.
#include <memory>

#include "behaviours/offset_material_scroller.h"
#include "content/procedural/platform_mesh.h"
#include "content/procedural/scenery_meshes.h"
#include "content/procedural/sprites.h"
#include "content/remembered_pictures.h"
#include "content/scene_parts.h"
#include "platform/components/media_components.h"
#include "platform/components/physics_components.h"

namespace content {

namespace {

engine::SharedMaterial NewMaterial(std::string name, engine::Color color, bool unlit = false) {
  auto m = std::make_shared<engine::Material>();
  m->name = std::move(name);
  m->color = color;
  m->unlit = unlit;
  return m;
}

engine::MeshRenderer& AddMesh(engine::GameObject& o, engine::MeshData mesh,
                              engine::SharedMaterial material) {
  auto& r = o.AddComponent<engine::MeshRenderer>();
  r.mesh = engine::OnlyDrawn(std::move(mesh));
  r.sharedMaterial = std::move(material);
  return r;
}

}  // namespace

engine::Color Shade(engine::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

World BuildWorld(engine::Scene& scene, const MapContent& firstMap, bool withMeshes) {
  World world;
  engine::GameObject& light = scene.CreateGameObject("Light");
  light.transform().SetRotation(engine::Euler(50.f, -30.f, 0.f));
  light.AddComponent<engine::Light>();

  // The arenas all stand at the middle of the world; the menu stage floats off to one side,
  // so the camera can look at either.
  engine::GameObject& arenas = scene.CreateGameObject("Arenas");
  world.arenas = &arenas.transform();
  engine::GameObject& mid = scene.CreateGameObject("MapMidPoint");
  world.mapMidPoint = &mid.transform();
  world.particlePocket = &scene.CreateGameObject("ParticlePocket").transform();
  world.bulletPocket = &scene.CreateGameObject("BulletPocket").transform();

  engine::GameObject& stageRoot = scene.CreateGameObject("MenuStage");
  stageRoot.transform().SetPosition({40.f, 0.f, 0.f});
  // Neither turned nor scaled: the player's cat stays under this anchor in the match, and its
  // drive adds world directions to its local position.
  engine::GameObject& stage = scene.CreateGameObject("MainMenuCatPos", &stageRoot.transform());
  world.stage = &stage.transform();
  // A small island of its own under the menu cat, solid so the cat stands on it: the convex
  // hull of the drawn island, whose flat top is all the cat ever touches. As the drawn
  // triangles, the bands of that top under the cat's three bumpers cost the physics more each
  // step than a match of cats on a convex map does, and the menu cat stands there through
  // every start-up and set-up.
  engine::GameObject& island = scene.CreateGameObject("StageIsland", &stageRoot.transform());
  constexpr float kIslandSize = 1.4f;
  auto& islandCollider = island.AddComponent<engine::MeshCollider>();
  // Made once per process: the simulator builds a scene for every match.
  static const auto islandSolid = std::make_shared<const engine::MeshData>(
      procedural::PlatformSolid(procedural::PlatformShape::kDisc, kIslandSize));
  islandCollider.sharedMesh = islandSolid;
  islandCollider.convex = true;
  if (withMeshes) {
    auto& islandRenderer = island.AddComponent<engine::MeshRenderer>();
    islandRenderer.mesh =
        engine::OnlyDrawn(procedural::Platform(procedural::PlatformShape::kDisc, kIslandSize));
    islandRenderer.sharedMaterial = NewMaterial("Stage", engine::Color::White());
    islandRenderer.castShadows = false;  // it takes the cat's shadow; its own falls on nothing
  }

  // The menu looks at the stage from in front of the cat.
  engine::GameObject& menuCameraObject = scene.CreateGameObject("MenuCamera");
  auto& menuCamera = menuCameraObject.AddComponent<engine::Camera>();
  world.menuCamera = &menuCameraObject;
  menuCamera.fieldOfView = 60.f;
  menuCamera.depth = -1.f;
  menuCamera.backgroundColor = firstMap.backgroundColor;
  // The cat faces +Z on the stage: the menu camera stands in front of it.
  menuCameraObject.transform().SetPosition(stageRoot.transform().position() +
                                           engine::Vector3(0.9f, 1.5f, 2.9f));
  menuCameraObject.transform().LookAt(stageRoot.transform().position() +
                                      engine::Vector3(0.f, 0.75f, 0.f));

  // The match camera rides a rig that the follow behaviour moves to the player's cat plus its
  // offset; the camera itself looks down and ahead at the cat from there. It comes on with
  // the match and draws over the menu's.
  engine::GameObject& rig = scene.CreateGameObject("CameraRig");
  world.cameraRig = &rig;
  engine::GameObject& cameraObject = scene.CreateGameObject("MainCharacterCam", &rig.transform());
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.fieldOfView = 60.f;
  camera.backgroundColor = firstMap.backgroundColor;
  cameraObject.AddComponent<engine::AudioListener>();
  cameraObject.transform().SetLocalRotation(engine::Euler(50.f, 0.f, 0.f));
  cameraObject.SetActive(false);
  world.camera = &camera;
  // The result screen's effects have their own camera, drawing into a small target of its own
  // while the screen is up.
  engine::GameObject& particleCamObject =
      scene.CreateGameObject("ParticleCam", &cameraObject.transform());
  auto& particleCam = particleCamObject.AddComponent<engine::Camera>();
  particleCam.clearColor = false;
  particleCam.depth = 1.f;
  particleCam.targetTexture = 2;
  particleCam.targetSize = {128.f, 128.f};
  particleCamObject.SetActive(false);
  world.particleCam = &particleCam;

  world.seaMaterial = NewMaterial("Sea", firstMap.seaColor);
  world.seaMaterial->mainTexture =
      RememberedPicture("waves", [] { return procedural::WaveTexture(); });
  world.cloudMaterial = NewMaterial("Cloud", firstMap.cloudColor);

  // The sea is there without meshes too: the main menu dresses its waves for the current map.
  engine::GameObject& sea = scene.CreateGameObject("Sea");
  sea.transform().SetPosition({0.f, -4.f, 0.f});
  auto& seaRenderer = sea.AddComponent<engine::MeshRenderer>();
  seaRenderer.sharedMaterial = world.seaMaterial;
  world.seaRenderer = &seaRenderer;
  if (!withMeshes) return world;

  seaRenderer.mesh = engine::OnlyDrawn(procedural::Sea());
  seaRenderer.castShadows = false;
  seaRenderer.receiveShadows = false;  // far below everything that casts
  auto& scroller = sea.AddComponent<OffsetMaterialScroller>();
  scroller.myRenderer = &seaRenderer;
  scroller.scrollSpeed = 0.05f;
  scroller.scrollHorizontal = true;
  scroller.scrollVertical = true;

  engine::GameObject& sky = scene.CreateGameObject("Sky");
  AddMesh(sky,
          procedural::SkyDome(500.f, {firstMap.skyColor.r, firstMap.skyColor.g, firstMap.skyColor.b},
                              {firstMap.backgroundColor.r, firstMap.backgroundColor.g,
                               firstMap.backgroundColor.b}),
          NewMaterial("Sky", engine::Color::White(), true));

  engine::GameObject& clouds = scene.CreateGameObject("Clouds");
  const engine::Vector3 cloudPlaces[] = {{-18.f, 9.f, 30.f}, {22.f, 12.f, 40.f}, {5.f, 14.f, 60.f},
                                         {48.f, 6.f, 12.f}, {30.f, 8.f, -14.f}};
  std::uint32_t seed = 1;
  for (const engine::Vector3& p : cloudPlaces) {
    engine::GameObject& cloud = scene.CreateGameObject("Cloud", &clouds.transform());
    cloud.transform().SetPosition(p);
    cloud.transform().SetLocalScale(engine::Vector3(2.5f));
    AddMesh(cloud, procedural::Cloud(seed++), world.cloudMaterial).castShadows = false;
  }

  return world;
}

}  // namespace content
