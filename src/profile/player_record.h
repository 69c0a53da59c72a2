#pragma once
// The player's saved profile and progression: name, counters over all matches, and the rank
// with the rank table it is a row of.
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "profile/player_rank.h"

struct PlayerRecord {
  int matchPlayed = 0;
  std::string currentName = "Player";
  int currentLevel = 0;    // the player's rank: a row of rankDb
  int totalElimCount = 0;  // the player's eliminations over all matches
  std::vector<PlayerRank> rankDb;  // the rank table, a scene setting, in ascending expReq

  void VisitFields(engine::FieldVisitor& v);
};
