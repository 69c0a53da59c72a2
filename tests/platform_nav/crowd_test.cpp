/*
 * Exercises a crowd of agents on small floors: planning, steering, arrival, removal, mesh changes
 * and repeatability. Each simulated step passes the bodies' positions to the agents, updates the
 * crowd once and then moves the bodies by the velocities it returns, closing the loop that physics
 * would close. Setting a destination only requests a path, so tests must run updates before they
 * can expect one. Agents are reached through handles, and a handle that names no agent gets
 * neutral answers and refusals.
 */
#include "platform/nav/crowd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <glm/geometric.hpp>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/nav/nav_mesh.h"
#include "platform_nav/nav_test_floors.h"
#include "support/table_cases.h"

namespace engine::nav {
namespace {

using testsupport::PrintTo;  // table cases print as their names

// Seconds per step, so 50 steps simulate one second and the 600-step loops below cover twelve.
constexpr float kStep = 0.02f;

// Uses EXPECT because the ASSERT macros return without a value and so do not compile in a function
// that returns a mesh. A failed build is reported and the test goes on with whatever mesh is left.
NavMesh Build(const testing::Floor& floor) {
  NavMesh mesh;
  std::string error;
  EXPECT_TRUE(mesh.Build(floor.vertices, floor.indices, {}, &error)) << error;
  return mesh;
}

float HorizontalLength(glm::vec3 v) {
  return std::sqrt(v.x * v.x + v.z * v.z);
}

// Stands in for physics: a body that moves by the velocity the agent gives it, and whose
// position is handed back to the agent before each crowd update.
struct Body {
  AgentHandle agent;
  glm::vec3 position;
};

// All positions are synced before the single update, so the agents are planned against each
// other's places from the same moment. The vertical velocity is dropped, so a body keeps its
// height. At a speed of 3.5 a body moves 0.07 per step.
void FixedStep(Crowd& crowd, std::vector<Body>& bodies) {
  for (const Body& body : bodies) crowd.SyncPosition(body.agent, body.position);
  crowd.Update(kStep);
  for (Body& body : bodies) {
    const glm::vec3 v = crowd.Velocity(body.agent);
    body.position += glm::vec3(v.x, 0.0f, v.z) * kStep;
  }
}

// The arrival test the game makes each frame.
bool Arrived(const Crowd& crowd, AgentHandle agent) {
  // An agent without a path has a remaining distance of 0 and counts as arrived. One that still
  // has a path must also have come to a complete stop, because the last comparison is exact.
  if (crowd.PathPending(agent) || crowd.RemainingDistance(agent) > 0.25f) return false;
  return !crowd.HasPath(agent) || crowd.Velocity(agent) == glm::vec3(0.0f);
}

class CrowdOnSquare : public ::testing::Test {
 protected:
  CrowdOnSquare() : mesh_(Build(testing::Square())) { crowd_.SetNavMesh(mesh_); }

  // The body starts at the position the crowd reports, which may differ from the requested one, so
  // the first sync does not push the agent.
  Body AddBody(glm::vec3 position, const AgentParams& params = {}) {
    const AgentHandle agent = crowd_.Add(position, params);
    EXPECT_FALSE(agent.IsNull());
    return {agent, crowd_.Position(agent)};
  }

