// The revive offer (a 3-second panel in which the player may watch an advert instead of
// taking the loss) and the re-set-up that puts the cats still in back on spawn points. The
// match flow starts neither: the player's elimination ends the match at once.
#include <string>

#include "cat/bonkling.h"
#include "cat/camera_follow.h"
#include "core/game_manager.h"
#include "core/panels.h"
#include "platform/components/media_components.h"
#include "platform/components/nav_components.h"
#include "platform/components/physics_components.h"
#include "platform/components/render_components.h"
#include "platform/services/log.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "sdk/sdk.h"

engine::Sequence GameManager::AttemptToSaveCatWithAds() {
  co_await engine::Wait(1.0);

  saveCatCountdown = maxSaveCatCountdown;
  if (saveCatTimerProgressBar) saveCatTimerProgressBar->fillAmount = 1.f;
  if (saveCatWatchAdPanel) saveCatWatchAdPanel->SetActive(true);
  co_await engine::Wait(0.5);

  // The frame's countdown step runs the clock down; accepting or declining stops it at once,
  // and so does a match with a single cat left.
  onCountdown = true;
  while (onCountdown) {
    if (saveCatTimerProgressBar)
      saveCatTimerProgressBar->fillAmount =
          maxSaveCatCountdown > 0.f ? saveCatCountdown / maxSaveCatCountdown : 0.f;
    if (GetRemainingInMatchBonklingCount() > 1)
      co_await engine::NextFrame();
    else
      onCountdown = false;
  }

  if (!rematchAdWatched && !resultShown) {
    StartSequence(CloseSaveCatWatchAdPanelCorou());
    StartSequence(ShowResultUI(false));
  }
}

void GameManager::ConfirmToSaveCatWithAds() {
  onCountdown = false;
  rematchAdWatched = true;
  saveCatCountdown = 0.f;
  // The panel stays and no result screen follows; nothing acts on the advert's outcome.
  Sdk::showVideo([](AdState) {});
}

void GameManager::RejectToSaveCatWithAds() {
  onCountdown = false;
  saveCatCountdown = 0.f;
  StartSequence(CloseSaveCatWatchAdPanelCorou());
}

engine::Sequence GameManager::CloseSaveCatWatchAdPanelCorou() {
  PlayState(saveCatWatchAdPanelAnim, saveCatAnimName, kCloseState);
  co_await engine::Wait(kPanelCloseSeconds);
  if (saveCatWatchAdPanel) saveCatWatchAdPanel->SetActive(false);
}

namespace {

void StopBody(Bonkling& cat) {
  if (!cat.rigidbodyRef) return;
  cat.rigidbodyRef->velocity = engine::Vector3(0.f);
  cat.rigidbodyRef->angularVelocity = engine::Vector3(0.f);
}

}  // namespace

engine::Sequence GameManager::ResetupMatch() {
  matchEnded = false;
  ToggleAllInMatchBonkling(false);
  if (const MapObject* map = ChosenMap()) {
    std::vector<engine::Ref<engine::Transform>> points;
    for (const auto& point : map->availableSpawnPos)
      if (point) points.push_back(point);
    inMatchSpawnPoint = ShuffleList(points);
  }
  Bonkling* player = mainCharacterBonklingRef.get();
  if (player) {
    player->SetBumpersState(true);
    StopBody(*player);
  }
  co_await engine::Wait(0.5);

  if (mainCharacterCam) mainCharacterCam->gameObject().SetActive(false);
  if (player) {
    if (!inMatchSpawnPoint.empty() && inMatchSpawnPoint.front())
      player->transform().SetPosition(inMatchSpawnPoint.front()->position());
    FaceMapMidPoint(player->transform());
    player->eulerAngleY = player->transform().localEulerAngles().y;
    player->isEliminated = false;
    player->landingFailed = false;
    if (player->rigidbodyRef) player->rigidbodyRef->useGravity = true;
    player->ToggleConstraints(true);
    player->gameObject().SetActive(true);
  }
  if (!inMatchSpawnPoint.empty()) inMatchSpawnPoint.erase(inMatchSpawnPoint.begin());
  if (camFollowScriptRef) camFollowScriptRef->SetEnabled(true);
  co_await engine::Wait(0.1);

  // The bots still in take the remaining points in match order; points and kills stay, and
  // the eliminated ones stay hidden.
  if (mainCharacterCam) mainCharacterCam->gameObject().SetActive(true);
  std::size_t i = 0;
  for (const auto& ref : inMatchBonkling) {
    Bonkling* bot = ref.get();
    if (!bot || !bot->isEnemy || bot->isEliminated) continue;
    if (bot->agent) bot->agent->SetEnabled(true);
    bot->landingFailed = false;
    StopBody(*bot);
    if (bot->rigidbodyRef) bot->rigidbodyRef->useGravity = true;
    bot->gameObject().SetActive(true);
    if (i < inMatchSpawnPoint.size() && inMatchSpawnPoint[i])
      bot->transform().SetPosition(inMatchSpawnPoint[i]->position());
    else
      engine::Log::Error("No spawn point left for " + bot->playerName + " at the re-set-up");
    bot->PlayAnimNo(Bonkling::kStartAnim);
    bot->target = GetTargetForEnemyBonkling(*bot);
    ++i;
  }
}
