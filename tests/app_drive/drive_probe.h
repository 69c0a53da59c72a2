#pragma once
// A component with a field of every kind the field lists know, placed in the driver's scene
// at /Probe (with /Probe/Child/Grandchild below it), for tests of fields and operations.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/core/sequence.h"

namespace drivetest {

class DriveProbe final : public engine::Behaviour {
  ENGINE_COMPONENT(DriveProbe)

 public:
  enum class Mode { kIdle, kBusy };

  bool flag = false;
  int count = 0;
  float speed = 0.f;
  double seconds = 0.0;
  std::string label;
  engine::Vector2 offset{0.f};
  engine::Vector3 point{0.f};
  engine::Quaternion turn{1.f, 0.f, 0.f, 0.f};
  engine::Color tint;
  Mode mode = Mode::kIdle;
  std::vector<int> ints;
  std::vector<float> floats;
  std::vector<std::string> names;
  std::vector<engine::Color> tints;
  std::vector<engine::Vector3> points;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Transform> anchor;
  std::vector<engine::Ref<engine::Transform>> anchors;
  int capped = 0;  // the probe keeps it at 10 at most, as a component that corrects its input

  // Operations.
  int bumps = 0;
  void Bump() { ++bumps; }
  int Sum(int a, int b) const { return a + b; }
  std::string Greet(const std::string& who) { return "hi " + who; }
  void SetFlag(bool value) { flag = value; }
  engine::GameObject* Self() { return &gameObject(); }
  engine::Transform* Nothing() const { return nullptr; }
  std::string NameOf(const DriveProbe& other) const { return other.gameObject().name; }
  engine::Sequence CountLater(float delay) {
    co_await engine::Wait(delay);
    ++count;
  }

  void VisitFields(engine::FieldVisitor& v) override {
    v("flag", flag);
    v("count", count);
    v("speed", speed);
    v("seconds", seconds);
    v("label", label);
    v("offset", offset);
    v("point", point);
    v("turn", turn);
    v("tint", tint);
    v("mode", mode);
    v("ints", ints);
    v("floats", floats);
    v("names", names);
    v("tints", tints);
    v("points", points);
    v("target", target);
    v("anchor", anchor);
    v("anchors", anchors);
    int visited = capped;
    v("capped", visited);
    capped = std::min(visited, 10);
  }
};

inline DriveProbe& AddProbe(engine::Scene& scene) {
  engine::GameObject& probe = scene.CreateGameObject("Probe");
  engine::GameObject& child = scene.CreateGameObject("Child", &probe.transform());
  scene.CreateGameObject("Grandchild", &child.transform());
  return probe.AddComponent<DriveProbe>();
}

}  // namespace drivetest
