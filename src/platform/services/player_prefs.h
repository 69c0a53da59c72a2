#pragma once
// The key-value store that holds every saved record. Values live in memory, so reads never
// touch the disk; each Set, DeleteKey and DeleteAll is written through to the SQLite file as
// its own committed transaction, so a crash or power cut loses nothing that was set.
// A write that fails is logged with its key and SQLite's reason; the value stays in memory,
// the game goes on, and the next write that succeeds saves it too. Only the keys this process
// changed are ever written, so rows another process wrote to the same file are kept.
// Main thread only, like the rest of the game.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PlayerPrefs {
 public:
  // Loads the file (creating it and its folder as needed) and saves every change to it.
  // A damaged file, or one that is not ours, is reported once, left untouched, and the run
  // keeps its preferences in memory (starting from whatever could still be read). A file that
  // can be read but not written now (write-protected, locked) is read whole, and each change
  // tries to open it for writing again. True when changes will be saved.
  static bool Open(const std::filesystem::path& file);
  // The file in Application::DataDirectory().
  static bool OpenDefault();
  static std::filesystem::path DefaultFile();
  // The store's file in a data directory (DefaultFile is the one in the user's).
  static std::filesystem::path FileIn(const std::filesystem::path& dataDirectory);
  // A fresh store that saves nowhere lasting (tests, the headless runner).
  static void OpenInMemory();
  // Stops saving and forgets every value; until the next Open the store is an empty one in
  // memory, which is also how a process starts.
  static void Close();

  // A key that holds another type reads as the default, as in the engine's own store.
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Every change is committed as it is made, so there is nothing to flush; this only retries
  // a write that failed earlier.
  static void Save();

  // Why the last change has not reached the file (it is kept in memory and written with the
  // next change that can be); empty when everything set is saved.
  static const std::string& UnsavedReason();

  // Every key, sorted (for the automation driver and debugging).
  static std::vector<std::string> Keys();
  // True while changes reach a file or the in-memory database.
  static bool IsSaving();
};

}  // namespace engine
