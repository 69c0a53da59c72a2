#pragma once
// A tester's hold on game time: A slows it, S speeds it up, D puts it back to normal. Each
// key held changes the time scale by `difference` once per frame.
#include "platform/core/component.h"

class TimeController final : public engine::Behaviour {
  ENGINE_COMPONENT(TimeController)

 public:
  float difference = 0.01f;

  void Update() override;
  void VisitFields(engine::FieldVisitor& v) override { v("difference", difference); }
};