  // Declared before the crowd, so it is already built when the constructor body hands it over.
  NavMesh mesh_;
  Crowd crowd_;
};

class CrowdSpeeds : public CrowdOnSquare, public ::testing::WithParamInterface<float> {};

TEST_P(CrowdSpeeds, AgentPlansThenDrivesToItsDestinationWithinItsSpeedAndStops) {
  const float speed = GetParam();
  AgentParams params;
  params.maxSpeed = speed;
  std::vector<Body> bodies{AddBody({-6, 0, -6}, params)};
  const AgentHandle agent = bodies[0].agent;
  const glm::vec3 goal(6, 0, 5);
  ASSERT_TRUE(crowd_.IsOnMesh(agent));

  // No update has run yet, so the request is pending: the destination is known, but there is no
  // path and the remaining distance is infinite, which keeps the agent from passing for arrived.
  ASSERT_TRUE(crowd_.SetDestination(agent, goal));
  EXPECT_TRUE(crowd_.PathPending(agent));
  EXPECT_FALSE(crowd_.HasPath(agent));
  EXPECT_TRUE(std::isinf(crowd_.RemainingDistance(agent)));
  ASSERT_TRUE(crowd_.Destination(agent).has_value());
  // The stored destination is a point on the mesh, so it may lie slightly off the requested goal.
  EXPECT_NEAR(glm::distance(*crowd_.Destination(agent), goal), 0.0f, 0.15f);

  int updates = 0;
  // Planning is allowed three updates at most. The bound also keeps the loop from hanging if
  // planning never finishes.
  while (crowd_.PathPending(agent) && updates < 3) {
    FixedStep(crowd_, bodies);
    ++updates;
  }
  ASSERT_FALSE(crowd_.PathPending(agent)) << "still planning after " << updates << " updates";
  ASSERT_TRUE(crowd_.HasPath(agent));
  // The square has nothing to walk around, so the path length is the straight distance.
  EXPECT_NEAR(crowd_.RemainingDistance(agent), glm::distance(bodies[0].position, goal), 0.2f);

  float previousRemaining = crowd_.RemainingDistance(agent);
  float topSpeed = 0.0f;
  int steps = 0;
  // Twice the time needed for 20 units, which is more than the roughly 16.3 to the goal, plus 200
  // spare steps. Speed 1 gives 2200 steps and speed 6 gives 533.
  const int maxSteps = static_cast<int>(2.0f * 20.0f / speed / kStep) + 200;
  for (; steps < maxSteps && !Arrived(crowd_, agent); ++steps) {
    FixedStep(crowd_, bodies);
    const glm::vec3 velocity = crowd_.Velocity(agent);
    const float remaining = crowd_.RemainingDistance(agent);
    topSpeed = std::max(topSpeed, HorizontalLength(velocity));
    ASSERT_LE(HorizontalLength(velocity), speed * 1.0001f) << "step " << steps;
    // The remaining distance may not grow from one step to the next, apart from rounding.
    ASSERT_LE(remaining, previousRemaining + 1e-4f) << "step " << steps;
    // Close to the goal the agent may already stand still, and the dot product would then be zero,
    // so the heading is checked only further out.
    if (remaining > 1.0f) {
      const glm::vec3 toSteer = crowd_.SteeringTarget(agent) - crowd_.Position(agent);
      EXPECT_GT(glm::dot(velocity, toSteer), 0.0f) << "step " << steps;
    }
    previousRemaining = remaining;
  }
  EXPECT_TRUE(Arrived(crowd_, agent)) << "remaining " << crowd_.RemainingDistance(agent);
  // Without this an agent that crawled all the way would pass the upper limit just as well.
  EXPECT_GT(topSpeed, speed * 0.95f);
  EXPECT_LT(glm::distance(bodies[0].position, goal), 0.3f);
  EXPECT_TRUE(crowd_.HasPath(agent));  // arrival is the caller's call, not the crowd's
}

INSTANTIATE_TEST_SUITE_P(Speeds, CrowdSpeeds, ::testing::Values(1.0f, 3.5f, 6.0f));

TEST_F(CrowdOnSquare, DestinationSetEveryFrameToTheSameSpotStillArrives) {
  std::vector<Body> bodies{AddBody({-4, 0, 0})};
  const AgentHandle agent = bodies[0].agent;
  const glm::vec3 idleSpot(4, 0, 1);
  bool arrived = false;
  for (int frame = 0; frame < 600 && !arrived; ++frame) {
    FixedStep(crowd_, bodies);
    // Arrival is tested straight after this call. If repeating the same destination started
    // planning afresh, the path would be pending at each test and the agent would never count as
    // arrived.
    ASSERT_TRUE(crowd_.SetDestination(agent, idleSpot));
    arrived = Arrived(crowd_, agent);
  }
  EXPECT_TRUE(arrived);
}

TEST_F(CrowdOnSquare, ResetDestinationStopsTheAgent) {
  std::vector<Body> bodies{AddBody({-6, 0, 0})};
  const AgentHandle agent = bodies[0].agent;
  ASSERT_TRUE(crowd_.SetDestination(agent, {6, 0, 0}));
  for (int i = 0; i < 50; ++i) FixedStep(crowd_, bodies);
  // Confirms that the agent is really moving, or the stop checked below would prove nothing.
  ASSERT_GT(HorizontalLength(crowd_.Velocity(agent)), 1.0f);

  ASSERT_TRUE(crowd_.ResetDestination(agent));
  EXPECT_FALSE(crowd_.HasPath(agent));
  EXPECT_FALSE(crowd_.Destination(agent).has_value());
  // The path is gone at once, but the velocity is only required to be zero after another second,
  // which leaves room for braking.
  for (int i = 0; i < 50; ++i) FixedStep(crowd_, bodies);
  EXPECT_EQ(crowd_.Velocity(agent), glm::vec3(0.0f));
  EXPECT_EQ(crowd_.RemainingDistance(agent), 0.0f);
  EXPECT_EQ(crowd_.SteeringTarget(agent), crowd_.Position(agent));
}

TEST_F(CrowdOnSquare, SyncPositionHandsPushesToTheAgent) {
  std::vector<Body> bodies{AddBody({0, 0, 0})};
  const AgentHandle agent = bodies[0].agent;
  bodies[0].position = {1.5f, 0.7f, -2.0f};  // pushed sideways and lifted by physics
  FixedStep(crowd_, bodies);
  const glm::vec3 position = crowd_.Position(agent);
  // Sideways the agent takes the body's position exactly; only the height comes from the floor, so
  // the lift of 0.7 is ignored.
  EXPECT_FLOAT_EQ(position.x, 1.5f);
  EXPECT_FLOAT_EQ(position.z, -2.0f);
  EXPECT_NEAR(position.y, 0.0f, 0.15f);  // the agent stays on the floor
}

struct TurningPathCase {
  const char* name;
  testing::Floor floor;
  glm::vec3 start;
  glm::vec3 goal;
};

class CrowdRemainingDistance : public ::testing::TestWithParam<TurningPathCase> {};

// Detour keeps only the next four corners; their sum falls short as soon as the path turns
// more often than that. The remaining distance must be the full length along the corridor.
TEST_P(CrowdRemainingDistance, IsTheExactLengthAlongAPathThatTurns) {
  const TurningPathCase& input = GetParam();
  const NavMesh mesh = Build(input.floor);
  Crowd crowd;
  crowd.SetNavMesh(mesh);
  // The body's position is a placeholder here. It is filled in below, once the handle exists to
  // ask the crowd for it.
  std::vector<Body> bodies{{crowd.Add(input.start), {}}};
  const AgentHandle agent = bodies[0].agent;
  bodies[0].position = crowd.Position(agent);
  ASSERT_TRUE(crowd.SetDestination(agent, input.goal));

  int checks = 0;
  float first = -1.0f;
  for (int step = 0; step < 5000 && !Arrived(crowd, agent); ++step) {
    FixedStep(crowd, bodies);
    // Samples every 25th step, half a simulated second apart, and skips steps where planning has
    // not yet produced a path.
    if (!crowd.HasPath(agent) || step % 25 != 0) continue;
    const glm::vec3 position = crowd.Position(agent);
    // A fresh query from the agent's current position gives a length worked out independently of
    // the crowd's own corridor.
    const std::vector<glm::vec3> path = mesh.FindStraightPath(position, input.goal);
    ASSERT_GE(path.size(), 2u);
    const float remaining = crowd.RemainingDistance(agent);
    const float straightLine = glm::distance(position, *crowd.Destination(agent));
    EXPECT_NEAR(remaining, NavMesh::PathLength(path), 0.01f) << "step " << step;
    EXPECT_GE(remaining, straightLine - 1e-4f) << "step " << step;
    if (first < 0.0f) {
      first = remaining;
      // Makes sure the floor really forces a detour, since otherwise a plain straight-line
      // distance would pass the test too.
      EXPECT_GT(first, straightLine + 1.0f);  // the path bends
    }
    ++checks;
  }
  // Guards against a run in which nearly all samples were skipped and the comparisons above hardly
  // ran.
  EXPECT_GT(checks, 10);
  EXPECT_TRUE(Arrived(crowd, agent));
}

INSTANTIATE_TEST_SUITE_P(
    Floors, CrowdRemainingDistance,
    ::testing::Values(
        TurningPathCase{"AroundTheCornerOfAnL", testing::LShape(), {17, 0, 3}, {3, 0, 17}},
        TurningPathCase{"AlongASnake", testing::Snake(), {2, 0, 2}, {2, 0, 26}}),
    testsupport::CaseName());

// Every query of an agent without a path, or of a handle naming no agent, is neutral.
void ExpectNeutral(const Crowd& crowd, AgentHandle agent, glm::vec3 position) {
  EXPECT_FALSE(crowd.IsOnMesh(agent));
  EXPECT_FALSE(crowd.PathPending(agent));
  EXPECT_FALSE(crowd.HasPath(agent));
  EXPECT_EQ(crowd.RemainingDistance(agent), 0.0f);
  EXPECT_EQ(crowd.Velocity(agent), glm::vec3(0.0f));
  EXPECT_FALSE(crowd.Destination(agent).has_value());
  EXPECT_EQ(crowd.Position(agent), position);
  EXPECT_EQ(crowd.SteeringTarget(agent), position);
}

struct OffMeshCase {
  const char* name;
  bool withMesh;
  glm::vec3 position;
};

class CrowdOffMesh : public ::testing::TestWithParam<OffMeshCase> {};

TEST_P(CrowdOffMesh, AgentHasNoPathAnswersNeutrallyAndCanBePlacedLater) {
  const OffMeshCase& input = GetParam();
  const NavMesh mesh = Build(testing::Square());
  Crowd crowd;
  if (input.withMesh) crowd.SetNavMesh(mesh);
  const AgentHandle agent = crowd.Add(input.position);
  // Being off the mesh is no reason to refuse an agent: it gets a valid handle and waits.
  ASSERT_FALSE(agent.IsNull());
  EXPECT_TRUE(crowd.Contains(agent));
  ExpectNeutral(crowd, agent, input.position);

  // A destination needs a place on the mesh and is refused, while speed and reset are accepted
  // because they do not depend on one.
  EXPECT_FALSE(crowd.SetDestination(agent, {0, 0, 0}));
  EXPECT_TRUE(crowd.SetSpeed(agent, 2.0f));
  EXPECT_TRUE(crowd.ResetDestination(agent));
  // Synced positions are kept as given, even off the mesh: (40, 0, 40) becomes (41, 0, 41), and
  // the updates do not pull it back.
  const glm::vec3 moved = input.position + glm::vec3(1, 0, 1);
  for (int i = 0; i < 20; ++i) {
    crowd.SyncPosition(agent, moved);
    crowd.Update(kStep);
  }
  ExpectNeutral(crowd, agent, moved);

  // Placing it: Warp onto the mesh once there is one.
  crowd.SetNavMesh(mesh);
  EXPECT_TRUE(crowd.Warp(agent, {1, 0, 1}));
  EXPECT_TRUE(crowd.IsOnMesh(agent));
  EXPECT_TRUE(crowd.SetDestination(agent, {5, 0, 5}));
  // No positions are synced here, so the crowd moves the agent by itself.
  for (int i = 0; i < 20; ++i) crowd.Update(kStep);
  EXPECT_TRUE(crowd.HasPath(agent));
  EXPECT_GT(HorizontalLength(crowd.Velocity(agent)), 0.0f);
}

// The second case lies over the floor sideways but 30 above it, so height counts when a place on
// the mesh is looked for.
INSTANTIATE_TEST_SUITE_P(Cases, CrowdOffMesh,
                         ::testing::Values(OffMeshCase{"BesideTheMesh", true, {40, 0, 40}},
                                           OffMeshCase{"HighAboveTheMesh", true, {0, 30, 0}},
                                           OffMeshCase{"NoMeshYet", false, {2, 0, 3}}),
                         testsupport::CaseName());

TEST_F(CrowdOnSquare, UnknownHandlesAreRefusedAndAnswerNeutrally) {
  const AgentHandle removed = crowd_.Add({1, 0, 1});
  ASSERT_TRUE(crowd_.Remove(removed));
  // Three ways to name no agent: the null handle, one whose agent was removed, and an id that was
  // never handed out.
  for (const AgentHandle agent : {AgentHandle{}, removed, AgentHandle{removed.id + 100}}) {
    SCOPED_TRACE(agent.id);
    EXPECT_FALSE(crowd_.Contains(agent));
    ExpectNeutral(crowd_, agent, glm::vec3(0.0f));
    EXPECT_FALSE(crowd_.Remove(agent));
    EXPECT_FALSE(crowd_.SetDestination(agent, {0, 0, 0}));
    EXPECT_FALSE(crowd_.ResetDestination(agent));
    EXPECT_FALSE(crowd_.SetSpeed(agent, 1.0f));
    EXPECT_FALSE(crowd_.SetParams(agent, {}));
    EXPECT_FALSE(crowd_.Params(agent).has_value());
    EXPECT_FALSE(crowd_.Warp(agent, {0, 0, 0}));
    // Returns nothing to check; the agent count below shows that it did not create an agent.
    crowd_.SyncPosition(agent, {1, 0, 1});
  }
  EXPECT_EQ(crowd_.AgentCount(), 0);
}

TEST(CrowdAdd, RefusesBadInputAndAFullCrowdWithAReason) {
  const NavMesh mesh = Build(testing::Square());
  CrowdSettings settings;
  settings.maxAgents = 2;
  Crowd crowd(settings);
  crowd.SetNavMesh(mesh);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Builds default parameters with a single change, so each bad entry has just one possible reason
  // for its refusal.
  const auto params = [](std::function<void(AgentParams&)> change) {
    AgentParams p;
    change(p);
    return p;
  };
  const struct {
    glm::vec3 position;
    AgentParams params;
    const char* errorMentions;
  } bad[] = {
      {{nan, 0, 0}, {}, "not finite"},
      {{0, 0, 0}, params([](AgentParams& p) { p.radius = -1; }), "out of range"},
      {{0, 0, 0}, params([](AgentParams& p) { p.height = 0; }), "out of range"},
      {{0, 0, 0}, params([&](AgentParams& p) { p.maxSpeed = nan; }), "non-finite"},
  };
  for (const auto& input : bad) {
    std::string error;
    EXPECT_TRUE(crowd.Add(input.position, input.params, &error).IsNull());
    EXPECT_NE(error.find(input.errorMentions), std::string::npos) << error;
  }
  // The refused attempts took up none of the two places, so both agents below still fit.
  EXPECT_EQ(crowd.AgentCount(), 0);

  const AgentHandle first = crowd.Add({0, 0, 0});
  const AgentHandle second = crowd.Add({2, 0, 0});
  std::string error;
  EXPECT_TRUE(crowd.Add({4, 0, 0}, {}, &error).IsNull());
  EXPECT_NE(error.find("full"), std::string::npos) << error;
  // Removing an agent frees its place, so the position refused a moment ago is accepted now.
  ASSERT_TRUE(crowd.Remove(first));
  EXPECT_FALSE(crowd.Add({4, 0, 0}).IsNull());
  EXPECT_TRUE(crowd.Contains(second));

  // Bad speeds and params are refused and change nothing.
  EXPECT_FALSE(crowd.SetSpeed(second, -1.0f));
  EXPECT_FALSE(crowd.SetSpeed(second, nan));
  EXPECT_FALSE(crowd.SetParams(second, params([](AgentParams& p) { p.height = -2; })));
  // The refused values left no trace: speed and height still equal the defaults the agent was
  // added with.
  EXPECT_EQ(crowd.Params(second)->maxSpeed, AgentParams{}.maxSpeed);
  EXPECT_EQ(crowd.Params(second)->height, AgentParams{}.height);
}

TEST_F(CrowdOnSquare, RemovingOneAgentLeavesTheOthersAndTheirHandlesAlone) {
  // Three parallel lanes, far enough apart to be told apart by position alone.
  std::vector<Body> bodies{AddBody({-6, 0, -6}), AddBody({0, 0, -6}), AddBody({6, 0, -6})};
  const glm::vec3 goals[] = {{-6, 0, 6}, {0, 0, 6}, {6, 0, 6}};
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    ASSERT_TRUE(crowd_.SetDestination(bodies[i].agent, goals[i]));
  }
  for (int i = 0; i < 30; ++i) FixedStep(crowd_, bodies);

