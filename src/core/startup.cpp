// Start-up: from the first frame of the main scene to the main menu.
#include "audio/audio_manager.h"
#include "collection/cat_manager.h"
#include "collection/shop_manager.h"
#include "core/game_manager.h"
#include "missions/daily_mission_manager.h"
#include "notifications/push_notification_manager.h"
#include "platform/notifications/notification_service.h"
#include "platform/services/application.h"

void GameManager::Start() {
  engine::Application::SetTargetFrameRate(60);
  StartSequence(LoadGameDataSequence());
}

engine::Sequence GameManager::LoadGameDataSequence() {
  // The loading panel hides the menu until its counters and name are right; the reward icons'
  // pool and the notification service are ready before any manager below raises a notice.
  SetCurrentAspectRatio();
  AspectRatioHandling();
  if (loadingPanel) loadingPanel->SetActive(true);
  PoolFlyingReward();
  engine::NotificationService::Instance().Initialize(
      {.handleReceivedNotifications = true, .firstNotificationId = 0, .incrementalIds = false});
  co_await engine::Wait(0.1);

  // The player record, its rank and the days played come before the other managers: the cats'
  // unlock progress reads the record's counters, and the shop lines up the cats' roster copies.
  LoadData();
  CheckCurrentLevel();
  CheckForDaysPlayed();
  if (CatManager::instance) CatManager::instance->Initialize();
  if (ShopManager::instance) ShopManager::instance->Initialize();
  if (DailyMissionManager::instance) DailyMissionManager::instance->Initialize();
  if (AudioManager::instance) AudioManager::instance->Initialize();
  if (PushNotificationManager::instance) PushNotificationManager::instance->Initialize();
  co_await engine::Wait(0.1);

  // The main menu shows what the record and the roster now hold.
  UpdateMainMenuBG();
  RefreshUI();
  UpdateNameUI();
  co_await engine::Wait(0.5);

  // The menu opens; for a player yet to finish a first match the intro video gets ready.
  if (loadingPanel) loadingPanel->SetActive(false);
  gameLoaded = true;
  currentScene = "MAINMENU";
  if (matchPlayed <= 0 && videoPlayer) videoPlayer->Prepare();
}
