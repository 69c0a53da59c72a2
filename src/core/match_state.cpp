/*
 * Passes each field of the match state to a visitor under its own name, in the order the struct
 * declares them. The visitor receives the fields themselves, so what is done with them is its
 * choice; a field added to the struct stays unknown to it until listed here.
 */
#include "core/match_state.h"

#include "cat/bonkling.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

void MatchState::VisitFields(engine::FieldVisitor& v) {
  v("matchStarted", matchStarted);
  v("matchEnded", matchEnded);
  v("rematchAdWatched", rematchAdWatched);
  v("firstGameSinceLaunched", firstGameSinceLaunched);
  v("onCountdown", onCountdown);
  v("saveCatCountdown", saveCatCountdown);
  v("maxSaveCatCountdown", maxSaveCatCountdown);
  v("chosenMapIndex", chosenMapIndex);
  v("inMatchSpawnPoint", inMatchSpawnPoint);
  v("inMatchName", inMatchName);
  v("inMatchColor", inMatchColor);
  v("inMatchFlagSprite", inMatchFlagSprite);
  v("americaCount", americaCount);
  v("mainCharacterBonklingRef", mainCharacterBonklingRef);
  v("inMatchBonkling", inMatchBonkling);
  v("splashGOPool", splashGOPool);
  v("expandPool", expandPool);
  v("arrangedResultBonkling", arrangedResultBonkling);
}
