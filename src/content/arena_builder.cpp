#include "content/arena_builder.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>

#include "audio/audio_manager_child.h"
#include "behaviours/timed_object_disabler.h"
#include "cat/critical_hit_spot.h"
#include "cat/ground_checker.h"
#include "cat/interactable_bump.h"
#include "content/collision_layers.h"
#include "content/procedural/arena_meshes.h"
#include "content/procedural/notice_pictures.h"
#include "content/procedural/platform_mesh.h"
#include "platform/components/media_components.h"
#include "platform/components/physics_components.h"
#include "platform/components/render_components.h"

namespace content {

namespace {

engine::GameObject& Child(engine::Scene& scene, engine::GameObject& parent, std::string name,
                          engine::Vector3 localPosition) {
  engine::GameObject& child = scene.CreateGameObject(std::move(name), &parent.transform());
  child.transform().SetLocalPosition(localPosition);
  return child;
}

engine::SharedMaterial Material(std::string name, engine::Color color) {
  auto m = std::make_shared<engine::Material>();
  m->name = std::move(name);
  m->color = color;
  return m;
}

// The walkable top as a fan of few, large triangles round the middle: what bodies rest on
// and paths are built on. The drawn top has thin bands for its colours, and every triangle
// under a cat costs the physics a contact test each step.
engine::MeshData CollisionTop(procedural::PlatformShape shape, float size) {
  const std::vector<glm::vec2> outline = procedural::PlatformOutline(shape, size);
  engine::MeshData mesh;
  mesh.name = "platform_collision_top";
  mesh.positions.push_back(engine::Vector3(0.f));
  for (const glm::vec2& p : outline) mesh.positions.push_back({p.x, 0.f, p.y});
  mesh.normals.assign(mesh.positions.size(), engine::kUp);
  const auto count = static_cast<std::uint32_t>(outline.size());
  for (std::uint32_t i = 0; i < count; ++i)
    mesh.indices.insert(mesh.indices.end(), {0u, 1u + i, 1u + (i + 1) % count});
  return mesh;
}

// Whether the outline turns the same way at every corner (points in a straight run count as
// turning neither way): then the top is its own convex hull.
bool IsConvex(const std::vector<glm::vec2>& outline) {
  int turns = 0;
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec2 a = outline[i], b = outline[(i + 1) % n], c = outline[(i + 2) % n];
    const glm::vec2 ab = b - a, bc = c - b;
    const float cross = ab.x * bc.y - ab.y * bc.x;
    const float scale = glm::length(ab) * glm::length(bc);
    if (std::abs(cross) <= 1e-5f * scale) continue;
    const int turn = cross > 0.f ? 1 : -1;
    if (turns != 0 && turn != turns) return false;
    turns = turn;
  }
  return n >= 3;
}

}  // namespace

