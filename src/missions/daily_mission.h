#pragma once
// One entry of the mission catalogue. While an entry is today's mission its progress lives in
// the entry itself.
#include <string>

#include "platform/core/fields.h"

// How a mission's progress is counted.
enum class MISSIONTYPE {
  NONE = 0,          // no counting
  KILLCOUNT = 1,     // eliminations by the player's cat, summed over matches
  MATCHCOUNT = 2,    // matches finished
  MATCHWIN = 3,      // matches won
  WINROW = 4,        // matches won in a row (a loss resets)
  KILLPERMATCH = 5,  // eliminations reached in a single match
  CATUSED = 6,       // different cats played with
};

struct DailyMission {
  std::string missionId;  // the key in the saved record; compared case-sensitively
  std::string missionDescription;
  MISSIONTYPE missionType = MISSIONTYPE::NONE;
  int currentProgress = 0;
  int maxProgress = 0;  // complete once currentProgress reaches it
  // Carried by the catalogue; every mission pays the manager's coinRewardAmount.
  int rewardType = 0;
  int rewardAmount = 0;

  static constexpr const char* kTypeName = "DailyMission";
  void VisitFields(engine::FieldVisitor& v) {
    v("missionId", missionId);
    v("missionDescription", missionDescription);
    v("missionType", missionType);
    v("currentProgress", currentProgress);
    v("maxProgress", maxProgress);
    v("rewardType", rewardType);
    v("rewardAmount", rewardAmount);
  }
};
