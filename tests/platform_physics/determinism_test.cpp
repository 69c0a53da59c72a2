// Two worlds built and driven by the same calls must agree bit for bit: replays and the
// headless runner rely on it.
#include <bit>
#include <cmath>
#include <cstdint>

#include "physics_fixture.h"

namespace engine::physics::testing {
namespace {

// Records a run as the raw bits of each living body's pose after each step, together with the
// event keys, and compares runs for equality. Arena builds its scene from fixed numbers alone, and
// Play pushes, destroys and rescales bodies at fixed steps, so two arenas receive identical calls.
// One test plays two arenas one after the other. The second alternates between them in short
// stretches and compares with an arena played alone, which would expose state shared between
// worlds.
struct Recording {
  std::vector<std::uint32_t> poseBits;  // every body's pose after every step
  std::vector<EventKey> events;
};

void Snapshot(const PhysicsWorld& world, const std::vector<BodyHandle>& bodies, Recording& run) {
  for (BodyHandle body : bodies) {
    // A destroyed body adds nothing from then on, so the recording also shrinks by its seven
    // numbers per step.
    if (!world.IsAlive(body)) continue;
    const Pose pose = world.GetPose(body);
    for (float f : {pose.position.x, pose.position.y, pose.position.z, pose.rotation.w,
                    pose.rotation.x, pose.rotation.y, pose.rotation.z}) {
      // Bits leave no tolerance: they tell 0 from -0, which compare equal as floats.
      run.poseBits.push_back(std::bit_cast<std::uint32_t>(f));
    }
  }
}

// A small arena: a floor with a trigger over it, a pile of mixed bodies thrown together,
// a pushed cat-like compound, and a body destroyed half way.
class Arena {
 public:
  Arena() {
    // Any error the world reports fails the test, so two runs cannot agree by failing alike.
    world.SetErrorSink([](std::string_view message) { ADD_FAILURE() << message; });
    bodies.push_back(world.CreateBody(Placed(BodyKind::Static, {0, -0.5f, 0}),
                                      std::vector{Box(1, {20, 1, 20})}));
    bodies.push_back(world.CreateBody(Placed(BodyKind::Static, {0, 1, 0}),
                                      std::vector{Box(2, {6, 2, 6}, glm::vec3(0), true)}));
    // Starts clear of ids 1 and 2. Compounds use up three ids, the other bodies one.
    int id = 10;
    for (int i = 0; i < 8; ++i) {
      const float f = static_cast<float>(i);
      BodyDesc desc = Dynamic({0.3f * f - 1.0f, 1.0f + 0.7f * f, 0.2f * f});
      // The axis has a fixed x and z, so it is never zero and can be normalized, even for f = 0.
      desc.rotation = glm::angleAxis(0.4f * f, glm::normalize(glm::vec3(1, f, 2)));
      std::vector<ColliderDesc> colliders;
      if (i % 3 == 0) colliders = {Sphere(id++, 0.4f)};
      if (i % 3 == 1) colliders = {Box(id++, {0.6f, 0.5f, 0.9f})};
      if (i % 3 == 2) {
        colliders = {Box(id, {0.8f, 0.3f, 0.8f}), Box(id + 1, {0.3f, 0.6f, 0.3f}, {0, 0.4f, 0}),
                     Sphere(id + 2, 0.3f, true)};
        id += 3;
        // Leaves turning about y free, as for an upright character.
        desc.freezeRotation = {true, false, true};
      }
      bodies.push_back(world.CreateBody(desc, colliders));
      world.SetLinearVelocity(bodies.back(), {1.0f - 0.3f * f, 0.0f, 0.5f * f - 2.0f});
      world.SetAngularVelocity(bodies.back(), {f, 1.0f, -f});
    }
  }

  Recording Play(int steps) {
    Recording run;
    for (int i = 0; i < steps; ++i) {
      // Kept across calls, so six calls of Play(50) make the same pushes and changes as one
      // Play(300).
      const int step = stepCount++;
      // The first two bodies are static, so index 4 is the pile's i = 2, the first compound.
      world.AddForce(bodies[4], {40.0f * std::sin(0.1f * static_cast<float>(step)), 0, 30.0f});
      // The handle stays in the list so that later indices keep their meaning.
      if (step == 150) world.DestroyBody(bodies[6]);
      // Index 7 is i = 5, another compound, so rescaling several children in mid-run is covered
      // too.
      if (step == 200) world.SetScale(bodies[7], glm::vec3(1.4f));
      world.Step();
      Snapshot(world, bodies, run);
      for (const ContactEvent& e : world.Events()) {
        run.events.push_back({e.kind, e.colliderA, e.colliderB});
      }
    }
    return run;
  }

  PhysicsWorld world;
  std::vector<BodyHandle> bodies;
  int stepCount = 0;
};

TEST(PhysicsDeterminismTest, SameCallsGiveBitIdenticalPosesAndEvents) {
  Arena first;
  Arena second;
  const Recording a = first.Play(400);
  const Recording b = second.Play(400);
  ASSERT_EQ(a.poseBits.size(), b.poseBits.size());
  // Compared as one bool, so a failure does not print the vectors, which hold 26250 numbers each:
  // ten bodies for 150 steps, then nine for 250, with seven numbers per body.
  EXPECT_TRUE(a.poseBits == b.poseBits);
  EXPECT_EQ(a.events, b.events);
  EXPECT_GT(a.events.size(), 10u);  // the scene really collides
}

TEST(PhysicsDeterminismTest, WorldsSteppedInTurnDoNotDisturbEachOther) {
  Arena alone;
  const Recording reference = alone.Play(300);
  Arena first;
  Arena second;
  Recording a, b;
  // Six stretches of 50 cover the destruction at step 150 and the rescaling at step 200.
  for (int i = 0; i < 300; i += 50) {
    const Recording partA = first.Play(50);
    const Recording partB = second.Play(50);
    a.poseBits.insert(a.poseBits.end(), partA.poseBits.begin(), partA.poseBits.end());
    b.poseBits.insert(b.poseBits.end(), partB.poseBits.begin(), partB.poseBits.end());
  }
  EXPECT_TRUE(a.poseBits == b.poseBits);
  // Equal to each other is not enough, as both could be disturbed in the same way. The lone run
  // settles it.
  EXPECT_TRUE(a.poseBits == reference.poseBits);
}

}  // namespace
}  // namespace engine::physics::testing
