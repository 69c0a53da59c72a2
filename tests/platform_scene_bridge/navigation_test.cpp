// Agents steering their bodies over a navigation mesh built from the scene's mesh colliders.
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <memory>

#include "platform_scene_bridge/scene_bridge_fixture.h"

namespace engine::testing {
namespace {

using testing::PrintTo;  // table cases print as their names

// Leaves height out, so a body's small rise or sink on the floor does not count as distance from
// its target.
float Horizontal(Vector3 a, Vector3 b) {
  return glm::distance(Vector2(a.x, a.z), Vector2(b.x, b.z));
}

// A square of `half` × 2 metres a side, top face at y = 0, wound counter-clockwise from above.
SharedMesh Square(float half) {
  auto mesh = std::make_shared<MeshData>();
  mesh->name = "Platform top";
  // In this corner order the triangles below face up: for the first, the edges (0, 0, 2) and (2,
  // 0, 2) at half 1 have the cross product (0, 4, 0).
  mesh->positions = {
      {-half, 0.f, -half}, {-half, 0.f, half}, {half, 0.f, half}, {half, 0.f, -half}};
  mesh->normals.assign(4, kUp);
  mesh->indices = {0, 1, 2, 0, 2, 3};
  return mesh;
}

class NavigationTest : public SimulationTest {
 public:
  // The 20 × 20 m platform: its mesh collider is both the floor and the walkable surface.
  NavMeshSurface& Platform() {
    // Reaches from -10 to 10 in x and z. The navigation mesh is not built here; a test calls
    // BuildNavMesh itself, after adding the tiles it needs.
    GameObject& platform = scene().CreateGameObject("Platform");
    platform.AddComponent<MeshCollider>().sharedMesh = Square(10.f);
    return platform.AddComponent<NavMeshSurface>();
  }
  // A cat as the game makes one: an upright dynamic body with a ring and an agent.
  NavMeshAgent& Cat(Vector3 position) {
    GameObject& cat = scene().CreateGameObject("Cat");
    cat.transform().SetPosition(position);
    auto& body = cat.AddComponent<Rigidbody>();
    // Only turning about y stays free, so friction on the floor cannot make the round collider
    // roll.
    body.constraints = kFreezeRotationX | kFreezeRotationZ;
    auto& ring = cat.AddComponent<SphereCollider>();
    // Centre height equals the radius, so the lowest point is at the object's own position and a
    // cat placed at y 0 just touches the floor.
    ring.center = {0.f, 0.5f, 0.f};
    ring.radius = 0.5f;
    return cat.AddComponent<NavMeshAgent>();
  }
};

// Follows a whole trip: path requested, body driven, body at rest. The checks at the end read the
// Rigidbody and not the agent, since an agent could arrive in the crowd while its body lags
// behind.
TEST_F(NavigationTest, AgentDrivesItsBodyToTheDestinationAndStops) {
  NavMeshSurface& surface = Platform();
  NavMeshAgent& agent = Cat({-6.f, 0.f, -6.f});
  ASSERT_TRUE(surface.BuildNavMesh());
  Steps(1);
  const Vector3 target{6.f, 0.f, 5.f};
  ASSERT_TRUE(agent.SetDestination(target));
  Steps(1);
  // Right after the request the path may be ready or still being worked out; both are accepted.
  EXPECT_TRUE(agent.hasPath || agent.pathPending);
  EXPECT_TRUE(agent.isOnNavMesh);

  // The remaining distance means something only once a path is there, so the two flags are tested
  // first. The way is about 16.3 m, sqrt(12² + 11²), and has to be covered within 10 seconds.
  const bool arrived = runner->RunUntil(
      [&] { return !agent.pathPending && agent.hasPath && agent.remainingDistance < 0.3f; }, 10.0);
  ASSERT_TRUE(arrived);
  // Time to come to rest; the distance and speed limits below apply to a body that has settled.
  Seconds(1.0);
  const Rigidbody& body = *agent.GetComponent<Rigidbody>();
  EXPECT_LT(Horizontal(body.transform().position(), target), 0.5f);
  EXPECT_LT(glm::length(Vector2(body.velocity.x, body.velocity.z)), 0.05f) << "stopped";
  EXPECT_NEAR(body.transform().position().y, 0.f, 0.05f) << "stayed on the platform";
}

TEST_F(NavigationTest, SpeedLimitsTheBody) {
  NavMeshSurface& surface = Platform();
  NavMeshAgent& agent = Cat({-8.f, 0.f, 0.f});
  agent.speed = 2.f;
  ASSERT_TRUE(surface.BuildNavMesh());
  Steps(1);
  agent.SetDestination({8.f, 0.f, 0.f});
  // The way is 16 m long and takes 8 seconds at speed 2, so after one second the agent is past its
  // start and far from slowing down for its target.
  Seconds(1.0);
  const Rigidbody& body = *agent.GetComponent<Rigidbody>();
  EXPECT_NEAR(agent.velocity.x, 2.f, 1e-3f);
  // The floor's friction takes a little off every step; the agent never adds beyond its speed.
  EXPECT_LE(body.velocity.x, 2.f + 1e-3f);
  // Together with the upper limit this keeps the body between 1.8 and just over 2: friction may
  // slow it a little, but the agent has to keep making up for the loss.
  EXPECT_GT(body.velocity.x, 1.8f);
  // Nothing stands in the way, so the path is one straight line and the next point to steer for is
  // already the destination. For the same reason the remaining distance is the plain difference in
  // x.
  EXPECT_NEAR(agent.steeringTarget.x, 8.f, 0.3f);
  EXPECT_NEAR(agent.remainingDistance, 8.f - body.transform().position().x, 0.3f);
}

TEST_F(NavigationTest, ResetPathStopsTheAgent) {
  NavMeshSurface& surface = Platform();
  NavMeshAgent& agent = Cat({-8.f, 0.f, 0.f});
  ASSERT_TRUE(surface.BuildNavMesh());
  Steps(1);
  agent.SetDestination({8.f, 0.f, 0.f});
  Seconds(1.0);
  agent.ResetPath();
  // Half a second to brake, on a body that was under way when the path was dropped.
  Seconds(0.5);
  EXPECT_FALSE(agent.hasPath);
  EXPECT_LT(std::abs(agent.GetComponent<Rigidbody>()->velocity.x), 0.05f);
}

// While enabled an idle agent holds its body; disabled, the body is the game's to push.
struct PushCase {
  const char* name;
  bool agentEnabled;
  bool bodyMoves;
};

class PushedCat : public NavigationTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushedCat, MovesOnlyWithoutItsAgent) {
  NavMeshSurface& surface = Platform();
  NavMeshAgent& agent = Cat({0.f, 0.f, 0.f});
  ASSERT_TRUE(surface.BuildNavMesh());
  // Lets the agent take its place on the mesh before the switch, so the disabled row tests an
  // agent that leaves and not one that never joined.
  Steps(2);
  agent.SetEnabled(GetParam().agentEnabled);
  Rigidbody& body = *agent.GetComponent<Rigidbody>();
  // Unhindered, this would carry the cat 4 × 0.5 = 2 m. Friction shortens that, so the free body
  // only has to pass 0.5 m, while the held one must stay below 0.2 m.
  body.velocity = {4.f, 0.f, 0.f};  // a bump
  Seconds(0.5);
  const float moved = body.transform().position().x;
  if (GetParam().bodyMoves) {
    EXPECT_GT(moved, 0.5f);
    // A handle of 0 stands for an agent with no place in the crowd.
    EXPECT_EQ(agent.agentHandle.value, 0u) << "left the crowd";
  } else {
    EXPECT_LT(moved, 0.2f);
  }
}

INSTANTIATE_TEST_SUITE_P(Agents, PushedCat,
                         ::testing::Values(PushCase{"EnabledAgentHoldsIt", true, false},
                                           PushCase{"DisabledAgentLetsItGo", false, true}),
                         CaseName{});

// Two ways to have no ground: no mesh at all, or a mesh that ends 10 m from the origin with the
// cat at 40.
struct NoMeshCase {
  const char* name;
  bool buildPlatform;
  Vector3 start;
};

class AgentWithoutGround : public NavigationTest,
                           public ::testing::WithParamInterface<NoMeshCase> {};

TEST_P(AgentWithoutGround, HasNoPathAndLeavesItsBodyAlone) {
  if (GetParam().buildPlatform) {
    ASSERT_TRUE(Platform().BuildNavMesh());
  }
  NavMeshAgent& agent = Cat(GetParam().start);
  Rigidbody& body = *agent.GetComponent<Rigidbody>();
  // Neither row has a floor below the cat, so with gravity it would fall and its drift could not
  // be compared.
  body.useGravity = false;
  body.velocity = {0.f, 0.f, 0.5f};  // drifting: the agent must not stop it
  Steps(1);
  // The request is accepted even without a mesh; that it leads nowhere shows only in the flags
  // checked after the second has passed.
  EXPECT_TRUE(agent.SetDestination({0.f, 0.f, 0.f}));
  Seconds(1.0);
  EXPECT_FALSE(agent.hasPath);
  EXPECT_FALSE(agent.pathPending);
  EXPECT_FALSE(agent.isOnNavMesh);
  EXPECT_EQ(agent.velocity, Vector3(0.f));
  // The drift runs along z and the destination also lies off to the side in x, so steering of any
  // kind would alter this speed or the x position checked next.
  EXPECT_FLOAT_EQ(body.velocity.z, 0.5f);
  EXPECT_FLOAT_EQ(body.transform().position().x, GetParam().start.x);
}

INSTANTIATE_TEST_SUITE_P(Agents, AgentWithoutGround,
                         ::testing::Values(NoMeshCase{"BeforeAnyBuild", false, {1.f, 0.f, 1.f}},
                                           NoMeshCase{"OffTheMesh", true, {40.f, 0.f, 40.f}}),
                         CaseName{});

// The agent exists for two steps without a mesh and is neither recreated nor switched afterwards.
// It has to join by itself, and a destination set before the next step must survive the joining.
TEST_F(NavigationTest, AgentPlacedBeforeTheBuildFindsTheMeshAfterIt) {
  NavMeshSurface& surface = Platform();
  NavMeshAgent& agent = Cat({-5.f, 0.f, 0.f});
  Steps(2);
  EXPECT_FALSE(agent.isOnNavMesh);
  ASSERT_TRUE(surface.BuildNavMesh());
  agent.SetDestination({5.f, 0.f, 0.f});
  Seconds(1.0);
  EXPECT_TRUE(agent.isOnNavMesh);
  // At least 2 m from its start at -5, which shows that the body was driven and not merely found
  // on the mesh.
  EXPECT_GT(agent.GetComponent<Rigidbody>()->transform().position().x, -3.f);
}

TEST_F(NavigationTest, TeleportedCatWarpsItsAgent) {
  NavMeshSurface& surface = Platform();
  // A child of the surface, so its tile goes into the same build. It spans x 27 to 33, with 17 m
  // of empty space between it and the platform's edge at 10.
  GameObject& island = scene().CreateGameObject("Island", &surface.transform());
  island.transform().SetLocalPosition({30.f, 0.f, 0.f});
  island.AddComponent<MeshCollider>().sharedMesh = Square(3.f);
  NavMeshAgent& agent = Cat({-8.f, 0.f, 0.f});
  ASSERT_TRUE(surface.BuildNavMesh());
  Steps(1);
  agent.SetDestination({8.f, 0.f, 8.f});
  Seconds(0.5);
  // Writes the transform alone and leaves the agent with its old path and its old place in the
  // crowd, so the next step has to notice the jump.
  agent.transform().SetPosition({30.f, 0.f, 0.f});  // respawned on the island
  Steps(1);
  // Sliding there along the surface would leave the agent at the platform's edge.
  const nav::AgentHandle handle{agent.agentHandle.value};
  EXPECT_LT(Horizontal(navigation().crowd().Position(handle), {30.f, 0.f, 0.f}), 0.2f);
  EXPECT_TRUE(agent.isOnNavMesh);
  Seconds(1.0);
  // Within 3 m, half the island's width. The old destination lies back on the platform, so an
  // agent still following it would pull the cat to the edge.
  EXPECT_LT(Horizontal(agent.transform().position(), {30.f, 0.f, 0.f}), 3.f) << "still there";
}

TEST_F(NavigationTest, SurfaceWithoutWalkableGeometryReportsIt) {
  GameObject& empty = scene().CreateGameObject("Empty");
  NavMeshSurface& surface = empty.AddComponent<NavMeshSurface>();
  // The object has no mesh collider, so there is nothing to build from. The failure has to show in
  // three places: the return value, an error that names the object, and a mesh that is not valid.
  EXPECT_FALSE(surface.BuildNavMesh());
  EXPECT_TRUE(log.Contains(LogLevel::kError, "NavMeshSurface on 'Empty'"));
  log.Clear();
  EXPECT_FALSE(navigation().navMesh().Valid());
}

TEST_F(NavigationTest, OnlyActiveEnabledSolidMeshCollidersAreWalkable) {
  NavMeshSurface& surface = Platform();
  GameObject& far = scene().CreateGameObject("FarTile", &surface.transform());
  // The three tiles lie 30 m out in different directions, each 17 m clear of the platform, so a
  // point found near one of them can only come from that tile.
  far.transform().SetLocalPosition({30.f, 0.f, 0.f});
  far.AddComponent<MeshCollider>().sharedMesh = Square(3.f);
  GameObject& trigger = scene().CreateGameObject("TriggerTile", &surface.transform());
  trigger.transform().SetLocalPosition({-30.f, 0.f, 0.f});
  auto& triggerMesh = trigger.AddComponent<MeshCollider>();
  triggerMesh.sharedMesh = Square(3.f);
  triggerMesh.isTrigger = true;
  GameObject& hidden = scene().CreateGameObject("HiddenTile", &surface.transform());
  hidden.transform().SetLocalPosition({0.f, 0.f, 30.f});
  hidden.AddComponent<MeshCollider>().sharedMesh = Square(3.f);
  // The collider itself stays enabled and solid; only its object is switched off, and that must be
  // enough to leave it out of the build.
  hidden.SetActive(false);
  ASSERT_TRUE(surface.BuildNavMesh());

  const nav::NavMesh& mesh = navigation().navMesh();
  EXPECT_TRUE(mesh.NearestPoint({30.f, 0.f, 0.f}).has_value()) << "a child's tile, in world space";
  EXPECT_FALSE(mesh.NearestPoint({-30.f, 0.f, 0.f}).has_value()) << "triggers are not floors";
  EXPECT_FALSE(mesh.NearestPoint({0.f, 0.f, 30.f}).has_value()) << "inactive tiles are not";
}

}  // namespace
}  // namespace engine::testing
