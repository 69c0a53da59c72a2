#include "profile/menus_and_prompts.h"

#include "audio/audio_manager.h"
#include "core/game_manager.h"
#include "core/panels.h"
#include "platform/components/media_components.h"
#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "profile/notification_object.h"

void MenusAndPrompts::VisitFields(engine::FieldVisitor& v) {
  v("quitGamePanel", quitGamePanel);
  v("quitAnim", quitAnim);
  v("quitAnimName", quitAnimName);
  v("getCoinButton", getCoinButton);
  v("getCoinButtonImage", getCoinButtonImage);
  v("dressingRoomCam", dressingRoomCam);
  v("coinButtonAnimState", coinButtonAnimState);
  v("growthAdWatched", growthAdWatched);
  v("adGrowthSize", adGrowthSize);
  v("androidFOV", androidFOV);
  v("iOSFOV", iOSFOV);
  v("notificationTemplate", notificationTemplate);
  v("notificationPocket", notificationPocket);
  v("notificationObjPool", notificationObjPool);
  v("standByNotification", standByNotification);
}

void GameManager::ToggleQuitGameUI(bool _state) {
  if (!_state) {
    StartSequence(CloseQuitGameUICorou());
    return;
  }
  // On the main menu the back key asks whether to quit, on the level-up screen it closes the
  // screen and on the settings panel it closes the panel; the other scene states, and none at
  // all during start-up, leave it unanswered.
  if (currentScene == "MAINMENU") {
    if (quitGamePanel) quitGamePanel->SetActive(true);
  } else if (currentScene == "LEVEL") {
    CloseLevelUpSequenceUI();
  } else if (currentScene == "SETTINGS") {
    if (AudioManager::instance) AudioManager::instance->ToggleAudioUI(false);
  }
}

engine::Sequence GameManager::CloseQuitGameUICorou() {
  PlayState(quitAnim, quitAnimName, kCloseState);
  co_await engine::Wait(kPanelCloseSeconds);
  if (quitGamePanel) quitGamePanel->SetActive(false);
}

void GameManager::ChangeCoinButtonSprite(engine::Sprite _sprite) {
  if (getCoinButtonImage) getCoinButtonImage->sprite = _sprite ? std::move(_sprite) : coinButtonSprite;
}
