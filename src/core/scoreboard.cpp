// The finishing order of a match: survivors first, then the eliminated cats in reverse order
// of elimination; and the player's place in it.
#include <algorithm>

#include "cat/bonkling.h"
#include "core/game_manager.h"
#include "platform/services/log.h"

void GameManager::AssignDeathNumberToAliveCat() {
  for (const auto& cat : inMatchBonkling)
    if (cat && !cat->isEliminated) cat->deathOrder = maxEnemyCount;
}

void GameManager::EndMatchArrangeScoreboard() {
  AssignDeathNumberToAliveCat();

  arrangedResultBonkling.clear();
  for (const auto& cat : inMatchBonkling)
    if (cat) arrangedResultBonkling.push_back(cat);
  // Stable: the survivors share one deathOrder and keep their match order, so the player's
  // cat, first in the match, comes first among them.
  std::stable_sort(arrangedResultBonkling.begin(), arrangedResultBonkling.end(),
                   [](const engine::Ref<Bonkling>& a, const engine::Ref<Bonkling>& b) {
                     return a->deathOrder > b->deathOrder;
                   });

  resultRank = -1;
  for (std::size_t i = 0; i < arrangedResultBonkling.size(); ++i) {
    const Bonkling* cat = arrangedResultBonkling[i].get();
    if (cat == mainCharacterBonklingRef.get() && cat->isMainCharacter) {
      resultRank = static_cast<int>(i);
      break;
    }
  }
  if (resultRank < 0) engine::Log::Error("The player's cat is not in the match's scoreboard");
}
