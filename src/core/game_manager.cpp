#include "core/game_manager.h"

#include "cat/bonkling.h"
#include "cat/camera_follow.h"
#include "cat/movement_analog.h"
#include "platform/components/nav_components.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

void GameManager::Awake() {
  if (instance && instance.get() != this) {
    // The main scene loaded again: the first controller keeps all its state.
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
  scene().DontDestroyOnLoad(gameObject());
}

void GameManager::Update() {
  // The device's back key is the escape key; it acts once the prompt is not already up.
  if (engine::Input::GetKeyUp("Escape") && !(quitGamePanel && quitGamePanel->activeInHierarchy()))
    ToggleQuitGameUI(true);

  if (onCountdown) {
    saveCatCountdown -= engine::Time::deltaTime();
    if (saveCatCountdown <= 0.f) onCountdown = false;  // keeps the value reached, maybe below 0
  }
}

engine::Sequence GameManager::DelayedAction(float _delay, std::function<void()> _Action) {
  co_await engine::Wait(_delay);
  if (_Action) _Action();
}

void GameManager::ToggleQuitGameUI(bool _state) {
  if (!_state) {
    StartSequence(CloseQuitGameUICorou());
    return;
  }
  // The other screens (shop, coin page, settings, level-up, rate prompt) hook in here as
  // they are built; the match, the daily panel and no state at all ignore the back key.
  if (currentScene == "MAINMENU") {
    if (quitGamePanel) quitGamePanel->SetActive(true);
  }
}

engine::Sequence GameManager::CloseQuitGameUICorou() {
  if (quitAnim && quitAnimName.size() > 1) quitAnim->Play(quitAnimName[1]);
  co_await engine::Wait(0.5);
  if (quitGamePanel) quitGamePanel->SetActive(false);
}

void GameManager::VisitFields(engine::FieldVisitor& v) {
  v("currentScene", currentScene);
  v("gameLoaded", gameLoaded);
  v("loadingPanel", loadingPanel);
  v("videoPlayer", videoPlayer);
  v("quitGamePanel", quitGamePanel);
  v("quitAnim", quitAnim);
  v("quitAnimName", quitAnimName);
  v("mainCharacterCam", mainCharacterCam);
  v("matchStarted", matchStarted);
  v("matchEnded", matchEnded);
  v("rematchAdWatched", rematchAdWatched);
  v("doubleRewardAdWatched", doubleRewardAdWatched);
  v("resultShown", resultShown);
  v("growthAdWatched", growthAdWatched);
  v("adGrowthSize", adGrowthSize);
  v("onCountdown", onCountdown);
  v("saveCatCountdown", saveCatCountdown);
  v("maxSaveCatCountdown", maxSaveCatCountdown);
  v("matchPlayed", matchPlayed);
  v("currentName", currentName);
  v("currentLevel", currentLevel);
  v("totalElimCount", totalElimCount);
  v("coinButtonAnimState", coinButtonAnimState);
  v("androidFOV", androidFOV);
  v("iOSFOV", iOSFOV);
  v("firstGameSinceLaunched", firstGameSinceLaunched);
  v("flyingRewardPool", flyingRewardPool);
  v("notificationObjPool", notificationObjPool);

  v("maxEnemyCount", maxEnemyCount);
  v("mapSequence", mapSequence);
  v("enemyNames", enemyNames);
  v("catColor", catColor);
  v("matchSurface", matchSurface);
  v("mapMidPoint", mapMidPoint);
  v("particlePocket", particlePocket);
  v("controlRef", controlRef);
  v("camFollowScriptRef", camFollowScriptRef);
  v("mainMenuCanvas", mainMenuCanvas);
  v("matchCanvas", matchCanvas);
  v("transitionPanel", transitionPanel);
  v("countdownPanel", countdownPanel);
  v("tutorialPanel", tutorialPanel);
  v("transitionAnim", transitionAnim);
  v("transitionAnimName", transitionAnimName);
  v("tutorialAnim", tutorialAnim);
  v("tutorialAnimName", tutorialAnimName);
  v("killCountObj", killCountObj);
  v("killCountText", killCountText);
  v("killFeedText", killFeedText);
  v("getCoinButton", getCoinButton);
  v("bulletPocket", bulletPocket);

  v("chosenMapIndex", chosenMapIndex);
  v("mapProgress", mapProgress);
  v("grandPrixCompletedCount", grandPrixCompletedCount);
  v("grandPrixCompleted", grandPrixCompleted);
  v("inMatchSpawnPoint", inMatchSpawnPoint);
  v("inMatchName", inMatchName);
  v("inMatchColor", inMatchColor);
  v("americaCount", americaCount);
  v("mainCharacterBonklingRef", mainCharacterBonklingRef);
  v("inMatchBonkling", inMatchBonkling);
  v("splashTemplate", splashTemplate);
  v("splashGOPool", splashGOPool);
  v("expandPool", expandPool);
  v("arrangedResultBonkling", arrangedResultBonkling);
  v("resultRank", resultRank);
}
