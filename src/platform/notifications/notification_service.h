#pragma once
// The local-notification service as the game uses it: one shared instance. The desktop game
// keeps what it schedules in the saved data (stored_notification_service.h) for
// `ringpaw reminders` to show once due; tests and runs that save nothing keep it in memory.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/date_time.h"

namespace engine {

struct ScheduledNotification {
  int id = 0;
  std::string title;
  std::string text;
  std::string profile;
  int badgeNumber = 0;
  double delaySeconds = 0.0;                 // from the moment it was scheduled
  std::optional<DateTime> at;                // set when scheduled for a local date-time
  double repeatIntervalSeconds = 0.0;        // 0: once
  DateTime scheduledOn;                      // local time of the call
};

class NotificationService {
 public:
  struct InitOptions {
    bool handleReceivedNotifications = true;
    int firstNotificationId = 0;
    bool incrementalIds = false;
  };

  virtual ~NotificationService() = default;
  // Callable more than once.
  virtual void Initialize(const InitOptions& options) = 0;
  // Scheduling an id that is pending replaces it.
  virtual void Schedule(const ScheduledNotification& notification) = 0;
  virtual void Cancel(int id) = 0;
  virtual void CancelAll() = 0;
  virtual void HideAllShown() = 0;
  virtual void SetBadgeNumber(int badge) = 0;
  virtual void SetLocalNotificationsEnabled(bool enabled) = 0;
  virtual void SetPushNotificationsEnabled(bool enabled) = 0;

  // Provider name and registration id, when the platform delivers them.
  std::function<void(const std::string&, const std::string&)> onRegistrationId;

  // The shared instance (an in-memory one until a front end installs another).
  static NotificationService& Instance();
  static void SetInstance(std::unique_ptr<NotificationService> service);
};

// Keeps everything in memory; the headless runner and the tests use it as it is.
class InMemoryNotificationService : public NotificationService {
 public:
  void Initialize(const InitOptions& options) override {
    lastInit = options;
    ++initializeCount;
  }
  void Schedule(const ScheduledNotification& n) override;
  void Cancel(int id) override;
  void CancelAll() override { pending.clear(); }
  void HideAllShown() override { ++hideAllCount; }
  void SetBadgeNumber(int badge) override { badgeNumber = badge; }
  void SetLocalNotificationsEnabled(bool enabled) override { localEnabled = enabled; }
  void SetPushNotificationsEnabled(bool enabled) override { pushEnabled = enabled; }

  std::vector<ScheduledNotification> pending;
  std::optional<InitOptions> lastInit;
  int initializeCount = 0;
  int hideAllCount = 0;
  int badgeNumber = 0;
  bool localEnabled = true;
  bool pushEnabled = true;
};

}  // namespace engine