  const AgentHandle removed = bodies[1].agent;
  const glm::vec3 firstBefore = crowd_.Position(bodies[0].agent);
  const glm::vec3 lastBefore = crowd_.Position(bodies[2].agent);
  ASSERT_TRUE(crowd_.Remove(removed));
  // From here on index 1 is the former third body, which is why it is compared with the last
  // position and with the third goal.
  bodies.erase(bodies.begin() + 1);

  // The newcomer takes the freed Detour slot but gets a handle of its own.
  Body newcomer = AddBody({0, 0, 0});
  EXPECT_NE(newcomer.agent, removed);
  EXPECT_FALSE(crowd_.Contains(removed));
  // Nothing of the former agent's request may carry over to the newcomer.
  EXPECT_FALSE(crowd_.Destination(newcomer.agent).has_value());
  ASSERT_TRUE(crowd_.SetDestination(newcomer.agent, {8, 0, 0}));

  // Exact comparison is possible because no update has run since the positions were noted.
  EXPECT_EQ(crowd_.Position(bodies[0].agent), firstBefore);
  EXPECT_EQ(crowd_.Position(bodies[1].agent), lastBefore);
  bodies.push_back(newcomer);
  for (int i = 0; i < 600; ++i) FixedStep(crowd_, bodies);
  EXPECT_LT(glm::distance(bodies[0].position, goals[0]), 0.3f);
  EXPECT_LT(glm::distance(bodies[1].position, goals[2]), 0.3f);
  EXPECT_LT(glm::distance(bodies[2].position, glm::vec3(8, 0, 0)), 0.3f);
  EXPECT_EQ(crowd_.AgentCount(), 3);
}

TEST_F(CrowdOnSquare, NewMeshKeepsHandlesPositionsAndParamsAndDropsDestinations) {
  AgentParams slow;
  slow.maxSpeed = 1.5f;
  // The third body stands where the square has floor but the disc will not.
  std::vector<Body> bodies{AddBody({-3, 0, 0}, slow), AddBody({3, 0, 0}), AddBody({9, 0, 9})};
  for (const Body& body : bodies) ASSERT_TRUE(crowd_.SetDestination(body.agent, {0, 0, 5}));
  for (int i = 0; i < 20; ++i) FixedStep(crowd_, bodies);
  std::vector<glm::vec3> before;
  for (const Body& body : bodies) before.push_back(crowd_.Position(body.agent));

  {
    // The next arena: a disc. The crowd shares the mesh, so the NavMesh object may go.
    const NavMesh disc = Build(testing::Disc());
    crowd_.SetNavMesh(disc);
  }
  // Now neither mesh object is left in the test, so everything below runs on what the crowd itself
  // holds.
  mesh_ = NavMesh();
  EXPECT_TRUE(crowd_.HasNavMesh());
  EXPECT_EQ(crowd_.AgentCount(), 3);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(i);
    const AgentHandle agent = bodies[i].agent;
    EXPECT_TRUE(crowd_.Contains(agent));
    EXPECT_FALSE(crowd_.Destination(agent).has_value());
    EXPECT_FALSE(crowd_.HasPath(agent));
    EXPECT_FALSE(crowd_.PathPending(agent));
    EXPECT_EQ(crowd_.Velocity(agent), glm::vec3(0.0f));
  }
  EXPECT_EQ(crowd_.Params(bodies[0].agent)->maxSpeed, 1.5f);
  // Inside the disc the agents stay where they were; the one at (9, 9) is now off the map.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(crowd_.IsOnMesh(bodies[i].agent));
    EXPECT_NEAR(glm::distance(crowd_.Position(bodies[i].agent), before[i]), 0.0f, 1e-3f);
  }
  EXPECT_FALSE(crowd_.IsOnMesh(bodies[2].agent));

  // The agent that fell off the map has no path to follow, so its body is left out of the steps
  // below.
  bodies.pop_back();
  ASSERT_TRUE(crowd_.SetDestination(bodies[0].agent, {0, 0, -5}));
  for (int i = 0; i < 400; ++i) {
    FixedStep(crowd_, bodies);
    // The limit of 1.5 set before the change must still hold while the agent drives on the new
    // mesh.
    ASSERT_LE(HorizontalLength(crowd_.Velocity(bodies[0].agent)), 1.5f * 1.0001f);
  }
  EXPECT_LT(glm::distance(bodies[0].position, glm::vec3(0, 0, -5)), 0.3f);

  // An invalid mesh leaves the crowd meshless; agents keep their places and wait.
  const glm::vec3 waiting = crowd_.Position(bodies[0].agent);
  crowd_.SetNavMesh(NavMesh());
  EXPECT_FALSE(crowd_.HasNavMesh());
  ExpectNeutral(crowd_, bodies[0].agent, waiting);
}

