#pragma once
// The desktop's notification service: what the game schedules is kept in the saved data's file
// (notification_store.h) and shown later, once due, by `ringpaw reminders` through the
// desktop's notification daemon. While a game holds this service, reminders that fall due are
// not shown: the player is playing.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/notifications/notification_service.h"
#include "platform/notifications/notification_store.h"

namespace engine {

// Held by a running game: `ringpaw reminders` sees it and shows nothing meanwhile.
class GameRunningMark {
 public:
  explicit GameRunningMark(const std::filesystem::path& dataDirectory);
  ~GameRunningMark();
  GameRunningMark(const GameRunningMark&) = delete;
  GameRunningMark& operator=(const GameRunningMark&) = delete;

  // True when some game holds its mark in that folder.
  static bool GameRuns(const std::filesystem::path& dataDirectory);
  static std::filesystem::path FileIn(const std::filesystem::path& dataDirectory);

 private:
  int fd_ = -1;
};

class StoredNotificationService : public NotificationService {
 public:
  // The store in the saved data's file. When it cannot be used (the file is damaged or not
  // ours) one line says so and the reminders of this run are kept in memory only.
  explicit StoredNotificationService(const std::filesystem::path& prefsFile);
  ~StoredNotificationService() override;

  void Initialize(const InitOptions& options) override;
  void Schedule(const ScheduledNotification& notification) override;
  void Cancel(int id) override;
  void CancelAll() override;
  void HideAllShown() override;
  void SetBadgeNumber(int badge) override;
  void SetLocalNotificationsEnabled(bool enabled) override;
  void SetPushNotificationsEnabled(bool enabled) override;

  // The trigger as a UTC instant: at the local date-time when one is given, else the delay
  // from now.
  static StoredNotification ToStored(const ScheduledNotification& notification);

  bool IsStored() const { return store_ != nullptr; }

 private:
  void Report(bool written, const char* what);

  std::unique_ptr<NotificationStore> store_;
  InMemoryNotificationService memory_;  // when the store cannot be used
  std::unique_ptr<GameRunningMark> running_;
};

}  // namespace engine
