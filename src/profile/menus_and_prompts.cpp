// What pops up over the main menu: the back key's answer by screen, the quit prompt, the rate
// prompt, the first-match hint, the no-adverts warning and the growth boost.
#include "profile/menus_and_prompts.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "cat/bonkling.h"
#include "collection/cat_manager.h"
#include "collection/shop_manager.h"
#include "core/game_manager.h"
#include "core/panels.h"
#include "platform/components/media_components.h"
#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/notifications/notification_service.h"
#include "platform/services/application.h"
#include "platform/services/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "profile/notification_object.h"
#include "sdk/analytics_manager.h"
#include "sdk/sdk.h"

namespace {

// The boost's analytics event ("AD_BOOSTME").
constexpr int kBoostAnalyticsIndex = 3;

}  // namespace

void MenusAndPrompts::VisitFields(engine::FieldVisitor& v) {
  v("quitGamePanel", quitGamePanel);
  v("quitAnim", quitAnim);
  v("quitAnimName", quitAnimName);
  v("rateUsPanel", rateUsPanel);
  v("rateAnim", rateAnim);
  v("rateAnimName", rateAnimName);
  v("matchPlayedToShowRateApp", matchPlayedToShowRateApp);
  v("storePageAddress", storePageAddress);
  v("newbiePanel", newbiePanel);
  v("newbieAnim", newbieAnim);
  v("newbieAnimName", newbieAnimName);
  v("newbieKnows", newbieKnows);
  v("noAdsWarningPanel", noAdsWarningPanel);
  v("getCoinButton", getCoinButton);
  v("getCoinButtonImage", getCoinButtonImage);
  v("coinButtonSprite", coinButtonSprite);
  v("dressingRoomCam", dressingRoomCam);
  v("coinButtonAnimState", coinButtonAnimState);
  v("growthAdWatched", growthAdWatched);
  v("adGrowthSize", adGrowthSize);
  v("androidFOV", androidFOV);
  v("iOSFOV", iOSFOV);
  v("skyRenderer", skyRenderer);
  v("bgRenderer", bgRenderer);
  v("cloudMR", cloudMR);
  v("waveMR", waveMR);
  v("currentAspectRatio", currentAspectRatio);
  v("cameras", cameras);
  v("rawImages", rawImages);
  v("rTs", rTs);
  v("canvases", canvases);
  v("notificationTemplate", notificationTemplate);
  v("notificationPocket", notificationPocket);
  v("notificationObjPool", notificationObjPool);
  v("standByNotification", standByNotification);
}

// ---- the back key and the quit prompt ----

void GameManager::ToggleQuitGameUI(bool _state) {
  if (!_state) {
    StartSequence(CloseQuitGameUICorou());
    return;
  }
  // The back key closes the screen in front; in a match, on the daily missions and during
  // start-up (no scene state yet) it does nothing.
  if (currentScene == "MAINMENU") {
    Show(quitGamePanel, true);
  } else if (currentScene == "SKINSHOP") {
    if (ShopManager::instance) ShopManager::instance->OnCloseShopMenuButton();
  } else if (currentScene == "COINSHOP") {
    if (ShopManager::instance) ShopManager::instance->CloseSelectedShopMenu(1);
  } else if (currentScene == "SETTINGS") {
    if (AudioManager::instance) AudioManager::instance->ToggleAudioUI(false);
  } else if (currentScene == "LEVEL") {
    CloseLevelUpSequenceUI();
  } else if (currentScene == "RATE") {
    ToggleRateUsUi(false);
  }
}

engine::Sequence GameManager::CloseQuitGameUICorou() {
  PlayState(quitAnim, quitAnimName, kCloseState);
  co_await engine::Wait(kPanelCloseSeconds);
  if (quitGamePanel) quitGamePanel->SetActive(false);
}

void GameManager::ConfirmQuitGame() {
  engine::NotificationService& reminders = engine::NotificationService::Instance();
  reminders.Initialize(
      {.handleReceivedNotifications = true, .firstNotificationId = 0, .incrementalIds = false});
  reminders.SetBadgeNumber(0);
  reminders.HideAllShown();
  ToggleQuitGameUI(false);
}

// ---- the rate prompt ----

bool GameManager::CanShowRateApp(bool _override) {
  if (rated > 0) return false;
  if (_override) return true;
  // Without a list there is no count to offer it at.
  if (matchPlayedToShowRateApp.empty()) return false;
  if (matchPlayed >= matchPlayedToShowRateApp.back()) rated = 1;  // saved with the next save
  return std::find(matchPlayedToShowRateApp.begin(), matchPlayedToShowRateApp.end(), matchPlayed) !=
         matchPlayedToShowRateApp.end();
}

void GameManager::ToggleRateUsUi(bool _state) {
  if (!_state) {
    StartSequence(CloseRateUsUiCorou());
    return;
  }
  if (AudioManager::instance) AudioManager::instance->PlayRateSFX();
  Show(rateUsPanel, true);
  currentScene = "RATE";
}

engine::Sequence GameManager::CloseRateUsUiCorou() {
  PlayState(rateAnim, rateAnimName, kCloseState);
  co_await engine::Wait(0.25);
  Show(rateUsPanel, false);
  currentScene = "MAINMENU";
}

void GameManager::ConfirmRate() {
  // The address is a setting: an empty or refused one opens nothing, and says so.
  if (storePageAddress.empty()) {
    engine::Log::Error("The store page address is not set; the rate prompt opens nothing");
  } else {
    engine::Application::OpenURL(storePageAddress);
  }
  rated = 1;
  SaveData();
  ToggleRateUsUi(false);
}

// ---- the first-match hint and the no-adverts warning ----

void GameManager::ToggleNewbiePanel(bool _state) {
  if (!_state) {
    StartSequence(CloseNewbiePanelCorou());
    return;
  }
  Show(newbiePanel, true);
}

engine::Sequence GameManager::CloseNewbiePanelCorou() {
  PlayState(newbieAnim, newbieAnimName, kCloseState);
  co_await engine::Wait(kPanelCloseSeconds);
  newbieKnows = true;
  Show(newbiePanel, false);
}

void GameManager::ToggleNoAdsWarning(bool _state) {
  Show(noAdsWarningPanel, _state);
}

// ---- the growth boost ----

void GameManager::OnAdGrowthButton() {
  // The answer may come frames later; the manager it was asked for may be gone by then.
  engine::Ref<GameManager> self = this;
  Sdk::showVideo([self](AdState state) {
    if (state == AdState::SUCC && self) self->StartSequence(self->GrowthBoostSequence());
  });
}

engine::Sequence GameManager::GrowthBoostSequence() {
  mainCharacterBonklingRef = CatManager::instance ? CatManager::instance->GetMainMenuCat() : nullptr;
  if (AnalyticsManager::instance) AnalyticsManager::instance->AdWatchedFor(kBoostAnalyticsIndex);
  co_await engine::Wait(kPanelCloseSeconds);
  growthAdWatched = true;
  if (AudioManager::instance) AudioManager::instance->PlayGrowSFX();
  if (Bonkling* cat = mainCharacterBonklingRef.get()) cat->UpdateBonklingSize();
  ToggleGenericBlocker(false);
}
