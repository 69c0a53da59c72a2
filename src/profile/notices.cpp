// The in-game notice banners: shown at once, or queued during a match and shown one after
// another on the result screen.
#include "audio/audio_manager.h"
#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "profile/notification_object.h"

void GameManager::AddNotification(bool _showInstantly, const std::string& _header,
                                  const std::string& _info, engine::Sprite _sprite) {
  if (NotificationObject* banner = GetPooledNotificationObject()) {
    if (banner->notiText) banner->notiText->text = _header + "\n<color=green>" + _info + "</color>";
    if (_sprite && banner->notiImage) banner->notiImage->sprite = std::move(_sprite);
    if (_showInstantly) {
      banner->gameObject().SetActive(true);
      if (AudioManager::instance) AudioManager::instance->PlayNotiSFX();
    } else {
      standByNotification.push_back(banner);
    }
  }
  SaveData();
}

NotificationObject* GameManager::GetPooledNotificationObject() {
  // A banner waiting in the queue is hidden but taken: handing it to a later notice would
  // overwrite the queued text before the player ever saw it.
  auto queued = [&](const NotificationObject* banner) {
    for (const auto& waiting : standByNotification)
      if (waiting.get() == banner) return true;
    return false;
  };
  for (const auto& banner : notificationObjPool)
    if (banner && !banner->gameObject().activeSelf() && !queued(banner.get())) return banner.get();
  if (!expandPool || !notificationTemplate) return nullptr;

  NotificationObject& banner = scene().Instantiate(*notificationTemplate, notificationPocket.get());
  banner.gameObject().SetActive(false);
  notificationObjPool.push_back(&banner);
  return &banner;
}

engine::Sequence GameManager::ShowStandbyNotification() {
  while (!standByNotification.empty()) {
    if (NotificationObject* banner = standByNotification.front().get()) {
      banner->gameObject().SetActive(true);
    }
    if (AudioManager::instance) AudioManager::instance->PlayNotiSFX();
    co_await engine::Wait(2.5);
    if (!standByNotification.empty()) standByNotification.erase(standByNotification.begin());
  }
}
