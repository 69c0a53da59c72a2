#include "support/test_arena.h"

#include <cmath>
#include <memory>

#include "cat/interactable_bump.h"
#include "content/cat_template.h"
#include "content/collision_layers.h"
#include "content/procedural/arena_meshes.h"
#include "content/procedural/platform_mesh.h"
#include "platform/components/media_components.h"
#include "platform/components/render_components.h"

namespace testsupport {

namespace {

constexpr float kPi = 3.14159265358979f;

engine::GameObject& Child(engine::Scene& scene, engine::GameObject& parent, std::string name,
                          engine::Vector3 localPosition) {
  engine::GameObject& child = scene.CreateGameObject(std::move(name), &parent.transform());
  child.transform().SetLocalPosition(localPosition);
  return child;
}

}  // namespace

TestArena BuildTestArena(engine::Scene& scene, const ArenaSpec& spec, engine::Transform* parent) {
  using content::procedural::PlatformShape;
  TestArena arena;
  arena.spec = spec;
  engine::GameObject& root = scene.CreateGameObject("Arena_" + spec.id, parent);
  arena.root = &root;

  // The platform's top lies at y = 0. It is a solid box, so a cat driven into its side is
  // pushed out again; the paths are built on a mesh of its walkable top alone.
  engine::GameObject& platform = Child(scene, root, "Platform", engine::Vector3(0.f));
  auto& platformBox = platform.AddComponent<engine::BoxCollider>();
  platformBox.center = {0.f, -0.5f, 0.f};
  platformBox.size = {2.f * spec.halfSize, 1.f, 2.f * spec.halfSize};
  auto& walkableTop = platform.AddComponent<engine::MeshCollider>();
  walkableTop.sharedMesh = std::make_shared<const engine::MeshData>(
      content::procedural::PlatformWalkableTriangles(PlatformShape::kSquare, spec.halfSize));
  arena.platform = &walkableTop;
  if (spec.withMeshes) {
    auto& renderer = platform.AddComponent<engine::MeshRenderer>();
    renderer.mesh = std::make_shared<const engine::MeshData>(
        content::procedural::Platform(PlatformShape::kSquare, spec.halfSize));
  }

  // Over the top: a cat whose ground checker (under the middle of its ring) leaves this volume
  // has left the map. It reaches a ring's radius past the edge, so a cat whose fall begins has
  // no part of its ring left on the platform to hang from.
  engine::GameObject& mapVolume = Child(scene, root, "MapVolume", engine::Vector3(0.f));
  content::TagWithLayer(mapVolume, "Map");
  auto& mapTrigger = mapVolume.AddComponent<engine::BoxCollider>();
  mapTrigger.isTrigger = true;
  mapTrigger.center = {0.f, 0.25f, 0.f};
  const float reach = 2.f * (spec.halfSize + content::kRingRadius);
  mapTrigger.size = {reach, 1.5f, reach};
  arena.mapTrigger = &mapTrigger;

  // Far below, wide enough to catch every fall.
  engine::GameObject& zone =
      Child(scene, root, "EliminateZone", engine::Vector3(0.f, -spec.eliminateDepth, 0.f));
  zone.tag = "Eliminate";
  auto& zoneCollider = zone.AddComponent<engine::BoxCollider>();
  zoneCollider.size = {8.f * spec.halfSize, 1.f, 8.f * spec.halfSize};
  arena.eliminateZone = &zoneCollider;

  // Two bouncing obstacles either side of the middle, clear of the spawn circle.
  const float obstacleX = spec.spawnRadius * 0.5f;
  for (float side : {-1.f, 1.f}) {
    engine::GameObject& obstacle = Child(scene, root, side < 0.f ? "ObstacleWest" : "ObstacleEast",
                                         engine::Vector3(side * obstacleX, 0.f, 0.f));
    content::TagWithLayer(obstacle, "Interactable");
    auto& collider = obstacle.AddComponent<engine::CapsuleCollider>();
    collider.radius = 0.45f;
    collider.height = 1.6f;
    collider.center = {0.f, 0.8f, 0.f};
    auto& animator = obstacle.AddComponent<engine::Animator>();
    auto& bump = obstacle.AddComponent<InteractableBump>();
    bump.bumpPower = kObstacleBumpPower;
    bump.objAnim = &animator;
    bump.animName = {"Idle", "Bounce"};
    if (spec.withMeshes) {
      auto& renderer = obstacle.AddComponent<engine::MeshRenderer>();
      renderer.mesh = std::make_shared<const engine::MeshData>(
          content::procedural::Obstacle(content::procedural::ObstacleKind::kBouncyPillar));
    }
    arena.obstacles.push_back(&obstacle);
  }

  // Spawn points on a circle, turned a little so none stands in line with an obstacle.
  std::vector<engine::Ref<engine::Transform>> spawnPoints;
  for (int i = 0; i < spec.spawnPoints; ++i) {
    const float angle =
        2.f * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(spec.spawnPoints);
    engine::GameObject& point =
        Child(scene, root, "Spawn" + std::to_string(i),
              {spec.spawnRadius * std::sin(angle), 0.f, spec.spawnRadius * std::cos(angle)});
    spawnPoints.emplace_back(&point.transform());
  }

  engine::Ref<engine::GameObject> splash;
  if (spec.withSplash) {
    engine::GameObject& splashObject =
        scene.CreateGameObject("Splash_" + spec.id, &root.transform());
    splashObject.SetActive(false);
    splashObject.AddComponent<engine::ParticleSystem>();
    splashObject.AddComponent<SplashLifetime>();
    arena.splashTemplate = &splashObject;
    splash = &splashObject;
  }

  arena.map = MapObject(spec.id, spec.name, &root, splash, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, std::move(spawnPoints));
  root.SetActive(false);
  return arena;
}

}  // namespace testsupport
