// From every spawn point of every shipped map, the camera's opening shot and its follow shot
// show the arena (its middle is in the picture, not only sea) and the player's cat (no
// obstacle stands between the camera and the cat).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "cat/camera_follow.h"
#include "content/content_data.h"
#include "content/content_location.h"
#include "content/main_scene.h"
#include "content/procedural/arena_meshes.h"
#include "platform/components/render_components.h"
#include "support/game_fixture.h"

namespace {

constexpr float kPortraitAspect = 720.f / 1280.f;  // the game's window
constexpr float kMargin = 0.9f;                     // of the half-width and half-height
constexpr float kCatBodyHeight = 0.45f;             // a cat's middle above its spawn point

struct Shot {
  const char* name;
  engine::Vector3 position;
};

// Where a world point lands in the picture: x and y from -1 to 1 across it, in front when
// depth > 0.
struct Projected {
  glm::vec2 ndc;
  float depth;
};

Projected Project(const engine::Vector3& point, const engine::Vector3& camera,
                  const engine::Quaternion& rotation, float fovDegrees) {
  const glm::vec3 local = glm::inverse(rotation) * (point - camera);
  const float tanHalf = std::tan(glm::radians(fovDegrees) / 2.f);
  if (local.z <= 1e-3f) return {{0.f, 0.f}, local.z};
  return {{local.x / (local.z * tanHalf * kPortraitAspect), local.y / (local.z * tanHalf)}, local.z};
}

// An obstacle as an upright cylinder round its mesh.
struct Column {
  glm::vec2 centre;
  float radius;
  float height;
};

Column ColumnOf(const content::ObstacleContent& obstacle) {
  const engine::MeshData mesh = content::procedural::Obstacle(obstacle.kind);
  float radius = 0.f, height = 0.f;
  for (const glm::vec3& p : mesh.positions) {
    radius = std::max(radius, std::hypot(p.x, p.z));
    height = std::max(height, p.y);
  }
  return {{obstacle.position.x, obstacle.position.z}, radius * obstacle.scale, height * obstacle.scale};
}

bool SegmentMeetsColumn(const glm::vec3& from, const glm::vec3& to, const Column& column) {
  for (int i = 0; i <= 200; ++i) {
    const glm::vec3 p = glm::mix(from, to, static_cast<float>(i) / 200.f);
    if (p.y <= column.height && glm::distance(glm::vec2(p.x, p.z), column.centre) < column.radius)
      return true;
  }
  return false;
}

class ArenaCameraTest : public testsupport::GameFixture {};

TEST_F(ArenaCameraTest, FromEverySpawnPointTheOpeningAndTheFollowShotShowTheArenaAndTheCat) {
  std::string error;
  const auto data = content::LoadContent(content::BuiltInContentPath(), &error);
  ASSERT_TRUE(data) << error;
  content::BuildMainScene(scene(), *data, {.withMeshes = false});
  engine::GameObject* rig = scene().FindPath("/CameraRig");
  engine::GameObject* cameraObject = scene().FindPath("/CameraRig/MainCharacterCam");
  ASSERT_TRUE(rig && cameraObject);
  const auto* follow = rig->GetComponent<CameraFollow>();
  const auto* camera = cameraObject->GetComponent<engine::Camera>();
  ASSERT_TRUE(follow && camera);
  // The rig carries the camera to the cat plus the offset; the camera keeps its own turn.
  const engine::Quaternion rotation = cameraObject->transform().localRotation();
  // A new match starts at 0 points; the follow offset then counts one growth step.
  const engine::Vector3 followOffset =
      follow->defaultOffset + engine::Vector3(0.f, follow->offsetYIncrement, follow->offsetZIncrement);

  for (const content::MapContent& map : data->maps) {
    engine::GameObject* arena = scene().FindPath("/Arenas/Arena_" + map.id);
    ASSERT_NE(arena, nullptr) << map.id;
    const engine::Vector3 middle = arena->transform().position();
    for (std::size_t i = 0; i < map.spawnPoints.size(); ++i) {
      engine::GameObject* spawn = scene().FindPath("/Arenas/Arena_" + map.id + "/Spawn" + std::to_string(i));
      ASSERT_NE(spawn, nullptr) << map.id << " spawn " << i;
      const engine::Vector3 cat = spawn->transform().position();
      const engine::Vector3 catBody = cat + engine::Vector3(0.f, kCatBodyHeight, 0.f);
      for (const Shot& shot : {Shot{"opening", cat + follow->introOffset}, Shot{"follow", cat + followOffset}}) {
        const std::string where = map.id + " spawn " + std::to_string(i) + ", " + shot.name + " shot";
        const Projected centre = Project(middle, shot.position, rotation, camera->fieldOfView);
        EXPECT_GT(centre.depth, 0.f) << where << ": the arena's middle is behind the camera";
        EXPECT_LT(std::abs(centre.ndc.x), kMargin) << where << ": the arena's middle is off the side";
        EXPECT_LT(std::abs(centre.ndc.y), kMargin) << where << ": the arena's middle is off the top or bottom";
        const Projected body = Project(catBody, shot.position, rotation, camera->fieldOfView);
        EXPECT_GT(body.depth, 0.f) << where << ": the cat is behind the camera";
        EXPECT_LT(std::abs(body.ndc.x), kMargin) << where << ": the cat is off the side";
        EXPECT_LT(std::abs(body.ndc.y), kMargin) << where << ": the cat is off the top or bottom";
        for (std::size_t o = 0; o < map.obstacles.size(); ++o)
          EXPECT_FALSE(SegmentMeetsColumn(shot.position, catBody, ColumnOf(map.obstacles[o])))
              << where << ": obstacle " << o << " stands between the camera and the cat";
      }
    }
  }
}

}  // namespace
