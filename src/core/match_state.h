#pragma once
// The match in play: its flags, the revive offer's countdown, the chosen map and the progress
// through the map sequence, the cats of the match with their names, colours and flags, the
// splash pool, and the finishing order once the match is decided.
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/image_data.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class Bonkling;

struct MatchState {
  bool matchStarted = false;  // from the end of the countdown until clean-up
  bool matchEnded = false;    // once the result is decided
  bool rematchAdWatched = false;
  bool firstGameSinceLaunched = true;

  // The revive offer.
  bool onCountdown = false;
  float saveCatCountdown = 0.f;
  float maxSaveCatCountdown = 3.f;

  int chosenMapIndex = 0;  // the progress through the map sequence is saved in the player record

  // Shuffled spawn points of the map; the player's is taken out, the rest are idle targets.
  std::vector<engine::Ref<engine::Transform>> inMatchSpawnPoint;
  std::vector<std::string> inMatchName;
  std::vector<engine::Color> inMatchColor;
  std::vector<engine::Sprite> inMatchFlagSprite;  // one per cat
  int americaCount = 0;                           // how many cats were given the first flag
  engine::Ref<Bonkling> mainCharacterBonklingRef;
  // The player's cat first, then the bots in spawning order.
  std::vector<engine::Ref<Bonkling>> inMatchBonkling;
  std::vector<engine::Ref<engine::GameObject>> splashGOPool;
  bool expandPool = true;  // the pools may grow when every member is busy

  std::vector<engine::Ref<Bonkling>> arrangedResultBonkling;  // finishing order

  void VisitFields(engine::FieldVisitor& v);
};

// The operations of this concern that a control or a script may call. `GM` is GameManager,
// which holds this state; `Table` is the automation driver's table of operations.
template <class GM, class Table>
void AddMatchStateOperations(Table& t) {
  // Bound to the menu's start button.
  t.Add("OnStartButton", &GM::OnStartButton);
  // Set-up and spawning.
  t.Add("SetupMatch", &GM::SetupMatch);
  t.Add("ActiveChosenMap", &GM::ActiveChosenMap);
  t.Add("SetAndPoolMapParticle", &GM::SetAndPoolMapParticle);
  t.Add("GetPooledSplash", &GM::GetPooledSplash);
  t.Add("SpawnSplashAtPos", &GM::SpawnSplashAtPos);
  t.Add("SpawnEnemyOnPoint", &GM::SpawnEnemyOnPoint);
  t.Add("GetRandomPooledBonkling", &GM::GetRandomPooledBonkling);
  t.Add("GetRandomPooledBonklingByRarity", &GM::GetRandomPooledBonklingByRarity);
  t.Add("ToggleAllInMatchBonkling", &GM::ToggleAllInMatchBonkling);
  t.Add("MatchInProgressCountdown", &GM::MatchInProgressCountdown);
  t.Add("GetMapProgress", &GM::GetMapProgress);
  t.Add("IncreaseMapProgress", &GM::IncreaseMapProgress);
  t.Add("IncreaseGrandPrixCompletedCount", &GM::IncreaseGrandPrixCompletedCount);
  t.Add("GetGrandPrixCompletedCount", &GM::GetGrandPrixCompletedCount);
  // Rules and the decision.
  t.Add("GetRemainingInMatchBonklingCount", &GM::GetRemainingInMatchBonklingCount);
  t.Add("GetTargetForEnemyBonkling", &GM::GetTargetForEnemyBonkling);
  t.Add("GetRandomIdleTargetForEnemyBonkling", &GM::GetRandomIdleTargetForEnemyBonkling);
  t.Add("RefreshAllActiveInMatchEnemyTarget", &GM::RefreshAllActiveInMatchEnemyTarget);
  t.Add("GivePointToBonklingWithNumber", &GM::GivePointToBonklingWithNumber);
  t.Add("FindLastHitPlayerWithNumber", &GM::FindLastHitPlayerWithNumber);
  t.Add("UpdateKillFeed", &GM::UpdateKillFeed);
  t.Add("EndMatch", &GM::EndMatch);
  t.Add("AssignDeathNumberToAliveCat", &GM::AssignDeathNumberToAliveCat);
  t.Add("EndMatchArrangeScoreboard", &GM::EndMatchArrangeScoreboard);
}
