#include "platform/services/prefs_database.h"

#include <sqlite3.h>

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

// A URI for a read-only, immutable look at a file: every byte but the plain ones escaped.
std::string ReadOnlyUri(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri.push_back(static_cast<char>(c));
    } else {
      uri.push_back('%');
      uri.push_back(kHex[c >> 4]);
      uri.push_back(kHex[c & 15]);
    }
  }
  return uri + "?mode=ro&immutable=1";
}

}  // namespace

struct Database::Connection {
  sqlite3* db = nullptr;
  Statement upsert;
  Statement remove;
  Statement removeAll;

  ~Connection() {
    // Statements first: sqlite3_close refuses a connection with live statements.
    upsert.Reset();
    remove.Reset();
    removeAll.Reset();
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

// Read-write set-up of a file. Everything that could refuse the file (damage, a foreign
// table) is checked before the first write to it, so a refused file stays exactly as it was.
Failure SetUpForWriting(Connection& connection, ValueMap& values) {
  // SQLite quietly opens a write-protected file for reading only; say so now, not at the first
  // Set.
  if (sqlite3_db_readonly(connection.db, "main") == 1) {
    return Failure{SQLITE_READONLY, "the file is write-protected"};
  }
  std::string check;
  if (Failure failure = connection.Run("PRAGMA quick_check", &check)) return failure;
  if (check != "ok") return Failure{SQLITE_CORRUPT, "integrity check: " + check};
  std::string tables;
  if (Failure failure = connection.Run(
          "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", &tables)) {
    return failure;
  }
  const bool existing = tables != "0";
  if (existing) {
    if (Failure failure = connection.Load(values)) return failure;
    if (Failure failure = connection.PrepareWrites()) return failure;
  }
  // WAL: a commit is one append to the log, and a crash mid-write leaves the last commit whole.
  // synchronous=FULL syncs the log on every commit, so a power cut loses nothing that was set
  // either (NORMAL would only survive a crash of the game). Sets are rare; the sync is cheap.
  if (Failure failure = connection.Run("PRAGMA journal_mode=WAL")) return failure;
  if (Failure failure = connection.Run("PRAGMA synchronous=FULL")) return failure;
  if (existing) return {};
  if (Failure failure = connection.Run(kCreateTable)) return failure;
  return connection.PrepareWrites();
}

}  // namespace

Database::Database(std::unique_ptr<Connection> connection, bool writable)
    : connection_(std::move(connection)), writable_(writable) {}

Database::~Database() = default;

Database::OpenResult Database::OpenFile(const std::filesystem::path& file) {
  OpenResult result;
  const std::string where = "\"" + file.string() + "\"";
  std::error_code directoryError;
  if (file.has_parent_path()) {
    std::filesystem::create_directories(file.parent_path(), directoryError);
  }

  std::unique_ptr<Connection> connection;
  Failure failure = OpenConnection(
      file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, connection);
  if (!failure) failure = SetUpForWriting(*connection, result.values);
  if (!failure) {
    result.database.reset(new Database(std::move(connection), true));
    return result;
  }
  connection.reset();
  result.values.clear();
  std::error_code ignored;  // the error_code forms: nothing here may throw into the game
  if (directoryError && !std::filesystem::exists(file, ignored)) {
    failure.message += " (creating the folder: " + directoryError.message() + ")";
  }

  // Second look, read only: a damaged file gives what it still can, a write-protected one
  // gives everything. Immutable, because a read-only folder allows no WAL index beside it.
  std::unique_ptr<Connection> reader;
  Failure readFailure = OpenConnection(
      ReadOnlyUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, reader);
  if (!readFailure) readFailure = reader->Load(result.values);
  if (IsDamage(failure) || IsDamage(readFailure)) {
    const std::string& reason = IsDamage(failure) ? failure.message : readFailure.message;
    result.problem = "PlayerPrefs: " + where + " is damaged or not a preferences database (" +
                     reason + "); " + std::to_string(result.values.size()) +
                     " values could be read. Nothing will be saved this run and the file is left "
                     "as it is.";
    return result;
  }
  if (readFailure) {
    result.problem = "PlayerPrefs: cannot use " + where + " (" + failure.message +
                     "); preferences stay in memory for this run.";
    result.values.clear();
    return result;
  }
  // Readable but not writable: keep the reader so every write that fails says so, by key.
  result.problem = "PlayerPrefs: cannot write " + where + " (" + failure.message +
                   "); its values were read, changes stay in memory for this run.";
  if (!reader->PrepareWrites()) result.database.reset(new Database(std::move(reader), false));
  return result;
}

std::unique_ptr<Database> Database::OpenInMemory() {
  std::unique_ptr<Connection> connection;
  if (OpenConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, connection)) {
    return nullptr;
  }
  if (connection->Run(kCreateTable) || connection->PrepareWrites()) return nullptr;
  return std::unique_ptr<Database>(new Database(std::move(connection), true));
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

bool Database::Write(std::string_view key, const Value& value, std::string& error) {
  BindKey(connection_->upsert.handle, key);
  BindValue(connection_->upsert.handle, value);
  Failure failure = connection_->Step(connection_->upsert);
  if (failure) error = std::move(failure.message);
  return !failure;
}

bool Database::Delete(std::string_view key, std::string& error) {
  BindKey(connection_->remove.handle, key);
  Failure failure = connection_->Step(connection_->remove);
  if (failure) error = std::move(failure.message);
  return !failure;
}

bool Database::DeleteAll(std::string& error) {
  Failure failure = connection_->Step(connection_->removeAll);
  if (failure) error = std::move(failure.message);
  return !failure;
}

bool Database::Rewrite(const ValueMap& values, std::string& error) {
  Failure failure = connection_->Run("BEGIN IMMEDIATE");
  if (!failure) failure = connection_->Step(connection_->removeAll);
  for (auto it = values.begin(); !failure && it != values.end(); ++it) {
    BindKey(connection_->upsert.handle, it->first);
    BindValue(connection_->upsert.handle, it->second);
    failure = connection_->Step(connection_->upsert);
  }
  if (!failure) failure = connection_->Run("COMMIT");
  if (failure) {
    if (sqlite3_get_autocommit(connection_->db) == 0) connection_->Run("ROLLBACK");
    error = std::move(failure.message);
  }
  return !failure;
}

}  // namespace engine::prefs
