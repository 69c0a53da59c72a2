// The start of a match: from the start button to the release of the cats, with the map
// choice and the map sequence (whose full run is a grand prix).
#include <algorithm>
#include <string>

#include "audio/audio_manager.h"
#include "cat/bonkling.h"
#include "cat/camera_follow.h"
#include "core/game_manager.h"
#include "core/map_choice_override.h"
#include "core/panels.h"
#include "platform/components/nav_components.h"
#include "platform/core/saturating.h"
#include "platform/core/scene.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

engine::Rng& GameManager::MatchRng() {
  if (!rnd) rnd = engine::Rng::NewClockSeeded();
  return *rnd;
}

void GameManager::OnStartButton() {
  StartSequence(SetupMatch());
}

engine::Sequence GameManager::SetupMatch() {
  // The transition covers the menu while the music fades to silence, so nothing of the set-up
  // below is seen.
  if (AudioManager* audio = AudioManager::instance.get()) audio->ChangeBgmWithFade(audio->noBGM, 1.f);
  currentScene = "MATCH";
  matchStarted = false;
  matchEnded = false;
  rematchAdWatched = false;
  doubleRewardAdWatched = false;
  resultShown = false;
  if (getCoinButton) getCoinButton->gameObject().SetActive(false);
  Show(transitionPanel, true);
  if (mainCharacterCam) mainCharacterCam->gameObject().SetActive(true);
  co_await engine::Wait(0.5);

  // The match screen, cleared of the last match; the map and its splash pool.
  if (mainMenuCanvas) mainMenuCanvas->SetEnabled(false);
  if (matchCanvas) matchCanvas->SetEnabled(true);
  onCountdown = false;
  saveCatCountdown = 0.f;
  // The revive panel and the parts of the last result screen go.
  Show(saveCatWatchAdPanel, false);
  for (const auto* part : {&resultPanel, &resultPanelBlackBG, &rankingBG, &totalKilledBG,
                           &expGetBG, &coinGetBG, &doubleRewardContainer, &resultEndContainer})
    Show(*part, false);
  if (quitMatchButton) quitMatchButton->gameObject().SetActive(false);
  if (killCountText) killCountText->text = "0";
  Show(killCountObj, true);
  if (killFeedText) killFeedText->gameObject().SetActive(false);
  ChooseMatchMap();
  SetAndPoolMapParticle();
  ActiveChosenMap(chosenMapIndex);
  co_await engine::Wait(0.25);

  // Paths for the chosen arena, before any cat is placed on it; colours and flags for this
  // match's cats.
  if (matchSurface) matchSurface->BuildNavMesh();
  std::vector<engine::Color> colors = catColor;
  inMatchColor = ShuffleList(colors);
  BuildInMatchFlags();
  co_await engine::Wait(0.5);

  // The player's cat on the first spawn point, then the bots on the others.
  PlaceMainCharacter();
  co_await engine::Wait(0.75);

  // The camera waits at its intro position as the transition uncovers the arena.
  if (camFollowScriptRef) camFollowScriptRef->IntroLerpStandby();
  PlayState(transitionAnim, transitionAnimName, kCloseState);
  co_await engine::Wait(0.25);

  // A player's first match opens the newbie panel here, and the set-up waits a frame at a
  // time, without limit, until the player has read it. A scene without the panel has nothing
  // to read and nothing that could ever close it.
  if (matchPlayed == 0 && newbiePanel) {
    ToggleNewbiePanel(true);
    co_await engine::WaitUntil([this] { return newbieKnows; });
  }

  // The intro glide and the countdown, with the camera-intro stinger.
  if (camFollowScriptRef) camFollowScriptRef->IntroLerp();
  if (AudioManager::instance) AudioManager::instance->PlayCamIntroStinger();
  Show(countdownPanel, true);
  Show(tutorialPanel, true);
  PlayState(tutorialAnim, tutorialAnimName, kOpenState);
  co_await engine::Wait(3.0);

  // The map's own music comes in just before the release.
  if (AudioManager* audio = AudioManager::instance.get()) {
    const auto track = static_cast<std::size_t>(chosenMapIndex);
    audio->ChangeBgmWithFade(track < audio->mapBGM.size() ? audio->mapBGM[track] : nullptr, 0.75f);
  }
  co_await engine::Wait(0.8);

  // Go: every cat is released at once and the end-of-match watch begins.
  Show(transitionPanel, false);
  PlayState(tutorialAnim, tutorialAnimName, kCloseState);
  matchStarted = true;
  ToggleAllInMatchBonkling(true);
  StartSequence(MatchInProgressCountdown());
  // The countdown's last word stays up a moment after the release.
  co_await engine::Wait(0.35);
  Show(countdownPanel, false);
  Show(tutorialPanel, false);
}

