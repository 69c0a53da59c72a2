#pragma once
// A main scene with everything a match needs: the game manager with its match screens,
// camera, stick, names, colours, flags and rank table; the cat manager with a few cat
// templates; and one or more test arenas under the match's navigation surface.
#include <string>
#include <vector>

#include "cat/camera_follow.h"
#include "cat/movement_analog.h"
#include "collection/cat_manager.h"
#include "core/game_manager.h"
#include "platform/components/nav_components.h"
#include "support/test_arena.h"

namespace engine {
class Text;
}  // namespace engine

namespace testsupport {

struct TemplateSpec {
  std::string id;
  int rarity = 0;
};

struct MatchSceneSpec {
  std::vector<TemplateSpec> cats = {{"BAL_0", 0}, {"TAB_1", 0}, {"SIA_2", 1}, {"PER_3", 1}};
  std::vector<ArenaSpec> arenas = {ArenaSpec{}};
  std::vector<int> mapSequence = {0};
  int maxEnemyCount = 5;
  int nameCount = 8;
  int colorCount = 8;
  int flagCount = 3;
  // One rank row per entry, with that many special bots.
  std::vector<int> specialAmounts = {0, 2, 5};
  bool withMeshes = false;
};

struct MatchScene {
  GameManager* gameManager = nullptr;
  CatManager* catManager = nullptr;
  std::vector<Bonkling*> templates;
  std::vector<TestArena> arenas;
  engine::NavMeshSurface* surface = nullptr;
  engine::Transform* midPoint = nullptr;
  engine::Transform* particlePocket = nullptr;
  MovementAnalog* stick = nullptr;
  CameraFollow* cameraFollow = nullptr;
  engine::Text* killCountText = nullptr;
  engine::Text* killFeedText = nullptr;
};

// Distinct, recognisable per-cat data of the scene.
std::string TestBotName(int index);
engine::Color TestCatColor(int index);

MatchScene BuildMatchScene(engine::Scene& scene, const MatchSceneSpec& spec = {});

}  // namespace testsupport
