#pragma once
// The SQLite file behind PlayerPrefs. Internal to the engine: it speaks in cached values and
// error texts so that no SQLite type leaves prefs_database.cpp.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;

namespace engine::prefs {

// The stored type is part of the value, as the engine's preference store keeps it: reading an
// int key as a string gives the default.
using Value = std::variant<int, float, std::string>;

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const noexcept {
    return std::hash<std::string_view>{}(key);
  }
};
// Looked up by string_view without building a std::string.
using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

// What this process changed since its last committed write: the keys it set (a value) or
// deleted (no value), after an optional deletion of everything. Only these are ever written,
// so rows another process wrote in the meantime are left alone.
struct Changes {
  bool deleteAll = false;
  std::unordered_map<std::string, std::optional<Value>, KeyHash, std::equal_to<>> keys;

  bool empty() const { return !deleteAll && keys.empty(); }
  void Clear() {
    deleteAll = false;
    keys.clear();
  }
};

class Database {
 public:
  struct OpenResult {
    std::unique_ptr<Database> database;  // null: nothing can be saved now, keep to memory
    ValueMap values;                     // what the file held
    std::string problem;                 // a line for the error log; empty when all is well
    // The file is ours but could not be opened for writing (write-protected, locked by
    // another process): writing may work later, so each change tries again.
    bool retryWriting = false;
  };

  // Creates the directory and the file as needed. A file that is damaged or not a store of
  // ours is never written to: its readable values are loaded, and nothing is saved this run.
  // A file that can be read but not written is loaded (with what its log holds) through a
  // private copy, so nothing of it is missed and nothing of it is touched.
  static OpenResult OpenFile(const std::filesystem::path& file);
  // Opens a file for writing only (its values are not read again): the retry after a start
  // that could not write. Null with the reason in `error` when it still cannot.
  static std::unique_ptr<Database> OpenForWriting(const std::filesystem::path& file,
                                                  std::string& error);
  static std::unique_ptr<Database> OpenInMemory();

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Writes the changes as one committed transaction; false with SQLite's message in error
  // when it failed (and then nothing of them was written).
  bool Apply(const Changes& changes, std::string& error);

  struct Connection;  // the SQLite handle and prepared statements, defined in the .cpp

 private:
  explicit Database(std::unique_ptr<Connection> connection);

  std::unique_ptr<Connection> connection_;
};

// A connection to a store file for the engine's other tables in it (the scheduled reminders):
// opened read-write only after every check the preference store makes before its first write
// (damage, another program's tables, write protection), with every table of a store in place.
// Null with the reason in `error` when the file cannot be used; a missing file is created only
// when `create` is set. The caller closes it with sqlite3_close.
sqlite3* OpenStoreConnection(const std::filesystem::path& file, bool create, std::string& error);

}  // namespace engine::prefs
