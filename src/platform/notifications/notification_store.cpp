/*
 * Keeps reminders and a few named integers in two SQLite tables. Each query method prepares a
 * short-lived Statement on the store's single connection, binds its values and steps it to the
 * end. A failure's text lands in lastError_, which a later success does not clear, so a caller
 * testing it after a read must know it was empty before. Delivery reads rows with Due and hands
 * the same rows back to MarkDelivered, which uses their trigger time to detect a change in
 * between.
 */
#include "platform/notifications/notification_store.h"

#include <sqlite3.h>

#include <utility>

#include "platform/services/prefs_database.h"

namespace engine {

namespace {

// ReadRow fetches these by position, 0 to 8, so a change of order or number here must be made
// there too.
constexpr const char* kColumns =
    "id, trigger_utc, repeat_seconds, title, body, profile, badge, delivered_utc, shown_id";

// Another process (the game, or a second delivery) may be writing for a moment.
constexpr int kBusyTimeoutMs = 2000;

// Remembers the first failure in code_: later binds and steps are then skipped, so a whole chain
// of Bind calls needs only one check at the end.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    code_ = sqlite3_prepare_v2(db, sql, -1, &handle_, nullptr);
  }
  ~Statement() { sqlite3_finalize(handle_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, std::int64_t value) {
    if (code_ == SQLITE_OK) code_ = sqlite3_bind_int64(handle_, index, value);
    return *this;
  }
  Statement& Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once. The string_view overload depends on
    // it, as its temporary string is gone before the statement is stepped.
    if (code_ == SQLITE_OK)
      code_ = sqlite3_bind_text(handle_, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT);
    return *this;
  }
  template <class T>
  Statement& Bind(int index, const std::optional<T>& value) {
    // Widening to 64 bits keeps a large unsigned desktop id positive: 4294967295 is stored as that
    // number, not as -1.
    if (value) return Bind(index, static_cast<std::int64_t>(*value));
    if (code_ == SQLITE_OK) code_ = sqlite3_bind_null(handle_, index);
    return *this;
  }
  Statement& Bind(int index, std::string_view text) { return Bind(index, std::string(text)); }

  // One step: true with a row, false at the end or on failure (see Failed).
  bool Row() {
    if (code_ != SQLITE_OK && code_ != SQLITE_ROW) return false;
    code_ = sqlite3_step(handle_);
    if (code_ == SQLITE_ROW) return true;
    // Reaching the end counts as success, which lets Failed() tell the two reasons for a false
    // result apart.
    if (code_ == SQLITE_DONE) code_ = SQLITE_OK;
    return false;
  }
  bool Run() {
    while (Row()) {
    }
    return !Failed();
  }
  bool Failed() const { return code_ != SQLITE_OK && code_ != SQLITE_ROW; }
  std::string Error() const { return sqlite3_errmsg(db_); }

  std::int64_t Int(int column) { return sqlite3_column_int64(handle_, column); }
  std::optional<std::int64_t> OptionalInt(int column) {
    if (sqlite3_column_type(handle_, column) == SQLITE_NULL) return std::nullopt;
    return Int(column);
  }
  std::string Text(int column) {
    // The text must be fetched before its byte count, since fetching may convert the value and
    // change its length. A NULL column gives a null pointer and becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(handle_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(handle_, column)))
                : std::string();
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* handle_ = nullptr;
  int code_ = SQLITE_OK;
};

StoredNotification ReadRow(Statement& s) {
  StoredNotification n;
  n.id = static_cast<int>(s.Int(0));
  n.triggerUtc = s.Int(1);
  n.repeatSeconds = s.Int(2);
  n.title = s.Text(3);
  n.body = s.Text(4);
  n.profile = s.Text(5);
  n.badge = static_cast<int>(s.Int(6));
  n.deliveredUtc = s.OptionalInt(7);
  if (const std::optional<std::int64_t> shown = s.OptionalInt(8))
    n.shownId = static_cast<std::uint32_t>(*shown);
  return n;
}

}  // namespace

// Closing a null handle does nothing, so this also suits an Open that failed. SQLite refuses to
// close while statements are unfinalized; they are locals of the store's methods, so they are gone
// by then.
struct NotificationStore::Connection {
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close(db); }
};

