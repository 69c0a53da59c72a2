#pragma once
// Puts its own object out a while after it comes on (effects that show once and go).
#include "platform/core/component.h"
#include "platform/core/sequence.h"

class TimedObjectDisabler final : public engine::Behaviour {
  ENGINE_COMPONENT(TimedObjectDisabler)

 public:
  bool everyEnable = true;  // every time the object comes on; else once, at start
  float timer = 0.5f;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override {
    v("everyEnable", everyEnable);
    v("timer", timer);
  }

 private:
  void Schedule();
  engine::Sequence DisableLater(float seconds);
  engine::SequenceId pending_;
};