namespace {

// The map of a position in the sequence; a position the sequence does not have (a shortened
// sequence, a broken saved record) plays the sequence's first map.
int MapAtProgress(const std::vector<int>& sequence, int progress) {
  if (progress >= 0 && progress < static_cast<int>(sequence.size()))
    return sequence[static_cast<std::size_t>(progress)];
  engine::Log::Error("Map progress " + std::to_string(progress) +
                     " is outside the map sequence of " + std::to_string(sequence.size()) +
                     " maps: playing its first map");
  return sequence.empty() ? 0 : sequence.front();
}

}  // namespace

void GameManager::ChooseMatchMap() {
  // A tester's panel, when the scene has one, may force a map or a jump in the sequence.
  if (MapChoiceOverride* panel = scene().FindObjectOfType<MapChoiceOverride>()) {
    const int forcedIndex = panel->GetMapIndex();
    if (forcedIndex >= 0) {
      chosenMapIndex = forcedIndex;
      return;
    }
    const int jump = panel->GetMapProgress();
    if (jump >= 1) {
      mapProgress = jump;
      chosenMapIndex = MapAtProgress(mapSequence, mapProgress);
      panel->ResetMapProgress();
      return;
    }
  }
  chosenMapIndex = MapAtProgress(mapSequence, mapProgress);
}

const MapObject* GameManager::ChosenMap() const {
  if (chosenMapIndex < 0 || chosenMapIndex >= GetAvailableMapCount()) return nullptr;
  return &mapsAvailable[static_cast<std::size_t>(chosenMapIndex)];
}

void GameManager::ActiveChosenMap(int _index) {
  bool found = false;
  for (std::size_t i = 0; i < mapsAvailable.size(); ++i) {
    MapObject& map = mapsAvailable[i];
    if (static_cast<int>(i) != _index) {
      if (map.mapModel) map.mapModel->SetActive(false);
      continue;
    }
    found = true;
    if (map.mapModel) map.mapModel->SetActive(true);
    std::vector<engine::Ref<engine::Transform>> points;
    for (const auto& point : map.availableSpawnPos)
      if (point) points.push_back(point);
    if (points.size() != map.availableSpawnPos.size())
      engine::Log::Error("Map " + map.id + " has spawn points that no longer exist");
    inMatchSpawnPoint = ShuffleList(points);
  }
  if (!found) {
    engine::Log::Error("No map with index " + std::to_string(_index) +
                       ": the match has no arena and no spawn points");
    inMatchSpawnPoint.clear();
  }
}

void GameManager::BuildInMatchFlags() {
  // The first four cats always carry the first flag; the others a flag drawn at random.
  inMatchFlagSprite.clear();
  americaCount = 0;
  if (enemyFlag.empty()) engine::Log::Error("No flag images: the cats' labels show no flag");
  for (int i = 0; i < maxEnemyCount + 1; ++i) {
    if (americaCount < 4) {
      inMatchFlagSprite.push_back(enemyFlag.empty() ? nullptr : enemyFlag.front());
      ++americaCount;
    } else {
      inMatchFlagSprite.push_back(enemyFlag.empty()
                                      ? nullptr
                                      : enemyFlag[static_cast<std::size_t>(engine::Random::Range(
                                            0, static_cast<int>(enemyFlag.size())))]);
    }
  }
}

void GameManager::IncreaseMapProgress() {
  mapProgress = std::max(0, engine::SaturatingAdd(mapProgress, 1));
  if (mapProgress > static_cast<int>(mapSequence.size()) - 1) {
    mapProgress = 0;
    grandPrixCompleted = true;
    grandPrixCompletedCount = engine::SaturatingAdd(grandPrixCompletedCount, 1);
  } else if (!grandPrixCompleted && grandPrixCompletedCount <= 0) {
    // On the first run through the sequence a newly opened map is announced at once, with
    // the name and the notice picture of the map now at mapProgress.
    const int index = mapSequence[static_cast<std::size_t>(mapProgress)];
    if (index >= 0 && index < GetAvailableMapCount()) {
      const MapObject& opened = mapsAvailable[static_cast<std::size_t>(index)];
      AddNotification(true, "新地图解锁!", opened.name, opened.notiSprite);
    }
  }
  // The caller saves the player record (raising a notice saves it too).
}
