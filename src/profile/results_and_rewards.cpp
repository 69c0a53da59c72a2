#include "profile/results_and_rewards.h"

#include "platform/core/game_object.h"

void ResultsAndRewards::VisitFields(engine::FieldVisitor& v) {
  v("resultRank", resultRank);
  v("resultShown", resultShown);
  v("doubleRewardAdWatched", doubleRewardAdWatched);
  v("grandPrixCompleted", grandPrixCompleted);
  v("flyingRewardPool", flyingRewardPool);
}
