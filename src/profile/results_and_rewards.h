#pragma once
// The result screen and what a match pays: the player's place, the doubled reward, the
// grand-prix prize and the pool of flying reward icons.
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
}

struct ResultsAndRewards {
  int resultRank = 0;  // the player's 0-based place in arrangedResultBonkling
  bool resultShown = false;
  bool doubleRewardAdWatched = false;
  bool grandPrixCompleted = false;  // a run through mapSequence has just been completed
  std::vector<engine::Ref<engine::GameObject>> flyingRewardPool;

  void VisitFields(engine::FieldVisitor& v);
};
