// Physics::Raycast through the scene's physics: any direction, triggers on request, and
// colliders switched off since the last step already left out.
#include <functional>
#include <limits>

#include "platform_scene_bridge/scene_bridge_fixture.h"

namespace engine::testing {
namespace {

using testing::PrintTo;  // table cases print as their names

// One ray and its expected result. Expected distances are in metres along the ray, whatever the
// length of the direction.
struct RayCase {
  const char* name;
  Vector3 origin;
  // A direction of length 2 must not halve the distance: from y = 6 down to the floor it is still
  // 6, not 3.
  Vector3 direction;  // not unit on purpose in some cases
  float maxDistance;
  bool hitTriggers;
  // With nullptr the test stops after checking for a miss, so expectedDistance is not looked at.
  const char* expectedObject;  // nullptr: a miss
  float expectedDistance;
};

// A floor (top at y = 0), a trigger zone above it (y from 2 to 4) and a wall at x = 5.
class RaycastScene : public SimulationTest, public ::testing::WithParamInterface<RayCase> {
 public:
  // Builds the scene anew for each case. The numbers in the table follow from it: the zone is 2
  // high around y = 3, and the wall, 1 thick around x = 5.5, has its near face at 5.
  RaycastScene() {
    Floor();
    GameObject& zone = scene().CreateGameObject("Zone");
    zone.transform().SetPosition({0.f, 3.f, 0.f});
    auto& volume = zone.AddComponent<BoxCollider>();
    volume.size = Vector3(2.f);
    volume.isTrigger = true;
    GameObject& wall = scene().CreateGameObject("Wall");
    wall.transform().SetPosition({5.5f, 1.f, 0.f});
    wall.AddComponent<BoxCollider>().size = {1.f, 2.f, 4.f};
    Steps(1);  // the world learns of the colliders at a step
  }
};

TEST_P(RaycastScene, HitsTheNearestColliderItMayHit) {
  const RayCase& c = GetParam();
  RaycastHit hit;
  const bool found =
      Physics::Raycast(scene(), c.origin, c.direction, c.maxDistance, &hit, c.hitTriggers);
  // Leaves before hit is read, as only a found collider has an object and a distance to compare.
  if (!c.expectedObject) {
    EXPECT_FALSE(found);
    return;
  }
  ASSERT_TRUE(found);
  ASSERT_NE(hit.collider, nullptr);
  EXPECT_EQ(hit.collider->gameObject().name, c.expectedObject);
  EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f);
  // The hit point has to agree with the distance: origin plus unit direction times distance. The
  // direction is normalised here since the table holds longer ones.
  EXPECT_NEAR(glm::distance(hit.point, c.origin + glm::normalize(c.direction) * hit.distance), 0.f,
              1e-3f);
}

// An unlimited ray must still give finite results: from x = -30 to the wall at 5 it is 35.
constexpr float kEndless = std::numeric_limits<float>::infinity();

// Two pairs of cases carry the rules. Down from y = 6 the ray meets the floor at 6, but the zone's
// top at 6 - 4 = 2 once triggers count. The same ray limited to 5 ends above the floor and misses.
// From below, the ray starts at -3 and meets the floor's underside at -1, hence 2.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastScene,
    ::testing::Values(
        RayCase{"DownSkipsTheTriggerAndHitsTheFloor",
                {0.f, 6.f, 0.f},
                {0.f, -2.f, 0.f},
                20.f,
                false,
                "Floor",
                6.f},
        RayCase{"DownHitsTheTriggerWhenAsked",
                {0.f, 6.f, 0.f},
                {0.f, -1.f, 0.f},
                20.f,
                true,
                "Zone",
                2.f},
        RayCase{"SidewaysHitsTheWall", {0.f, 1.f, 0.f}, {3.f, 0.f, 0.f}, 20.f, false, "Wall", 5.f},
        RayCase{"UpwardsFromUnderTheFloor",
                {0.f, -3.f, 0.f},
                {0.f, 1.f, 0.f},
                20.f,
                false,
                "Floor",
                2.f},
        RayCase{"EndlessRayReachesFar",
                {-30.f, 1.f, 0.f},
                {1.f, 0.f, 0.f},
                kEndless,
                false,
                "Wall",
                35.f},
        RayCase{"TooShortMisses", {0.f, 6.f, 0.f}, {0.f, -1.f, 0.f}, 5.f, false, nullptr, 0.f},
        RayCase{"IntoTheSkyMisses", {0.f, 6.f, 0.f}, {0.f, 1.f, 0.f}, 20.f, true, nullptr, 0.f}),
    CaseName{});

struct SwitchOffCase {
  const char* name;
  // Run after the step, so the world still holds the wall as enabled when the ray is cast.
  std::function<void(GameObject& wall)> off;
};

// Takes over the scene but not the table: its test is a TEST_F, where GetParam has no value to
// give, so it loops over cases of its own.
class SwitchedOffSinceTheStep : public RaycastScene {};

// Unlike contacts, which change at the next step, a ray must respect a switch made just now. It
// has to consult the component's state and carry on to what lies behind.
TEST_F(SwitchedOffSinceTheStep, ColliderIsLeftOutAtOnce) {
  const std::vector<SwitchOffCase> cases = {
      {"Disabled", [](GameObject& wall) { wall.GetComponent<BoxCollider>()->SetEnabled(false); }},
      {"Deactivated", [](GameObject& wall) { wall.SetActive(false); }},
  };
  for (const SwitchOffCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& wall = *scene().FindPath("/Wall");
    GameObject& backstop = scene().CreateGameObject("Backstop");
    backstop.transform().SetPosition({8.5f, 1.f, 0.f});
    backstop.AddComponent<BoxCollider>();
    // Lets the world learn of the backstop. It has to come before the switch, or the world would
    // be told of that as well.
    Steps(1);
    c.off(wall);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(scene(), {0.f, 1.f, 0.f}, {1.f, 0.f, 0.f}, 20.f, &hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Backstop") << "looks through the wall";
    // The backstop's near face is at 8.5 - 0.5 = 8. A wall still counted would answer at 5.
    EXPECT_NEAR(hit.distance, 8.f, 1e-3f);
    // Put the scene back for the next case.
    wall.SetActive(true);
    // Both switches are turned back on whichever case ran, so the loop need not know what off did.
    wall.GetComponent<BoxCollider>()->SetEnabled(true);
    scene().Destroy(backstop);
    Steps(1);
  }
}

// A scene may have no physics at all, and a ray then reports a miss. The call also leaves out the
// hit pointer, which is optional.
TEST_F(SimulationTest, SceneWithoutPhysicsHitsNothing) {
  scene().SetPhysics(nullptr);
  EXPECT_FALSE(Physics::Raycast(scene(), {0.f, 1.f, 0.f}, {0.f, -1.f, 0.f}, 10.f));
}

}  // namespace
}  // namespace engine::testing
