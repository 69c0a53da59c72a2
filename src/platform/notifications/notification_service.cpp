/*
 * Holds the process-wide notification service and the in-memory scheduling used until another
 * service is installed.
 */
#include "platform/notifications/notification_service.h"

#include <algorithm>

namespace engine {

namespace {
std::unique_ptr<NotificationService>& SharedNotificationService() {
  static std::unique_ptr<NotificationService> service =
      std::make_unique<InMemoryNotificationService>();
  return service;
}
}  // namespace

NotificationService& NotificationService::Instance() { return *SharedNotificationService(); }

// The previous service is destroyed here, so references taken earlier from Instance() dangle;
// passing null installs a fresh, empty in-memory service.
void NotificationService::SetInstance(std::unique_ptr<NotificationService> service) {
  SharedNotificationService() = service ? std::move(service) : std::make_unique<InMemoryNotificationService>();
}

void InMemoryNotificationService::Schedule(const ScheduledNotification& n) {
  // Dropping the old entry first keeps an id from being pending twice.
  Cancel(n.id);
  pending.push_back(n);
}

void InMemoryNotificationService::Cancel(int id) {
  pending.erase(std::remove_if(pending.begin(), pending.end(),
                               [id](const ScheduledNotification& p) { return p.id == id; }),
                pending.end());
}

}  // namespace engine
