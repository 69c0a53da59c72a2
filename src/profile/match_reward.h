#pragma once
// One row of the reward table: what a finishing place pays.
#include "platform/core/fields.h"

struct MatchReward {
  MatchReward() = default;
  MatchReward(int _coinAmount, float _expAmount) : coinAmount(_coinAmount), expAmount(_expAmount) {}

  int coinAmount = 0;
  float expAmount = 0.f;

  static constexpr const char* kTypeName = "MatchReward";
  void VisitFields(engine::FieldVisitor& v) {
    v("coinAmount", coinAmount);
    v("expAmount", expAmount);
  }
};
