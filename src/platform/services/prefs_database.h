#pragma once
// The SQLite file behind PlayerPrefs. Internal to the engine: it speaks in cached values and
// error texts so that no SQLite type leaves prefs_database.cpp.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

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

class Database {
 public:
  struct OpenResult {
    std::unique_ptr<Database> database;  // null: nothing can be saved, keep to memory
    ValueMap values;                     // what the file held
    std::string problem;                 // a line for the error log; empty when all is well
  };

  // Creates the directory and the file as needed. A file that is damaged or not a database is
  // never written to: its readable values are loaded, and nothing is saved this run. A file
  // that can be read but not written is loaded, and every write reports the failure.
  static OpenResult OpenFile(const std::filesystem::path& file);
  static std::unique_ptr<Database> OpenInMemory();

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  bool writable() const { return writable_; }

  // Each is one committed transaction; false with SQLite's message in error when it failed.
  bool Write(std::string_view key, const Value& value, std::string& error);
  bool Delete(std::string_view key, std::string& error);
  bool DeleteAll(std::string& error);
  // Makes the file hold exactly these values (used after a failed write, so nothing the game
  // set in the meantime is lost once writing works again).
  bool Rewrite(const ValueMap& values, std::string& error);

  struct Connection;  // the SQLite handle and prepared statements, defined in the .cpp

 private:
  explicit Database(std::unique_ptr<Connection> connection, bool writable);

  std::unique_ptr<Connection> connection_;
  bool writable_;
};

}  // namespace engine::prefs
