// Leaving a match: the result screen's quit button and the clean-up that brings the player's
// cat back to the main-menu stage, then flies the reward icons and pays the reward.
#include "audio/audio_manager.h"
#include "cat/bonkling.h"
#include "cat/camera_follow.h"
#include "cat/movement_analog.h"
#include "core/game_manager.h"
#include "core/panels.h"
#include "platform/components/render_components.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "sdk/sdk.h"

void GameManager::OnQuitMatchButton() {
  // One press only: the next result screen makes the button usable again.
  if (quitMatchButton) quitMatchButton->interactable = false;
  StartSequence(CleanUpMatch());
}

bool GameManager::BetweenMatchPauseDue() const {
  return !firstGameSinceLaunched && noIntAds <= 0 && matchPlayed > intAdStartAfterMatch &&
         matchPlayed % 2 == 0 && !doubleRewardAdWatched;
}

engine::Sequence GameManager::CleanUpMatch() {
  // The pause where a between-match advert would sit: never after the first match of a run,
  // for a player without such adverts, after an odd match count or after a doubled reward.
  if (BetweenMatchPauseDue()) co_await engine::Wait(0.5);

  // The match stops: every cat is frozen and hidden, the decorations go.
  firstGameSinceLaunched = false;
  if (AudioManager* audio = AudioManager::instance.get()) audio->ChangeBgmWithFade(audio->gameBGM, 1.f);
  if (particleCam) particleCam->gameObject().SetActive(false);
  Show(victoryBG, false);
  Show(victoryFX, false);
  Show(interstitialAdPanel, false);
  matchStarted = false;
  matchEnded = true;
  growthAdWatched = false;
  rematchAdWatched = false;
  doubleRewardAdWatched = false;
  ToggleAllInMatchBonkling(false);
  if (mainCharacterCam) mainCharacterCam->gameObject().SetActive(false);
  if (matchPlayed > 0 && adGrowthButton) adGrowthButton->gameObject().SetActive(true);
  co_await engine::Wait(0.1);

  // Back to the menu's screen; the player's cat and the camera go back to where the menu
  // keeps them.
  if (matchCanvas) matchCanvas->SetEnabled(false);
  if (mainMenuCanvas) mainMenuCanvas->SetEnabled(true);
  Sdk::showBanner();
  if (getCoinButton) {
    getCoinButton->gameObject().SetActive(true);
    getCoinButton->interactable = true;
  }
  ChangeCoinButtonSprite(nullptr);
  if (camFollowScriptRef) camFollowScriptRef->SetEnabled(false);
  if (controlRef) controlRef->gameObject().SetActive(false);
  Bonkling* player = mainCharacterBonklingRef.get();
  if (player && mainCharacterSpawnPoint) {
    player->eulerAngleY = mainCharacterSpawnPoint->localEulerAngles().y;
    player->transform().SetPosition(mainCharacterSpawnPoint->position());
    player->transform().SetRotation(mainCharacterSpawnPoint->rotation());
  }
  // The follow behaviour moves the rig the match camera rides on; that is what parks.
  if (camFollowScriptRef)
    camFollowScriptRef->transform().SetPosition(mainCharacterCamDefaultPos);
  else if (mainCharacterCam)
    mainCharacterCam->transform().SetPosition(mainCharacterCamDefaultPos);
  if (player) player->FactoryReset();
  co_await engine::Wait(0.1);

  // The cat stands on the menu stage again. The input blocker stays up until the rank check
  // that follows the payment takes it down.
  if (player) player->gameObject().SetActive(true);
  ToggleGenericBlocker(true);
  co_await engine::Wait(0.4);

  // The icons fly; the payment starts when the experience icons arrive, 0.75 s from now.
  SpawnRewardUi(0, 3, nullptr, nullptr);
  SpawnRewardUi(1, 3, nullptr, [this] { GiveOutReward(); });
  if (grandPrixCompleted) GiveOutGrandPrixReward();
  currentScene = "MAINMENU";
}
