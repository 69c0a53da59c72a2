#pragma once
// A scene with physics and navigation stepped at exactly one 0.02 s fixed step per frame, a
// behaviour that writes down every callback it hears, and builders for the usual objects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/components/nav_components.h"
#include "platform/components/physics_components.h"
#include "platform/core/game_object.h"
#include "platform/core/headless_runner.h"
#include "platform/physics/physics_world.h"
#include "platform/services/log.h"
#include "platform/scene_bridge/scene_navigation.h"
#include "platform/scene_bridge/scene_physics.h"
#include "platform/scene_bridge/scene_bridge.h"
#include "support/table_cases.h"

namespace engine::testing {

// Hears collisions and triggers: "<own object>: <what> <other object>".
class Listener : public Behaviour {
  ENGINE_COMPONENT(Listener)

 public:
  std::vector<std::string>* journal = nullptr;
  // Runs after the line is written (the test's reaction to the callback).
  std::function<void(Listener&, Collider& other)> react;
  Collision lastCollision;

  void OnCollisionEnter(const Collision& collision) override {
    lastCollision = collision;
    Note("collision", *collision.collider);
  }
  void OnTriggerEnter(Collider& other) override { Note("trigger enter", other); }
  void OnTriggerExit(Collider& other) override { Note("trigger exit", other); }

 private:
  void Note(const char* what, Collider& other) {
    if (journal)
      journal->push_back(gameObject().name + ": " + what + " " + other.gameObject().name);
    if (react) react(*this, other);
  }
};

// Table cases print and are named by their `name` field.
using testsupport::CaseName;
using testsupport::PrintTo;

class SimulationTest : public ::testing::Test {
 public:                                  // table cases reach the fixture through lambdas
  static constexpr double kFrame = 0.02;  // one fixed step per frame

  SimulationTest() { InstallSceneBridge(scene()); }
  // Tests that expect an error check the log and clear it.
  void TearDown() override { EXPECT_EQ(log.Count(LogLevel::kError), 0u) << FirstError(); }

  Scene& scene() { return runner->scene(); }
  ScenePhysics& physics() { return static_cast<ScenePhysics&>(*scene().physics()); }
  SceneNavigation& navigation() { return static_cast<SceneNavigation&>(*scene().navigation()); }
  const physics::PhysicsWorld& world() { return physics().world(); }
  void Steps(int frames) { runner->Step(frames); }
  void Seconds(double seconds) { runner->Step(static_cast<int>(seconds / kFrame + 0.5)); }

  // A static slab whose top face is the plane y = 0.
  GameObject& Floor(float size = 40.f) {
    GameObject& floor = scene().CreateGameObject("Floor");
    floor.transform().SetPosition({0.f, -0.5f, 0.f});
    floor.AddComponent<BoxCollider>().size = {size, 1.f, size};
    return floor;
  }
  // A dynamic body with a box (cube of `size`) centred on its object.
  Rigidbody& BoxBody(const std::string& name, Vector3 position, float size = 1.f) {
    GameObject& box = scene().CreateGameObject(name);
    box.transform().SetPosition(position);
    auto& body = box.AddComponent<Rigidbody>();
    box.AddComponent<BoxCollider>().size = Vector3(size);
    return body;
  }
  Rigidbody& Ball(const std::string& name, Vector3 position, float radius = 0.5f) {
    GameObject& ball = scene().CreateGameObject(name);
    ball.transform().SetPosition(position);
    auto& body = ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>().radius = radius;
    return body;
  }
  Listener& Listen(GameObject& object) {
    auto& listener = object.AddComponent<Listener>();
    listener.journal = &journal;
    return listener;
  }
  physics::BodyHandle HandleOf(const Rigidbody& body) const { return {body.bodyHandle.value}; }

  std::string FirstError() const {
    for (const auto& line : log.Lines())
      if (line.level == LogLevel::kError) return line.text;
    return {};
  }

  Log::Capture log;
  std::unique_ptr<HeadlessRunner> runner = std::make_unique<HeadlessRunner>(kFrame);
  std::vector<std::string> journal;
};

}  // namespace engine::testing
