// The rules of a match over inMatchBonkling: who is still in, whom a bot chases, where an idle
// bot wanders, who scores for an elimination, and the decision.
#include <string>

#include "audio/audio_manager.h"
#include "cat/bonkling.h"
#include "collection/cat_manager.h"
#include "core/game_manager.h"
#include "missions/daily_mission_manager.h"
#include "platform/core/saturating.h"
#include "platform/services/log.h"
#include "platform/ui/text.h"

namespace {

bool AgentEnabled(const Bonkling& cat) {
  return cat.agent && cat.agent->enabled();
}

}  // namespace

int GameManager::GetRemainingInMatchBonklingCount() const {
  int remaining = 0;
  for (const auto& cat : inMatchBonkling)
    if (cat && !cat->isEliminated) ++remaining;
  return remaining;
}

Bonkling* GameManager::GetTargetForEnemyBonkling(Bonkling& _currentBonkling) {
  // Every candidate has the same chance: no preference for the player, leaders or neighbours.
  // The player's cat stays a candidate while it is off the map; a falling bot does not.
  std::vector<Bonkling*> candidates;
  for (const auto& ref : inMatchBonkling) {
    Bonkling* cat = ref.get();
    if (!cat || cat->isEliminated) continue;
    if (cat->isMainCharacter) {
      candidates.push_back(cat);
    } else if (cat->isEnemy && cat->playerNumber != _currentBonkling.playerNumber &&
               !cat->landingFailed) {
      candidates.push_back(cat);
    }
  }
  if (candidates.empty()) return nullptr;

  rnd = engine::Rng::NewClockSeeded();
  Bonkling* chosen =
      candidates[static_cast<std::size_t>(rnd->Next(static_cast<int>(candidates.size())))];
  if (chosen->playerName == _currentBonkling.playerName)
    engine::Log::Error(std::to_string(chosen->playerNumber));
  return chosen;
}

void GameManager::GetRandomIdleTargetForEnemyBonkling(Bonkling& _currentBonkling) {
  rnd = engine::Rng::NewClockSeeded();
  if (inMatchSpawnPoint.empty()) {
    // The map gave the player its only spawn point: the bot idles where it stands.
    engine::Log::Error("No spawn point left to idle at for " + _currentBonkling.playerName);
    _currentBonkling.idleTarget = nullptr;
    return;
  }
  _currentBonkling.idleTarget = inMatchSpawnPoint[static_cast<std::size_t>(
      rnd->Next(static_cast<int>(inMatchSpawnPoint.size())))];
}

void GameManager::RefreshAllActiveInMatchEnemyTarget() {
  const int remaining = GetRemainingInMatchBonklingCount();
  for (const auto& ref : inMatchBonkling) {
    Bonkling* cat = ref.get();
    if (!cat || cat->isEliminated) continue;
    if (cat->isEnemy && AgentEnabled(*cat)) cat->target = GetTargetForEnemyBonkling(*cat);
    if (!cat->isMainCharacter || remaining != 2) continue;
    // A duel on equal points: the player's cat hits a little harder per tied bot, until its
    // power is next recomputed from its points.
    for (const auto& otherRef : inMatchBonkling) {
      const Bonkling* other = otherRef.get();
      if (other && other->isEnemy && !other->isEliminated && AgentEnabled(*other) &&
          other->point == cat->point)
        cat->collisionPower += 1.f;
    }
  }
}

void GameManager::GivePointToBonklingWithNumber(int _number, int _point) {
  Bonkling* scorer = nullptr;
  for (const auto& cat : inMatchBonkling) {
    if (cat && cat->playerNumber == _number) {
      scorer = cat.get();
      break;
    }
  }
  if (!scorer) return;  // -1: nobody hit the victim in time

  scorer->point = engine::SaturatingAdd(scorer->point, _point);
  scorer->kill = engine::SaturatingAdd(scorer->kill, 1);
  scorer->UpdateBonklingSize();
  scorer->UpdateBonklingCollisionPower();
  scorer->UpdateBonklingMass();
  scorer->UpdateBonklingSpeed();

  if (_number != 0) return;
  if (killCountText) killCountText->text = std::to_string(scorer->kill);
  IncreaseElimCount();
  // The roster counts the elimination towards cats unlocked by eliminations (their notices
  // show at once); a KILLCOUNT daily mission advances by one.
  if (CatManager::instance) CatManager::instance->UpdateDummyCatProgress(Bonkling::UNLOCKTYPE::ELIM);
  if (DailyMissionManager::instance) DailyMissionManager::instance->CountElimination();
  if (AudioManager::instance) AudioManager::instance->PlayGrowSFX();
}

Bonkling* GameManager::FindLastHitPlayerWithNumber(int _number) const {
  Bonkling* found = nullptr;
  for (const auto& cat : inMatchBonkling)
    if (cat && cat->playerNumber == _number) found = cat.get();
  return found;
}

void GameManager::UpdateKillFeed(const std::string& _data) {
  if (!killFeedText) return;
  // Off and on again, so its appearance restarts with every message.
  killFeedText->gameObject().SetActive(false);
  killFeedText->text = _data;
  killFeedText->gameObject().SetActive(true);
}

void GameManager::EndMatch(bool _win) {
  if (matchEnded) return;
  matchEnded = true;
  engine::Log::Info(_win ? "Match decided: won" : "Match decided: lost");
  // The result sequence's first step runs at once and arranges the scoreboard, so the
  // finishing order is known from the moment of the decision.
  StartSequence(ShowResultUI(_win));
}

engine::Sequence GameManager::MatchInProgressCountdown() {
  // The once-a-second watch for a match with at most one cat left; the first look is at once.
  while (matchStarted) {
    if (GetRemainingInMatchBonklingCount() <= 1) EndMatch(true);
    co_await engine::Wait(1.0);
  }
}
