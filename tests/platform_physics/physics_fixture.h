#pragma once
// A world with its error messages captured, and short builders for the usual bodies.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/physics/physics_world.h"
#include "support/table_cases.h"

namespace engine::physics::testing {

inline ColliderDesc Box(int id, glm::vec3 size, glm::vec3 localPosition = glm::vec3(0.0f),
                        bool trigger = false) {
  return {.id = id,
          .shape = BoxShape{.size = size},
          .localPosition = localPosition,
          .isTrigger = trigger};
}

inline ColliderDesc Sphere(int id, float radius, bool trigger = false) {
  return {.id = id, .shape = SphereShape{.radius = radius}, .isTrigger = trigger};
}

inline BodyDesc Dynamic(glm::vec3 position, bool useGravity = true) {
  return {.position = position, .kind = BodyKind::Dynamic, .useGravity = useGravity};
}

inline BodyDesc Placed(BodyKind kind, glm::vec3 position) {
  return {.position = position, .kind = kind, .useGravity = kind == BodyKind::Dynamic};
}

// Table cases print and are named by their `name` field.
using testsupport::CaseName;
using testsupport::PrintTo;

class PhysicsTest : public ::testing::Test {
 public:  // table cases reach the fixture through lambdas
  PhysicsTest() {
    world.SetErrorSink([this](std::string_view message) { errors.emplace_back(message); });
  }
  // Every test that expects an error clears `errors` after checking it.
  void TearDown() override { EXPECT_THAT(errors, ::testing::IsEmpty()); }

  BodyHandle Make(const BodyDesc& desc, std::vector<ColliderDesc> colliders) {
    return world.CreateBody(desc, colliders);
  }
  // A static slab whose top face is the plane y = 0.
  BodyHandle Floor(int id = 1) {
    return Make(Placed(BodyKind::Static, {0.0f, -0.5f, 0.0f}), {Box(id, {40.0f, 1.0f, 40.0f})});
  }
  // Steps and returns every event of those steps, in order.
  std::vector<ContactEvent> StepFor(int steps) {
    std::vector<ContactEvent> all;
    for (int i = 0; i < steps; ++i) {
      world.Step();
      all.insert(all.end(), world.Events().begin(), world.Events().end());
    }
    return all;
  }

  PhysicsWorld world;
  std::vector<std::string> errors;
};

// Events reduced to what tests compare: kind and collider pair.
struct EventKey {
  ContactEventKind kind;
  int colliderA;
  int colliderB;
  friend bool operator==(const EventKey&, const EventKey&) = default;
  friend void PrintTo(const EventKey& key, std::ostream* out) {
    static const char* const kNames[] = {"CollisionEnter", "CollisionExit", "TriggerEnter",
                                         "TriggerExit"};
    *out << kNames[static_cast<int>(key.kind)] << "(" << key.colliderA << "," << key.colliderB
         << ")";
  }
};

inline std::vector<EventKey> Keys(const std::vector<ContactEvent>& events) {
  std::vector<EventKey> keys;
  for (const ContactEvent& e : events) keys.push_back({e.kind, e.colliderA, e.colliderB});
  return keys;
}

inline bool Mentions(const ContactEvent& event, int colliderId) {
  return event.colliderA == colliderId || event.colliderB == colliderId;
}

}  // namespace engine::physics::testing