NotificationStore::NotificationStore(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

NotificationStore::~NotificationStore() = default;

std::unique_ptr<NotificationStore> NotificationStore::Open(const std::filesystem::path& file,
                                                           bool create, std::string& error) {
  auto connection = std::make_unique<Connection>();
  connection->db = prefs::OpenStoreConnection(file, create, error);
  if (!connection->db) return nullptr;
  // Without a timeout a lock held by another process would fail the call immediately instead of
  // after about two seconds of retrying.
  sqlite3_busy_timeout(connection->db, kBusyTimeoutMs);
  return std::unique_ptr<NotificationStore>(new NotificationStore(std::move(connection)));
}

namespace {
// The message belongs to the connection's most recent call, so it is copied before anything else
// uses the connection.
bool Finish(Statement& s, std::string& lastError) {
  if (s.Run()) return true;
  lastError = s.Error();
  return false;
}
}  // namespace

// REPLACE swaps the whole row, including the delivery columns: scheduling a delivered id again
// with no deliveredUtc makes it pending once more.
bool NotificationStore::Schedule(const StoredNotification& n) {
  Statement s(connection_->db,
              "INSERT OR REPLACE INTO notifications (id, trigger_utc, repeat_seconds, title, body, "
              "profile, badge, delivered_utc, shown_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  s.Bind(1, static_cast<std::int64_t>(n.id))
      .Bind(2, n.triggerUtc)
      .Bind(3, n.repeatSeconds)
      .Bind(4, n.title)
      .Bind(5, n.body)
      .Bind(6, n.profile)
      .Bind(7, static_cast<std::int64_t>(n.badge))
      .Bind(8, n.deliveredUtc)
      .Bind(9, n.shownId);
  return Finish(s, lastError_);
}

bool NotificationStore::Cancel(int id) {
  Statement s(connection_->db, "DELETE FROM notifications WHERE id = ?1");
  s.Bind(1, static_cast<std::int64_t>(id));
  return Finish(s, lastError_);
}

bool NotificationStore::CancelAll() {
  Statement s(connection_->db, "DELETE FROM notifications");
  return Finish(s, lastError_);
}

std::vector<StoredNotification> NotificationStore::All() {
  std::vector<StoredNotification> all;
  // The temporary SQL string lives until this declaration ends, which is long enough because the
  // constructor prepares it right away.
  Statement s(connection_->db,
              (std::string("SELECT ") + kColumns + " FROM notifications ORDER BY id").c_str());
  while (s.Row()) all.push_back(ReadRow(s));
  // Rows read before a failure are still returned, so an empty or short list is no proof of
  // success; LastError() tells.
  if (s.Failed()) lastError_ = s.Error();
  return all;
}

// A reminder whose trigger equals nowUtc is included, and the longest overdue comes first.
std::vector<StoredNotification> NotificationStore::Due(std::int64_t nowUtc) {
  std::vector<StoredNotification> due;
  Statement s(connection_->db,
              (std::string("SELECT ") + kColumns +
               " FROM notifications WHERE delivered_utc IS NULL AND trigger_utc <= ?1 "
               "ORDER BY trigger_utc, id")
                  .c_str());
  s.Bind(1, nowUtc);
  while (s.Row()) due.push_back(ReadRow(s));
  if (s.Failed()) lastError_ = s.Error();
  return due;
}

bool NotificationStore::MarkDelivered(const StoredNotification& n, std::int64_t nowUtc,
                                      std::optional<std::uint32_t> shownId) {
  if (n.repeatSeconds <= 0) {
    // Only the very reminder that was read: one scheduled anew meanwhile stays pending.
    Statement s(connection_->db,
                "UPDATE notifications SET delivered_utc = ?2, shown_id = ?3 "
                "WHERE id = ?1 AND trigger_utc = ?4 AND delivered_utc IS NULL");
    s.Bind(1, static_cast<std::int64_t>(n.id)).Bind(2, nowUtc).Bind(3, shownId).Bind(4, n.triggerUtc);
    return Finish(s, lastError_);
  }
  // Counts the whole intervals already passed, then goes one further so that the result lies
  // strictly after nowUtc. With trigger 1000, interval 60 and now 1130, missed is 2 and next is
  // 1180; at exactly 1120 it is also 1180.
  const std::int64_t missed = nowUtc >= n.triggerUtc ? (nowUtc - n.triggerUtc) / n.repeatSeconds : 0;
  const std::int64_t next = n.triggerUtc + (missed + 1) * n.repeatSeconds;
  // Matching the old trigger leaves a reminder rescheduled to another time untouched; updating no
  // row still returns true. delivered_utc stays NULL, so the repeating reminder comes up in Due
  // again.
  Statement s(connection_->db,
              "UPDATE notifications SET trigger_utc = ?2, shown_id = ?3 "
              "WHERE id = ?1 AND trigger_utc = ?4");
  s.Bind(1, static_cast<std::int64_t>(n.id)).Bind(2, next).Bind(3, shownId).Bind(4, n.triggerUtc);
  return Finish(s, lastError_);
}

// Delivered one-off rows have no further use and are deleted; the rows left are still to fire and
// lose only their desktop id. The two statements commit separately, so a failure of the second
// leaves the deletion in place.
bool NotificationStore::ForgetShown() {
  Statement gone(connection_->db, "DELETE FROM notifications WHERE delivered_utc IS NOT NULL");
  if (!Finish(gone, lastError_)) return false;
  Statement off(connection_->db, "UPDATE notifications SET shown_id = NULL");
  return Finish(off, lastError_);
}

// A name never saved and a failed read both give the fallback; only the failure sets LastError().
int NotificationStore::State(std::string_view name, int fallback) {
  Statement s(connection_->db, "SELECT value FROM notification_state WHERE name = ?1");
  s.Bind(1, name);
  if (s.Row()) return static_cast<int>(s.Int(0));
  if (s.Failed()) lastError_ = s.Error();
  return fallback;
}

bool NotificationStore::SetState(std::string_view name, int value) {
  Statement s(connection_->db,
              "INSERT INTO notification_state (name, value) VALUES (?1, ?2) "
              "ON CONFLICT (name) DO UPDATE SET value = excluded.value");
  s.Bind(1, name).Bind(2, static_cast<std::int64_t>(value));
  return Finish(s, lastError_);
}

}  // namespace engine
