// The notification manager and the times of the reminders every start schedules.
#include "content/scene_parts.h"
#include "notifications/push_notification_manager.h"

namespace content {

PushNotificationManager& BuildPushNotificationManager(engine::Scene& scene,
                                                      const ContentReminders& reminders) {
  auto& manager =
      scene.CreateGameObject("PushNotificationManager").AddComponent<PushNotificationManager>();
  manager.firstNotiTime = reminders.firstNotiTime;
  manager.secondNotiTime = reminders.secondNotiTime;
  manager.thirdNotiTime = reminders.thirdNotiTime;
  return manager;
}

}  // namespace content
