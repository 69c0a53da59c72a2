#pragma once
// The reminders the game scheduled, kept in the saved data's SQLite file (a table of their own
// beside the preferences) so that they outlive the game: `ringpaw reminders` delivers the due
// ones later. Scheduling an id that is pending replaces it. Also kept: the badge number, the
// two enable switches and whether the shown reminders are to be hidden. Every call is its own
// committed transaction; no SQLite type leaves notification_store.cpp.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct StoredNotification {
  int id = 0;
  std::int64_t triggerUtc = 0;     // Unix seconds
  std::int64_t repeatSeconds = 0;  // 0: once
  std::string title;
  std::string body;
  std::string profile;
  int badge = 0;
  // Set once a one-off reminder has been delivered; it is then never delivered again.
  std::optional<std::int64_t> deliveredUtc;
  // The desktop's id of the notification last shown for it, while it may still be on screen.
  std::optional<std::uint32_t> shownId;
};

class NotificationStore {
 public:
  // The file must pass the preference store's checks (a damaged file or another program's
  // database is refused, as the preferences refuse it). Null with the reason in `error`.
  static std::unique_ptr<NotificationStore> Open(const std::filesystem::path& file, bool create,
                                                 std::string& error);
  ~NotificationStore();
  NotificationStore(const NotificationStore&) = delete;
  NotificationStore& operator=(const NotificationStore&) = delete;

  // Each is false with the reason in LastError() when it could not be written.
  bool Schedule(const StoredNotification& notification);
  bool Cancel(int id);
  bool CancelAll();
  // Every reminder, by id.
  std::vector<StoredNotification> All();
  // Not yet delivered and due at `nowUtc`.
  std::vector<StoredNotification> Due(std::int64_t nowUtc);
  // A one-off reminder becomes delivered; a repeating one moves to its first trigger after
  // `nowUtc` (however many intervals were missed, it is shown once).
  bool MarkDelivered(const StoredNotification& notification, std::int64_t nowUtc,
                     std::optional<std::uint32_t> shownId);
  // Forgets that the shown reminders are on screen; delivered one-off reminders go.
  bool ForgetShown();

  // Named numbers: the badge, the switches, the hide request.
  static constexpr std::string_view kBadge = "badge";
  static constexpr std::string_view kLocalEnabled = "local_enabled";
  static constexpr std::string_view kPushEnabled = "push_enabled";
  static constexpr std::string_view kHideShown = "hide_shown";
  int State(std::string_view name, int fallback);
  bool SetState(std::string_view name, int value);

  const std::string& LastError() const { return lastError_; }

 private:
  struct Connection;
  explicit NotificationStore(std::unique_ptr<Connection> connection);
  std::unique_ptr<Connection> connection_;
  std::string lastError_;
};

}  // namespace engine
