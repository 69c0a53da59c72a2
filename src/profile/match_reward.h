#pragma once
// One row of the reward table: what a finishing place pays.

struct MatchReward {
  MatchReward() = default;
  MatchReward(int _coinAmount, float _expAmount) : coinAmount(_coinAmount), expAmount(_expAmount) {}

  int coinAmount = 0;
  float expAmount = 0.f;
};
