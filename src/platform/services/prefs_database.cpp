#include "platform/services/prefs_database.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <climits>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine::prefs {
namespace {

// One row per key. The type column keeps what Set* stored; the value column holds an
// INTEGER, REAL or TEXT to match, so the file stays readable with the sqlite3 tool.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID";
// The reminders the game scheduled, kept in the same file so that `ringpaw reminders` finds
// them after the game has ended (notification_store.cpp reads and writes them). A store file
// always gets its prefs table first, so a file with these tables and no prefs table is never
// one of ours.
constexpr const char* kCreateNotificationTables[] = {
    "CREATE TABLE IF NOT EXISTS notifications ("
    "id INTEGER PRIMARY KEY NOT NULL, trigger_utc INTEGER NOT NULL, "
    "repeat_seconds INTEGER NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL, "
    "profile TEXT NOT NULL, badge INTEGER NOT NULL, delivered_utc INTEGER, shown_id INTEGER)",
    "CREATE TABLE IF NOT EXISTS notification_state ("
    "name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID"};
// Every table a store of ours may hold, with its columns in order.
constexpr std::pair<const char*, const char*> kOurTables[] = {
    {"prefs", "key,type,value"},
    {"notifications",
     "id,trigger_utc,repeat_seconds,title,body,profile,badge,delivered_utc,shown_id"},
    {"notification_state", "name,value"},
};
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";

// A second game instance writing at the same moment holds the lock for a few milliseconds;
// longer than this and the write is reported and retried with the next one.
constexpr int kBusyTimeoutMs = 250;

enum TypeCode : int { kInt = 0, kFloat = 1, kString = 2 };

struct Statement {
  sqlite3_stmt* handle = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { Reset(); }
  void Reset() { sqlite3_finalize(std::exchange(handle, nullptr)); }
};

struct Failure {
  int code = SQLITE_OK;
  std::string message;
  explicit operator bool() const { return code != SQLITE_OK; }
};

Failure FailureOf(sqlite3* db, int code) {
  if (db == nullptr) return Failure{code, sqlite3_errstr(code)};
  Failure failure{code, sqlite3_errmsg(db)};
  // "unable to open database file" says little on its own; the system's reason says why.
  if (const int systemError = sqlite3_system_errno(db); systemError != 0) {
    failure.message += std::string(": ") + std::strerror(systemError);
  }
  return failure;
}

bool IsDamage(const Failure& failure) {
  const int primary = failure.code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace

struct Database::Connection {
  sqlite3* db = nullptr;
  Statement upsert;
  Statement remove;
  Statement removeAll;
  Statement begin;
  Statement commit;
  Statement rollback;

  ~Connection() {
    // Statements first: sqlite3_close refuses a connection with live statements.
    for (Statement* s : {&upsert, &remove, &removeAll, &begin, &commit, &rollback}) s->Reset();
    sqlite3_close(db);
  }

  Failure Prepare(Statement& statement, const char* sql) {
    statement.Reset();
    const int code =
        sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement.handle, nullptr);
    return code == SQLITE_OK ? Failure{} : FailureOf(db, code);
  }

  // Runs a statement to its end; the first column of its first row goes to firstValue.
  Failure Run(const char* sql, std::string* firstValue = nullptr) {
    Statement statement;
    if (Failure failure = Prepare(statement, sql)) return failure;
    bool first = true;
    while (true) {
      const int code = sqlite3_step(statement.handle);
      if (code == SQLITE_DONE) return {};
      if (code != SQLITE_ROW) return FailureOf(db, code);
      if (first && firstValue != nullptr) {
        const auto* text = sqlite3_column_text(statement.handle, 0);
        *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      }
      first = false;
    }
  }

  // Steps a prepared write once and leaves it ready for the next call.
  Failure Step(Statement& statement) {
    const int code = sqlite3_step(statement.handle);
    Failure failure = code == SQLITE_DONE ? Failure{} : FailureOf(db, code);
    sqlite3_reset(statement.handle);
    sqlite3_clear_bindings(statement.handle);
    return failure;
  }

  Failure Load(ValueMap& values) {
    Statement select;
    if (Failure failure = Prepare(select, kSelectAll)) return failure;
    while (true) {
      const int code = sqlite3_step(select.handle);
      if (code == SQLITE_DONE) return {};
      if (code != SQLITE_ROW) return FailureOf(db, code);
      const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.handle, 0));
      const int keyBytes = sqlite3_column_bytes(select.handle, 0);
      if (keyText == nullptr) continue;
      std::string key(keyText, static_cast<std::size_t>(keyBytes));
      switch (sqlite3_column_int(select.handle, 1)) {
        case kInt: {
          const sqlite3_int64 stored = sqlite3_column_int64(select.handle, 2);
          values[std::move(key)] =
              static_cast<int>(stored < INT_MIN ? INT_MIN : (stored > INT_MAX ? INT_MAX : stored));
          break;
        }
        case kFloat:
          values[std::move(key)] = static_cast<float>(sqlite3_column_double(select.handle, 2));
          break;
        case kString: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.handle, 2));
          const int bytes = sqlite3_column_bytes(select.handle, 2);
          values[std::move(key)] =
              text != nullptr ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
          break;
        }
        default:  // written by something newer than us: leave the row alone
          break;
      }
    }
  }

  Failure PrepareWrites() {
    if (Failure failure = Prepare(upsert, kUpsert)) return failure;
    if (Failure failure = Prepare(remove, kDelete)) return failure;
    if (Failure failure = Prepare(begin, "BEGIN IMMEDIATE")) return failure;
    if (Failure failure = Prepare(commit, "COMMIT")) return failure;
    if (Failure failure = Prepare(rollback, "ROLLBACK")) return failure;
    return Prepare(removeAll, kDeleteAll);
  }
};

