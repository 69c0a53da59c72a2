#pragma once
// A behaviour that writes every hook it receives into a shared journal.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace engine::testing {

class Recorder : public Behaviour {
  ENGINE_COMPONENT(Recorder)

 public:
  Recorder() = default;
  Recorder(std::vector<std::string>* j, std::string l) : journal(j), label(std::move(l)) {}
  std::vector<std::string>* journal = nullptr;
  std::string label;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override {
    Note(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)");
  }

 private:
  void Note(const char* hook) {
    if (journal) journal->push_back(label + "." + hook);
  }
};

inline Recorder& AddRecorder(GameObject& o, std::vector<std::string>& journal, std::string label) {
  // Given at construction: Awake runs inside AddComponent on an active object.
  return o.AddComponent<Recorder>(&journal, std::move(label));
}

}  // namespace engine::testing
