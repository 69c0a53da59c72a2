/*
 * Builds the small arena, the game manager and the cats that the cat tests play with. The
 * constructor lays out the floor, the map volume, the elimination zone and an empty match;
 * AddPlayer and AddBot then build cats from the template, place them and enter them in the
 * manager's list. Time moves on only when a test calls Frames or a helper built on it, so a test
 * can set fields between steps and read forces that are still pending. The match does not run
 * until the test calls StartMatch.
 */
#include "cat/cat_fixture.h"

#include <memory>

#include "content/cat_template.h"
#include "content/collision_layers.h"
#include "content/procedural/platform_mesh.h"
#include "platform/components/nav_components.h"
#include "platform/scene_bridge/scene_bridge.h"
#include "platform/ui/text.h"

namespace cattest {

CatTest::CatTest() {
  engine::InstallSceneBridge(scene());
  content::SetUpCollisionLayers(scene());

  engine::GameObject& arena = scene().CreateGameObject("Arena");
  surface = &arena.AddComponent<engine::NavMeshSurface>();
  engine::GameObject& platform = scene().CreateGameObject("Platform", &arena.transform());
  platform.AddComponent<engine::MeshCollider>().sharedMesh =
      std::make_shared<const engine::MeshData>(
          content::procedural::Platform(content::procedural::PlatformShape::kSquare, kMapHalfSize));

  engine::GameObject& ledge = scene().CreateGameObject("Ledge", &arena.transform());
  // The ledge fills the gap from x = -35 to x = -15: its centre is (-35 - 15) / 2 = -25 and its
  // width 20. At a height of 1 and centred at -0.5, its top is level with the platform.
  ledge.transform().SetPosition({(kLedgeWestEnd - kMapHalfSize) / 2.f, -0.5f, 0.f});
  ledge.AddComponent<engine::BoxCollider>().size = {-kMapHalfSize - kLedgeWestEnd, 1.f,
                                                    2.f * kMapHalfSize};

  engine::GameObject& mapVolume = scene().CreateGameObject("MapVolume", &arena.transform());
  content::TagWithLayer(mapVolume, "Map");
  auto& mapTrigger = mapVolume.AddComponent<engine::BoxCollider>();
  mapTrigger.isTrigger = true;
  // The volume reaches from y = -0.5 to y = 1, so a cat standing on the platform at y = 0 is
  // inside it.
  mapTrigger.center = {0.f, 0.25f, 0.f};
  mapTrigger.size = {2.f * kMapHalfSize, 1.5f, 2.f * kMapHalfSize};

  zone = &scene().CreateGameObject("EliminateZone", &arena.transform());
  zone->tag = "Eliminate";
  // The centre sits half the box's height below kZoneTop, which puts the top face at -2.5. The box
  // is solid, not a trigger, so touching it is reported as a collision.
  zone->transform().SetPosition({0.f, kZoneTop - 0.5f, 0.f});
  zone->AddComponent<engine::BoxCollider>().size = {100.f, 1.f, 100.f};

  engine::GameObject& manager = scene().CreateGameObject("GameManager");
  gameManager = &manager.AddComponent<GameManager>();
  engine::GameObject& feed = scene().CreateGameObject("KillFeed", &manager.transform());
  killFeedText = &feed.AddComponent<engine::Text>();
  gameManager->killFeedText = killFeedText;

  templates_ = &scene().CreateGameObject("Cats");
}

Bonkling& CatTest::BuildCat(const std::string& id) {
  content::CatTemplateSpec spec;
  spec.id = id;
  spec.catName = id;
  spec.withMeshes = false;
  return content::BuildCatTemplate(scene(), spec, &templates_->transform());
}

void CatTest::Frames(int count) {
  for (int i = 0; i < count; ++i) runner().StepWith(kFrame);
}

Bonkling& CatTest::AddPlayer(engine::Vector3 position, float yaw) {
  Bonkling& cat = BuildCat("PLAYER");
  cat.isMainCharacter = true;
  // The role flag is set before the reset, while number, name and pose come after it, so the reset
  // cannot overwrite them.
  cat.FactoryReset();
  cat.playerNumber = 0;
  cat.playerName = "YOU";
  cat.transform().SetPosition(position);
  cat.transform().SetRotation(engine::Euler(0.f, yaw, 0.f));
  // The player's heading is also kept as an angle of its own, so it has to agree with the rotation
  // just set.
  cat.eulerAngleY = yaw;
  cat.gameObject().SetActive(true);
  gameManager->mainCharacterBonklingRef = &cat;
  // The player's cat goes to the front of the list even when bots were added earlier.
  gameManager->inMatchBonkling.insert(gameManager->inMatchBonkling.begin(), &cat);
  gameManager->maxEnemyCount = static_cast<int>(gameManager->inMatchBonkling.size()) - 1;
  return cat;
}

Bonkling& CatTest::AddBot(engine::Vector3 position, float yaw, int points) {
  // Bot numbers start at 1 because 0 belongs to the player's cat.
  const int number = nextBotNumber_++;
  Bonkling& cat = BuildCat("BOT_" + std::to_string(number));
  cat.isEnemy = true;
  cat.FactoryReset();
  cat.playerNumber = number;
  cat.playerName = "Bot " + std::to_string(number);
  cat.transform().SetPosition(position);
  cat.transform().SetRotation(engine::Euler(0.f, yaw, 0.f));
  cat.gameObject().SetActive(true);
  // Points are written straight into the field, which bypasses the manager's scoring, so power,
  // mass and speed must be brought up to date by the three calls that follow.
  cat.point = points;
  cat.UpdateBonklingCollisionPower();
  cat.UpdateBonklingMass();
  cat.UpdateBonklingSpeed();
  cat.agent->SetEnabled(true);
  gameManager->inMatchBonkling.push_back(&cat);
  // A match holds maxEnemyCount + 1 cats, with or without the player's.
  gameManager->maxEnemyCount = static_cast<int>(gameManager->inMatchBonkling.size()) - 1;
  return cat;
}

engine::Transform& CatTest::AddSpawnPoint(engine::Vector3 position) {
  engine::GameObject& point = scene().CreateGameObject("Spawn");
  point.transform().SetPosition(position);
  gameManager->inMatchSpawnPoint.push_back(&point.transform());
  return point.transform();
}

void CatTest::BuildNavMesh() {
  // A failed assertion leaves only this function, so the calling test goes on with the failure
  // already recorded.
  ASSERT_TRUE(surface->BuildNavMesh());
}

void CatTest::DropIntoZone(Bonkling& cat) {
  const engine::Vector3 at = cat.transform().position();
  // The cat keeps its x and z and lands at y = -2.6, a little inside the zone's box, so the next
  // step finds the overlap.
  cat.transform().SetPosition({at.x, kZoneTop - 0.1f, at.z});
}

// Just the collider and the object are filled in; the other fields keep their defaults.
engine::Collision CatTest::ZoneCollision() const {
  engine::Collision collision;
  collision.collider = zone->GetComponent<engine::BoxCollider>();
  collision.gameObject = zone;
  return collision;
}

}  // namespace cattest