namespace {

using Connection = Database::Connection;

Failure OpenConnection(const std::string& name, int flags, std::unique_ptr<Connection>& out) {
  auto connection = std::make_unique<Connection>();
  const int code = sqlite3_open_v2(name.c_str(), &connection->db, flags, nullptr);
  if (code != SQLITE_OK) return FailureOf(connection->db, code);
  sqlite3_extended_result_codes(connection->db, 1);
  sqlite3_busy_timeout(connection->db, kBusyTimeoutMs);
  out = std::move(connection);
  return {};
}

Failure ColumnsOf(Connection& connection, const char* table, std::string& columns) {
  const std::string query =
      std::string("SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('") +
      table + "') ORDER BY cid)";
  return connection.Run(query.c_str(), &columns);
}

// A store of ours holds the prefs table with exactly its three columns, and perhaps the
// reminders' tables with exactly theirs, or nothing at all yet (a new or empty file). Anything
// else belongs to some other program. Tables of other names beside the prefs table are left
// alone, as they always were.
Failure CheckOurs(Connection& connection, bool* existing) {
  std::string columns;
  if (Failure failure = ColumnsOf(connection, "prefs", columns)) return failure;
  *existing = !columns.empty();
  if (*existing) {
    for (const auto& [table, expected] : kOurTables) {
      if (Failure failure = ColumnsOf(connection, table, columns)) return failure;
      if (!columns.empty() && columns != expected)
        return Failure{SQLITE_NOTADB,
                       std::string("its ") + table + " table has other columns (" + columns + ")"};
    }
    return {};
  }
  std::string others;
  if (Failure failure = connection.Run("SELECT count(*) FROM sqlite_schema", &others)) {
    return failure;
  }
  if (others != "0") return Failure{SQLITE_NOTADB, "it holds another program's tables"};
  return {};
}

// Read-write set-up of a file. Everything that could refuse the file (damage, another
// program's tables, write protection) is checked before the first write to it, so a refused
// file stays exactly as it was. `values` (when given) gets what the file holds.
Failure SetUpForWriting(Connection& connection, ValueMap* values) {
  // SQLite quietly opens a write-protected file for reading only; say so now, not at the first
  // Set.
  if (sqlite3_db_readonly(connection.db, "main") == 1) {
    return Failure{SQLITE_READONLY,
                   std::string(sqlite3_errstr(SQLITE_READONLY)) + " (the file is write-protected)"};
  }
  std::string check;
  if (Failure failure = connection.Run("PRAGMA quick_check", &check)) return failure;
  if (check != "ok") return Failure{SQLITE_CORRUPT, "integrity check: " + check};
  bool existing = false;
  if (Failure failure = CheckOurs(connection, &existing)) return failure;
  if (existing && values != nullptr) {
    if (Failure failure = connection.Load(*values)) return failure;
  }
  // WAL: a commit is one append to the log, and a crash mid-write leaves the last commit whole.
  // synchronous=FULL syncs the log on every commit, so a power cut loses nothing that was set
  // either (NORMAL would only survive a crash of the game). Sets are rare; the sync is cheap.
  if (Failure failure = connection.Run("PRAGMA journal_mode=WAL")) return failure;
  if (Failure failure = connection.Run("PRAGMA synchronous=FULL")) return failure;
  if (!existing) {
    if (Failure failure = connection.Run(kCreateTable)) return failure;
  }
  // A save from before the reminders were kept gains their tables here, after its prefs table.
  for (const char* create : kCreateNotificationTables)
    if (Failure failure = connection.Run(create)) return failure;
  return connection.PrepareWrites();
}

// A private folder that is removed with everything in it when this goes out of scope.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "ringpaw-prefs-XXXXXX").string();
    if (!ec && ::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Reads a file we may not write (or not lock) through a copy of it and of its write-ahead log:
// the copy replays the log, so every record committed before a crash is seen, and the file
// itself is never touched. The shared-memory index is not copied; SQLite rebuilds it.
Failure ReadThroughCopy(const std::filesystem::path& file, ValueMap& values) {
  const ScratchFolder scratch;
  if (scratch.path().empty()) return Failure{SQLITE_CANTOPEN, "no private folder to read a copy in"};
  const std::filesystem::path copy = scratch.path() / "prefs.sqlite";
  std::error_code ec;
  std::filesystem::copy_file(file, copy, ec);
  if (ec) return Failure{SQLITE_CANTOPEN, "cannot read the file: " + ec.message()};
  std::filesystem::path log = file;
  log += "-wal";
  if (std::filesystem::exists(log, ec)) {
    std::filesystem::path logCopy = copy;
    logCopy += "-wal";
    std::filesystem::copy_file(log, logCopy, ec);
    if (ec) return Failure{SQLITE_CANTOPEN, "cannot read its log: " + ec.message()};
  }
  std::unique_ptr<Connection> reader;
  if (Failure failure = OpenConnection(copy.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                       reader)) {
    return failure;
  }
  return reader->Load(values);
}

}  // namespace

Database::Database(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

Database::~Database() = default;

namespace {

Failure OpenWritable(const std::filesystem::path& file, ValueMap* values,
                     std::unique_ptr<Connection>& out) {
  std::unique_ptr<Connection> connection;
  Failure failure = OpenConnection(
      file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, connection);
  if (!failure) failure = SetUpForWriting(*connection, values);
  if (!failure) out = std::move(connection);
  return failure;
}

}  // namespace

Database::OpenResult Database::OpenFile(const std::filesystem::path& file) {
  OpenResult result;
  const std::string where = "\"" + file.string() + "\"";
  std::error_code directoryError;
  if (file.has_parent_path()) {
    std::filesystem::create_directories(file.parent_path(), directoryError);
  }

  std::unique_ptr<Connection> connection;
  Failure failure = OpenWritable(file, &result.values, connection);
  if (!failure) {
    result.database.reset(new Database(std::move(connection)));
    return result;
  }
  result.values.clear();
  std::error_code ignored;  // the error_code forms: nothing here may throw into the game
  const bool fileExists = std::filesystem::exists(file, ignored);
  if (directoryError && !fileExists) {
    failure.message += " (creating the folder: " + directoryError.message() + ")";
  }
  if (!fileExists && !IsDamage(failure)) {
    // Nothing saved yet and nowhere to save now (a read-only folder): start empty, and try
    // to write again with the first change.
    result.problem = "PlayerPrefs: cannot write " + where + " (" + failure.message +
                     "); changes stay in memory until it can be written.";
    result.retryWriting = true;
    return result;
  }

  // Second look, read only: a damaged file gives what it still can, a write-protected or
  // locked one gives everything.
  const Failure readFailure = ReadThroughCopy(file, result.values);
  if (IsDamage(failure) || IsDamage(readFailure)) {
    const std::string& reason = IsDamage(failure) ? failure.message : readFailure.message;
    result.problem = "PlayerPrefs: " + where + " is damaged or not a preferences database (" +
                     reason + "); " + std::to_string(result.values.size()) +
                     " values could be read. Nothing will be saved this run and the file is left "
                     "as it is.";
    return result;
  }
  if (readFailure) {
    // Its records could not be read, so writing ours later could overwrite them: never.
    result.problem = "PlayerPrefs: cannot use " + where + " (" + failure.message + "; " +
                     readFailure.message + "); preferences stay in memory for this run.";
    result.values.clear();
    return result;
  }
  result.problem = "PlayerPrefs: cannot write " + where + " (" + failure.message +
                   "); its values were read, changes stay in memory until it can be written.";
  result.retryWriting = true;
  return result;
}

std::unique_ptr<Database> Database::OpenForWriting(const std::filesystem::path& file,
                                                   std::string& error) {
  std::unique_ptr<Connection> connection;
  if (Failure failure = OpenWritable(file, nullptr, connection)) {
    error = std::move(failure.message);
    return nullptr;
  }
  return std::unique_ptr<Database>(new Database(std::move(connection)));
}

std::unique_ptr<Database> Database::OpenInMemory() {
  std::unique_ptr<Connection> connection;
  if (OpenConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, connection)) {
    return nullptr;
  }
  if (connection->Run(kCreateTable)) return nullptr;
  for (const char* create : kCreateNotificationTables)
    if (connection->Run(create)) return nullptr;
  if (connection->PrepareWrites()) return nullptr;
  return std::unique_ptr<Database>(new Database(std::move(connection)));
}

sqlite3* OpenStoreConnection(const std::filesystem::path& file, bool create, std::string& error) {
  std::unique_ptr<Connection> connection;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  Failure failure = OpenConnection(file.string(), flags, connection);
  if (!failure) failure = SetUpForWriting(*connection, nullptr);
  if (failure) {
    error = std::move(failure.message);
    return nullptr;
  }
  for (Statement* s : {&connection->upsert, &connection->remove, &connection->removeAll,
                       &connection->begin, &connection->commit, &connection->rollback})
    s->Reset();
  return std::exchange(connection->db, nullptr);
}

namespace {

void BindValue(sqlite3_stmt* statement, const Value& value) {
  if (const int* number = std::get_if<int>(&value)) {
    sqlite3_bind_int(statement, 2, kInt);
    sqlite3_bind_int(statement, 3, *number);
  } else if (const float* real = std::get_if<float>(&value)) {
    sqlite3_bind_int(statement, 2, kFloat);
    sqlite3_bind_double(statement, 3, static_cast<double>(*real));
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_int(statement, 2, kString);
    // SQLITE_STATIC: the text outlives the step, so SQLite need not copy it.
    sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
}

void BindKey(sqlite3_stmt* statement, std::string_view key) {
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

}  // namespace

bool Database::Apply(const Changes& changes, std::string& error) {
  Connection& c = *connection_;
  Failure failure = c.Step(c.begin);
  if (!failure && changes.deleteAll) failure = c.Step(c.removeAll);
  for (auto it = changes.keys.begin(); !failure && it != changes.keys.end(); ++it) {
    if (it->second) {
      BindKey(c.upsert.handle, it->first);
      BindValue(c.upsert.handle, *it->second);
      failure = c.Step(c.upsert);
    } else {
      BindKey(c.remove.handle, it->first);
      failure = c.Step(c.remove);
    }
  }
  if (!failure) failure = c.Step(c.commit);
  if (failure) {
    if (sqlite3_get_autocommit(c.db) == 0) c.Step(c.rollback);
    error = std::move(failure.message);
  }
  return !failure;
}

}  // namespace engine::prefs
