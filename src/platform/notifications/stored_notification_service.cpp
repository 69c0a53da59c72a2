/*
 * Puts the game's notification calls into the SQLite store, from which a separate delivery run
 * shows them later. The constructor decides once: if the store opens, scheduling, cancelling and
 * settings go there; if not, they go to an in-memory service for the rest of the run. Failed
 * writes are logged and not passed to the caller. A lock file held while the store is in use tells
 * the delivery run that a game is running.
 */
#include "platform/notifications/stored_notification_service.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <system_error>

#include "platform/services/clock.h"
#include "platform/services/log.h"

namespace engine {

std::filesystem::path GameRunningMark::FileIn(const std::filesystem::path& dataDirectory) {
  return dataDirectory / "game-running.lock";
}

// A shared lock: any number of games may hold it at once, and it goes with the process, so a
// game that crashed never leaves it behind.
GameRunningMark::GameRunningMark(const std::filesystem::path& dataDirectory) {
  fd_ = ::open(FileIn(dataDirectory).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ >= 0 && ::flock(fd_, LOCK_SH | LOCK_NB) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

GameRunningMark::~GameRunningMark() {
  if (fd_ >= 0) ::close(fd_);
}

bool GameRunningMark::GameRuns(const std::filesystem::path& dataDirectory) {
  // Opened without O_CREAT, so that merely asking leaves no file behind.
  const int fd = ::open(FileIn(dataDirectory).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;  // no game has ever run here
  // An exclusive lock cannot be had while any game holds its shared one, so a refusal means a game
  // is running. If it is granted, closing the descriptor gives it straight back.
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

StoredNotificationService::StoredNotificationService(const std::filesystem::path& prefsFile) {
  // The very first start: the saved data's folder may not exist yet.
  std::error_code folderError;
  // The folder error is not examined: if the folder is still missing, opening the store fails next
  // and that reason is logged.
  if (prefsFile.has_parent_path())
    std::filesystem::create_directories(prefsFile.parent_path(), folderError);
  std::string error;
  store_ = NotificationStore::Open(prefsFile, /*create=*/true, error);
  if (!store_) {
    Log::Error("Reminders: cannot keep them in \"" + prefsFile.string() + "\" (" + error +
               "); this run's reminders are kept in memory only.");
    return;
  }
  // Set only once the store is open. A run that keeps its reminders in memory makes no mark, so
  // stored reminders are still delivered on the desktop meanwhile.
  running_ = std::make_unique<GameRunningMark>(prefsFile.parent_path());
}

StoredNotificationService::~StoredNotificationService() = default;

StoredNotification StoredNotificationService::ToStored(const ScheduledNotification& n) {
  StoredNotification stored;
  stored.id = n.id;
  if (n.at) {
    // The given time is local, so the offset is subtracted to get UTC: 12:00 at an offset of +7200
    // seconds becomes 10:00.
    stored.triggerUtc = n.at->ToUnixSeconds() - Clock::UtcOffsetSeconds();
  } else {
    // Converting NaN or infinity to an integer is undefined, so such a delay becomes 0 and the
    // reminder is due at once. Fractions are cut off: 90.9 counts as 90 seconds.
    const double delay = std::isfinite(n.delaySeconds) ? n.delaySeconds : 0.0;
    stored.triggerUtc = Clock::UtcNow().ToUnixSeconds() + static_cast<std::int64_t>(delay);
  }
  // An interval under one second, or one that is not finite, becomes 0 and means once: 0.5 gives
  // 0, 1.9 gives 1. A stored interval is thus never a fraction rounded down to a repeating zero.
  stored.repeatSeconds = std::isfinite(n.repeatIntervalSeconds) && n.repeatIntervalSeconds >= 1
                             ? static_cast<std::int64_t>(n.repeatIntervalSeconds)
                             : 0;
  stored.title = n.title;
  stored.body = n.text;
  stored.profile = n.profile;
  stored.badge = n.badgeNumber;
  return stored;
}

// Reads store_ without a check, so callers must have ruled out a null store first, as the methods
// below do.
void StoredNotificationService::Report(bool written, const char* what) {
  if (!written) Log::Error(std::string("Reminders: ") + what + " not saved: " + store_->LastError());
}

// Goes to the in-memory service even when the store is open; the options are not saved.
void StoredNotificationService::Initialize(const InitOptions& options) { memory_.Initialize(options); }

void StoredNotificationService::Schedule(const ScheduledNotification& notification) {
  if (!store_) return memory_.Schedule(notification);
  Report(store_->Schedule(ToStored(notification)), "a scheduled reminder");
}

void StoredNotificationService::Cancel(int id) {
  if (!store_) return memory_.Cancel(id);
  Report(store_->Cancel(id), "a cancelled reminder");
}

void StoredNotificationService::CancelAll() {
  if (!store_) return memory_.CancelAll();
  Report(store_->CancelAll(), "cancelling every reminder");
}

// With a store this only records a request. The next delivery run that gets past its early exits
// closes the notifications and clears it.
void StoredNotificationService::HideAllShown() {
  if (!store_) return memory_.HideAllShown();
  Report(store_->SetState(NotificationStore::kHideShown, 1), "hiding the shown reminders");
}

void StoredNotificationService::SetBadgeNumber(int badge) {
  if (!store_) return memory_.SetBadgeNumber(badge);
  Report(store_->SetState(NotificationStore::kBadge, badge), "the badge number");
}

void StoredNotificationService::SetLocalNotificationsEnabled(bool enabled) {
  if (!store_) return memory_.SetLocalNotificationsEnabled(enabled);
  Report(store_->SetState(NotificationStore::kLocalEnabled, enabled ? 1 : 0), "the reminder switch");
}

void StoredNotificationService::SetPushNotificationsEnabled(bool enabled) {
  if (!store_) return memory_.SetPushNotificationsEnabled(enabled);
  Report(store_->SetState(NotificationStore::kPushEnabled, enabled ? 1 : 0), "the push switch");
}

}  // namespace engine
