// The result screen of a match and what it pays: the place, the eliminations and the reward
// shown in a fixed timeline, the payment when the player has left the screen, the doubled
// reward and the grand-prix prize.
#include <string>

#include "audio/audio_manager.h"
#include "cat/bonkling.h"
#include "collection/cat_manager.h"
#include "core/game_manager.h"
#include "core/panels.h"
#include "missions/daily_mission_manager.h"
#include "platform/components/render_components.h"
#include "platform/core/saturating.h"
#include "platform/services/log.h"
#include "platform/services/text.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "sdk/sdk.h"

namespace {

// How far apart the result screen's rows come in.
constexpr double kRowSeconds = 0.25;

template <class T>
const T* EntryAt(const std::vector<T>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

// The music gives way to the result: silence after a one-second fade, under the stinger.
void FadeMusicOutForTheResult() {
  if (AudioManager* audio = AudioManager::instance.get()) audio->ChangeBgmWithFade(audio->noBGM, 1.f);
}

}  // namespace

void GameManager::ShowRewardAmounts(int coins, float experience) {
  if (expGetText) expGetText->text = "+" + engine::text::FormatFloat(experience);
  if (coinGetText) coinGetText->text = "+" + std::to_string(coins);
}

engine::Sequence GameManager::ShowResultUI(bool _win) {
  // The finishing order decides the place.
  lastGameWon = _win;
  if (particleCam) particleCam->gameObject().SetActive(true);
  EndMatchArrangeScoreboard();
  resultShown = true;

  // The place's reward, badge and name; the player's eliminations.
  const Bonkling* player = mainCharacterBonklingRef.get();
  if (const MatchReward* reward = EntryAt(matchRewardRank, resultRank)) {
    finalEXPReward = reward->expAmount;
    finalCoinReward = reward->coinAmount;
  } else {
    // Every place that can occur needs a row; a scene without one pays nothing for it.
    engine::Log::Error("No reward row for place " + std::to_string(resultRank + 1));
    finalEXPReward = 0.f;
    finalCoinReward = 0;
  }
  if (rankingImage) {
    const engine::Sprite* badge = EntryAt(resultRankingSprite, resultRank);
    rankingImage->sprite = badge ? *badge : nullptr;
  }
  if (rankingText) {
    const std::string* suffix = EntryAt(resultRankingNameString, resultRank);
    rankingText->text = std::to_string(resultRank + 1) + (suffix ? *suffix : std::string());
  }
  if (totalKillText) totalKillText->text = std::to_string(player ? player->kill : 0);
  ShowRewardAmounts(finalCoinReward, finalEXPReward);

  Show(winHeader, false);
  Show(victoryBG, false);
  Show(victoryFX, false);
  if (loseHeader) loseHeader->gameObject().SetActive(false);
  Show(resultPanel, true);

  // The rows of a won match pop in.
  const auto pop = [_win] {
    if (_win && AudioManager::instance) AudioManager::instance->PlayUIPopSFX();
  };

  if (_win) {
    // A win: the victory decoration; a first place moves the map sequence on after 1 s.
    Show(winHeader, true);
    Show(victoryBG, true);
    Show(victoryFX, true);
    FadeMusicOutForTheResult();
    if (AudioManager::instance) AudioManager::instance->PlayWinStinger();
    IncreaseTotalGamesWon();
    if (resultRank == 0) {
      co_await engine::Wait(1.0);
      IncreaseMapProgress();
      UpdateMainMenuBG();
    }
    if (CatManager::instance) CatManager::instance->UpdateDummyCatProgress(Bonkling::UNLOCKTYPE::WIN);
    if (DailyMissionManager::instance) DailyMissionManager::instance->CountMatchOutcome(true);
    co_await engine::Wait(2.0);
  } else {
    // A defeat: the header names the cat that knocked the player's out, if any.
    const Bonkling* hitter = player ? FindLastHitPlayerWithNumber(player->lastHitByPlayer) : nullptr;
    if (killCountObj) {
      if (loseHeader)
        loseHeader->text = hitter ? "<color=red>被</color> <color=blue><size=100>" +
                                        hitter->playerName + "</size></color> <color=red>击败</color>"
                                  : "<color=red>啊！糟糕~</color>";
      FadeMusicOutForTheResult();
      co_await engine::Wait(1.0);
      if (loseHeader) loseHeader->gameObject().SetActive(true);
      if (AudioManager::instance) AudioManager::instance->PlayLoseStinger();
    }
    if (DailyMissionManager::instance) DailyMissionManager::instance->CountMatchOutcome(false);
  }

  // The match counts as played, towards cats unlocked by matches too.
  IncreaseMatchPlayed();
  if (CatManager::instance) CatManager::instance->UpdateDummyCatProgress(Bonkling::UNLOCKTYPE::PLAY);
  // The eliminations of this match and the cat it was played with count towards the mission.
  if (DailyMissionManager::instance && player)
    DailyMissionManager::instance->CountMatchEnd(player->kill, player->id);

  // The rows come in a quarter of a second apart; the notices queued during the match show
  // alongside.
  Show(resultPanelBlackBG, true);
  co_await engine::Wait(kRowSeconds);

  StartSequence(ShowStandbyNotification());
  Show(rankingBG, true);
  pop();
  co_await engine::Wait(kRowSeconds);

  Show(totalKilledBG, true);
  pop();
  co_await engine::Wait(kRowSeconds);

  // The rewards, the offer to double them (once per match) and the way out.
  Show(expGetBG, true);
  Show(coinGetBG, true);
  pop();
  Show(doubleRewardContainer, !doubleRewardAdWatched);
  if (!doubleRewardAdWatched) pop();
  if (quitMatchButton) {
    quitMatchButton->interactable = true;
    quitMatchButton->gameObject().SetActive(true);
  }
  co_await engine::Wait(kRowSeconds);

  // The screen stays until the player leaves it; the match now counts as finished.
  Show(resultEndContainer, true);
  pop();
  if (DailyMissionManager::instance) DailyMissionManager::instance->CountFinishedMatch();
}

void GameManager::GiveOutReward() {
  // Both count-ups run alongside and add their amounts when they end; experience is paid in
  // whole points.
  EarnCoin(finalCoinReward);
  EarnExp(finalEXPReward);
  finalCoinReward = 0;
  finalEXPReward = 0.f;
  CheckForDaysPlayed();
  RefreshUI();
  SaveData();
}

void GameManager::WatchAdDoubleReward() {
  // The answer may come frames later; the manager it was asked for may be gone by then.
  engine::Ref<GameManager> self = this;
  Sdk::showVideo([self](AdState state) {
    if (state == AdState::SUCC && self) self->StartSequence(self->DoubleRewardCorou());
  });
}

engine::Sequence GameManager::DoubleRewardCorou() {
  co_await engine::Wait(0.1);
  ShowRewardAmounts(engine::SaturatingAdd(finalCoinReward, finalCoinReward), finalEXPReward * 2.f);
  // The extra reward is added at once, without a count-up; the normal one is still paid when
  // the player leaves, so the table's reward is received twice. The rank is recomputed at the
  // payment's experience count-up.
  coin = engine::SaturatingAdd(coin, finalCoinReward);
  exp += finalEXPReward;
  doubleRewardAdWatched = true;
  // One doubling per match: the offer goes once it has been granted.
  Show(doubleRewardContainer, false);
  SaveData();
}

void GameManager::GiveOutGrandPrixReward() {
  grandPrixCompleted = false;
  SpawnRewardUi(0, 3, nullptr, [this] { EarnCoin(grandPrixReward); });
}