BuiltArena BuildArena(engine::Scene& scene, const MapContent& content, engine::Transform* parent,
                      bool withMeshes) {
  BuiltArena arena;
  engine::GameObject& root = scene.CreateGameObject("Arena_" + content.id, parent);
  arena.root = &root;

  // Only the walkable top is solid: a cat that goes over the edge drops past the rocky sides
  // instead of catching on them, and the paths are built on the same top.
  // Where the outline is convex (a disc, a square, a hexagon) the top is one convex shape, the
  // outline itself: each cat costs one test a step instead of one per triangle under it, and a
  // cat thrown across the top slides on. As triangles, the seams of the fan catch a sliding
  // ring: a push across them lost up to half its speed and hopped the cat, so how far a push
  // carried the player's cat depended on where the seams ran.
  engine::GameObject& platform = Child(scene, root, "Platform", engine::Vector3(0.f));
  const bool convex = IsConvex(procedural::PlatformOutline(content.shape, content.size));
  auto& platformCollider = platform.AddComponent<engine::MeshCollider>();
  platformCollider.sharedMesh =
      std::make_shared<const engine::MeshData>(CollisionTop(content.shape, content.size));
  platformCollider.convex = convex;
  if (withMeshes) {
    auto& renderer = platform.AddComponent<engine::MeshRenderer>();
    // Every arena is built and one is played: its meshes are made when first drawn.
    renderer.mesh = engine::DrawnWhenNeeded(
        "platform", [shape = content.shape, size = content.size] {
          return procedural::Platform(shape, size);
        });
    renderer.sharedMaterial = Material("Platform " + content.id, engine::Color::White());
    renderer.castShadows = false;  // it takes the cats' shadows; its own falls on the sea
  }

  // The map itself is the "Map" volume: the walkable top again, as a trigger. A cat's ground
  // checker overlaps it while the cat is over the top, whatever the platform's shape, and
  // leaves it once the cat is past the edge (a box around the outline would keep a cat
  // hovering over its corners forever). It is convex where the top is.
  engine::GameObject& volume = Child(scene, root, "MapVolume", engine::Vector3(0.f));
  TagWithLayer(volume, GroundChecker::kMapTag);
  auto& mapTrigger = volume.AddComponent<engine::MeshCollider>();
  mapTrigger.isTrigger = true;
  mapTrigger.sharedMesh = platformCollider.sharedMesh;
  mapTrigger.convex = convex;

  engine::GameObject& zone = Child(scene, root, "EliminateZone", {0.f, -8.f, 0.f});
  zone.tag = "Eliminate";
  auto& zoneCollider = zone.AddComponent<engine::BoxCollider>();
  zoneCollider.size = {10.f * content.size, 1.f, 10.f * content.size};

  int index = 0;
  for (const ObstacleContent& o : content.obstacles) {
    engine::GameObject& obstacle = Child(scene, root, "Obstacle" + std::to_string(index++), o.position);
    TagWithLayer(obstacle, CriticalHitSpot::kObstacleTag);
    obstacle.transform().SetLocalRotation(engine::Euler(0.f, o.yawDegrees, 0.f));
    obstacle.transform().SetLocalScale(engine::Vector3(o.scale));
    auto& collider = obstacle.AddComponent<engine::CapsuleCollider>();
    collider.radius = 0.45f;
    collider.height = 1.4f;
    collider.center = {0.f, 0.7f, 0.f};
    auto& animator = obstacle.AddComponent<engine::Animator>();
    auto& bump = obstacle.AddComponent<InteractableBump>();
    bump.bumpPower = o.bumpPower;
    bump.objAnim = &animator;
    bump.animName = {"Idle", "Bump"};
    if (withMeshes) {
      auto& renderer = obstacle.AddComponent<engine::MeshRenderer>();
      renderer.mesh = engine::DrawnWhenNeeded(
          "obstacle", [kind = o.kind] { return procedural::Obstacle(kind); });
      renderer.sharedMaterial = Material("Obstacle", engine::Color::White());
    }
  }

  std::vector<engine::Ref<engine::Transform>> spawnPoints;
  index = 0;
  for (const engine::Vector3& p : content.spawnPoints) {
    engine::GameObject& point = Child(scene, root, "Spawn" + std::to_string(index++), p);
    spawnPoints.emplace_back(&point.transform());
  }

  // The splash where a cat goes under: a burst that puts itself out once it is over, so the
  // pool can hand it out again.
  engine::GameObject& splash = Child(scene, root, "Splash", engine::Vector3(0.f));
  auto& burst = splash.AddComponent<engine::ParticleSystem>();
  burst.burstCount = 40;
  burst.startSpeed = 4.f;
  burst.startSize = 0.25f;
  burst.startColor = content.seaColor;
  burst.duration = 0.9f;
  auto& disabler = splash.AddComponent<TimedObjectDisabler>();
  disabler.timer = 1.f;
  // And a splash to be heard, on the effect's own player.
  auto& sound = splash.AddComponent<AudioManagerChild>();
  sound.childAS = &splash.AddComponent<engine::AudioSource>();
  sound.playSFXOnEnable = true;
  sound.SFXString = "SPLASH";
  splash.SetActive(false);

  // The notice that this map is open shows the island from above.
  engine::Sprite notice;
  if (withMeshes)
    notice = std::make_shared<const engine::ImageData>(procedural::MapNoticePicture(
        content.shape, {content.seaColor.r, content.seaColor.g, content.seaColor.b}));
  arena.map = MapObject(content.id, content.name, &root, &splash, nullptr, std::move(notice), nullptr,
                        nullptr, nullptr, nullptr, std::move(spawnPoints));
  root.SetActive(false);
  return arena;
}

}  // namespace content
