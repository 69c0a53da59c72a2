#pragma once
// A small map built in code for match tests: a square floating platform with the "Map"
// trigger over it, the "Eliminate" zone below it, two bouncing obstacles tagged
// "Interactable", spawn points on a circle around the middle, and an optional splash template
// that puts itself out after its effect.
#include <string>
#include <vector>

#include "core/map_object.h"
#include "platform/components/physics_components.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace testsupport {

// A splash that goes out by itself once its effect is over, so the pool can reuse it.
class SplashLifetime final : public engine::Behaviour {
  ENGINE_COMPONENT(SplashLifetime)

 public:
  float lifetime = 0.6f;
  void OnEnable() override { age_ = 0.f; }
  void Update() override {
    age_ += engine::Time::deltaTime();
    if (age_ >= lifetime) gameObject().SetActive(false);
  }

 private:
  float age_ = 0.f;
};

struct ArenaSpec {
  std::string id = "TEST";
  std::string name = "Test Arena";
  int spawnPoints = 8;
  float halfSize = 6.f;        // the platform is twice this on each side
  float spawnRadius = 4.f;     // spawn points stand on this circle around the middle
  float eliminateDepth = 6.f;  // how far below the platform the zone lies
  bool withSplash = true;
  bool withMeshes = false;  // draw meshes (the navigation surface uses the collider's)
};

struct TestArena {
  ArenaSpec spec;
  MapObject map;
  engine::GameObject* root = nullptr;  // the map's arena (mapModel)
  engine::MeshCollider* platform = nullptr;
  engine::BoxCollider* mapTrigger = nullptr;
  engine::BoxCollider* eliminateZone = nullptr;
  std::vector<engine::GameObject*> obstacles;
  engine::GameObject* splashTemplate = nullptr;
};

inline constexpr float kObstacleBumpPower = 600.f;

// Builds the arena under `parent` (the match's navigation surface), inactive like every map
// that is not being played.
TestArena BuildTestArena(engine::Scene& scene, const ArenaSpec& spec, engine::Transform* parent);

}  // namespace testsupport
