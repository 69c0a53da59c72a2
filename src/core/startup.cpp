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
  // 1. The screen and the loading panel, the reward icons, the notification service.
  if (loadingPanel) loadingPanel->SetActive(true);
  PoolFlyingReward();
  engine::NotificationService::Instance().Initialize(
      {.handleReceivedNotifications = true, .firstNotificationId = 0, .incrementalIds = false});
  co_await engine::Wait(0.1);

  // 2. The player record, the level and the days played come first; only then do the other
  //    managers initialise, in this order: cats, shop, daily mission, audio, notifications.
  LoadData();
  CheckCurrentLevel();
  CheckForDaysPlayed();
  if (CatManager::instance) CatManager::instance->Initialize();
  if (ShopManager::instance) ShopManager::instance->Initialize();
  if (DailyMissionManager::instance) DailyMissionManager::instance->Initialize();
  if (AudioManager::instance) AudioManager::instance->Initialize();
  if (PushNotificationManager::instance) PushNotificationManager::instance->Initialize();
  co_await engine::Wait(0.1);

  // 3. The main-menu background, counters and name.
  RefreshUI();
  UpdateNameUI();
  co_await engine::Wait(0.5);

  // 4. The menu opens.
  if (loadingPanel) loadingPanel->SetActive(false);
  gameLoaded = true;
  currentScene = "MAINMENU";
  if (matchPlayed <= 0 && videoPlayer) videoPlayer->Prepare();
}