// Records every position and velocity of a scripted match: crossing paths (so avoidance
// works), a speed change, a removal and a late arrival.
std::vector<float> RunScript() {
  const NavMesh mesh = Build(testing::Square());
  Crowd crowd;
  crowd.SetNavMesh(mesh);
  std::vector<Body> bodies;
  const glm::vec3 starts[] = {{-7, 0, -7}, {7, 0, 7}, {-7, 0, 7}, {7, 0, -7}};
  for (const glm::vec3& start : starts) {
    const AgentHandle agent = crowd.Add(start);
    bodies.push_back({agent, crowd.Position(agent)});
    // Each agent heads for the point opposite its start, so all four routes cross at the centre.
    crowd.SetDestination(agent, -start);
  }
  std::vector<float> trace;
  for (int step = 0; step < 400; ++step) {
    if (step == 50) crowd.SetSpeed(bodies[0].agent, 5.0f);
    if (step == 120) {
      crowd.Remove(bodies[3].agent);
      // The removed agent belongs to the last body, so dropping the last element keeps the two
      // lists in step.
      bodies.pop_back();
    }
    if (step == 150) {
      const AgentHandle late = crowd.Add({0, 0, -8});
      bodies.push_back({late, crowd.Position(late)});
      crowd.SetDestination(late, {0, 0, 8});
    }
    FixedStep(crowd, bodies);
    for (const Body& body : bodies) {
      const glm::vec3 p = crowd.Position(body.agent);
      const glm::vec3 v = crowd.Velocity(body.agent);
      // Six floats per agent and step. With 4 agents for 120 steps, 3 for 30 and 4 for 250, that
      // makes 1570 records or 9420 floats.
      trace.insert(trace.end(), {p.x, p.y, p.z, v.x, v.y, v.z});
    }
  }
  return trace;
}

TEST(CrowdDeterminism, SameCallsGiveBitIdenticalPositionsAndVelocities) {
  const std::vector<float> first = RunScript();
  const std::vector<float> second = RunScript();
  // Sizes must match before the byte comparison, which reads the first trace's length from both.
  // Two empty traces would compare equal and prove nothing.
  ASSERT_EQ(first.size(), second.size());
  ASSERT_FALSE(first.empty());
  // Compares bytes, which is stricter than comparing values: even 0 and -0 would count as
  // different.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
}  // namespace engine::nav
