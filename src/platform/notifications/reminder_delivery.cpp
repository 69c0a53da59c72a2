/*
 * Shows due reminders on the desktop, or lists what is kept, from the saved data of a game that
 * may be running at the same time. A delivery run opens the store, takes a lock against other
 * runs, reads what is due, and then passes a series of early exits: switched off, game running,
 * nothing to do, no bus. Old notifications are closed before new ones are shown, and each reminder
 * is marked right after it appears. The outcome carries the exit code and the message for the
 * caller to print.
 */
#include "platform/notifications/reminder_delivery.h"

#include <fcntl.h>

#include <algorithm>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/notifications/desktop_notifier.h"
#include "platform/notifications/notification_store.h"
#include "platform/notifications/stored_notification_service.h"
#include "platform/services/clock.h"
#include "platform/services/player_prefs.h"
#include "platform/services/text.h"

namespace engine {

namespace {

// Two runs at once (the timer and a person) must not show the same reminder twice.
class DeliveryLock {
 public:
  // The lock belongs to the open descriptor, so closing it or the end of the process releases it,
  // and the file itself can stay. LOCK_NB makes a second run give up at once instead of queueing
  // behind the first.
  explicit DeliveryLock(const std::filesystem::path& dataDirectory) {
    fd_ = ::open((dataDirectory / "reminders.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) error_ = std::strerror(errno);
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~DeliveryLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  DeliveryLock(const DeliveryLock&) = delete;
  DeliveryLock& operator=(const DeliveryLock&) = delete;
  bool held() const { return held_; }
  // Why the lock file could not be made; empty when another delivery holds it.
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  bool held_ = false;
  std::string error_;
};

std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Either store is set or refusal holds the outcome to return unchanged.
struct OpenedStore {
  std::unique_ptr<NotificationStore> store;
  DeliveryOutcome refusal;  // when there is no store to read
};

OpenedStore OpenExisting(const std::filesystem::path& dataDirectory) {
  OpenedStore opened;
  const std::filesystem::path file = PlayerPrefs::FileIn(dataDirectory);
  std::error_code ignored;
  // Missing saved data is an ordinary state before the first game, so it ends with exit code 0,
  // while a file that exists but cannot be opened gives 1.
  if (!std::filesystem::exists(file, ignored)) {
    opened.refusal = {0, "No saved data in \"" + dataDirectory.string() +
                             "\" yet: no reminders to deliver."};
    return opened;
  }
  std::string error;
  opened.store = NotificationStore::Open(file, /*create=*/false, error);
  if (!opened.store)
    opened.refusal = {1, "cannot use the reminders in \"" + file.string() + "\": " + error +
                             ". Nothing was delivered and the file is left as it is."};
  return opened;
}

std::string LocalText(std::int64_t utc) {
  return text::FormatDateTime(DateTime::FromUnixSeconds(utc + Clock::UtcOffsetSeconds()));
}

}  // namespace

DeliveryOutcome DeliverDueReminders(const std::filesystem::path& dataDirectory,
                                    std::int64_t nowUtc) {
  OpenedStore opened = OpenExisting(dataDirectory);
  if (!opened.store) return opened.refusal;
  NotificationStore& store = *opened.store;

  // Held until the function returns, and taken before Due is read: a run that read first could
  // show reminders the other run had just delivered.
  const DeliveryLock lock(dataDirectory);
  if (!lock.error().empty())
    return {1, "cannot make the lock file in \"" + dataDirectory.string() + "\" (" + lock.error() +
                   "); nothing was delivered."};
  if (!lock.held()) return {0, "Another delivery of reminders is under way: nothing to do."};

  const std::vector<StoredNotification> due = store.Due(nowUtc);
  // The store was opened just above and Due is its first query, so any error text here comes from
  // that read and not from an earlier call.
  if (!store.LastError().empty()) return {1, "cannot read the reminders: " + store.LastError()};
  bool hideShown = store.State(NotificationStore::kHideShown, 0) != 0;

  // The fallback of 1 means reminders count as on until the game has saved the switch. Nothing is
  // marked here, so they become deliverable when it is turned on again.
  if (store.State(NotificationStore::kLocalEnabled, 1) == 0)
    return {0, "Reminders are switched off in the game: " +
                   Count(due.size(), "due reminder stays", "due reminders stay") + " pending."};

  // Passing no desktop id records them as handled but not on screen: one-off reminders are
  // finished and repeating ones move to their next time.
  if (GameRunningMark::GameRuns(dataDirectory)) {
    // The game takes what falls due while it runs, as a phone gives it to the open app.
    for (const StoredNotification& n : due)
      if (!store.MarkDelivered(n, nowUtc, std::nullopt))
        return {1, "cannot save a delivered reminder: " + store.LastError()};
    return {0, "The game is running: " +
                   Count(due.size(), "due reminder was", "due reminders were") +
                   " not shown (the player is playing)."};
  }

  const std::vector<StoredNotification> all = store.All();
  const bool anyShown = std::any_of(all.begin(), all.end(),
                                    [](const StoredNotification& n) { return n.shownId.has_value(); });
  // With no recorded desktop id there is nothing to close, so the request is dropped here and need
  // not cause a bus connection.
  if (hideShown && !anyShown) {
    store.SetState(NotificationStore::kHideShown, 0);
    hideShown = false;
  }
  if (due.empty() && !hideShown) return {0, "No reminders due."};

  std::string error;
  const std::unique_ptr<DesktopNotifier> desktop = DesktopNotifier::Connect(error);
  // An empty due list can only get this far with a hide request, because the check above has
  // returned otherwise.
  if (!desktop && due.empty()) {
    // Only a request to hide: without the session's bus nothing it showed is on screen now.
    if (store.ForgetShown()) store.SetState(NotificationStore::kHideShown, 0);
    return {0, "No reminders due."};
  }
  if (!desktop)
    return {1, "no session bus (" + error + "); " +
                   Count(due.size(), "due reminder stays", "due reminders stay") + " pending."};

  // This must come before the new reminders are shown, so that the request does not sweep them
  // away as well.
  if (hideShown) {
    // The player came back to the game: what was shown before has done its work.
    bool closed = true;
    // Close stands to the left of the &&, so each notification is tried even after one has failed.
    // A single failure keeps both the ids and the request for the next run.
    for (const StoredNotification& n : all)
      if (n.shownId) closed = desktop->Close(*n.shownId, error) && closed;
    // ForgetShown deletes only delivered rows, so the entries of due still exist for MarkDelivered
    // below.
    if (closed && store.ForgetShown()) store.SetState(NotificationStore::kHideShown, 0);
  }

  std::size_t shown = 0;
  // Marking one at a time limits what a failure leaves open. With three due and the second
  // refused, the first stays delivered and the message says "1 was shown, 2 due reminders stay
  // pending".
  for (const StoredNotification& n : due) {
    const std::optional<std::uint32_t> id = desktop->Notify(n.title, n.body, error);
    if (!id)
      return {1, "the desktop's notification service cannot show reminders (" + error + "); " +
                     Count(shown, "was", "were") + " shown, " +
                     Count(due.size() - shown, "due reminder stays", "due reminders stay") +
                     " pending."};
    if (!store.MarkDelivered(n, nowUtc, id))
      return {1, "a reminder was shown but could not be marked as delivered: " + store.LastError()};
    ++shown;
  }
  return {0, "Delivered " + Count(shown, "reminder.", "reminders.")};
}

DeliveryOutcome ListReminders(const std::filesystem::path& dataDirectory) {
  OpenedStore opened = OpenExisting(dataDirectory);
  if (!opened.store) return opened.refusal;
  NotificationStore& store = *opened.store;
  std::string out;
  for (const StoredNotification& n : store.All()) {
    out += std::to_string(n.id) + "  " + LocalText(n.triggerUtc);
    if (n.repeatSeconds > 0) out += "  every " + std::to_string(n.repeatSeconds) + " s";
    // A repeating reminder reads "pending" even after it was shown, because delivery moves its
    // trigger and leaves deliveredUtc unset.
    out += n.deliveredUtc ? "  delivered " + LocalText(*n.deliveredUtc) : "  pending";
    out += "  \"" + n.title + "\"";
    if (!n.body.empty()) out += " \"" + n.body + "\"";
    out += "\n";
  }
  if (out.empty()) out = "No reminders kept.\n";
  out += "Badge " + std::to_string(store.State(NotificationStore::kBadge, 0)) + "; reminders " +
         (store.State(NotificationStore::kLocalEnabled, 1) ? "on" : "off") +
         (store.State(NotificationStore::kHideShown, 0) ? "; shown ones to be hidden" : "");
  return {0, out};
}

}  // namespace engine
