#include "platform/services/player_prefs.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/services/application.h"
#include "platform/services/log.h"
#include "platform/services/prefs_database.h"

namespace engine {
namespace {

struct Store {
  prefs::ValueMap values;
  std::unique_ptr<prefs::Database> database;
  // What is set but not yet in the file; written, in one transaction, by the next write that
  // works.
  prefs::Changes unsaved;
  // Set when the file could be read but not written at start-up: each change tries to open it
  // for writing again (a lock released, a folder made writable).
  std::filesystem::path retryFile;
  // Why the last change did not reach the file; empty when everything set is saved.
  std::string unsavedReason;
  // When nothing can ever be saved this run (the file was refused), the reason why.
  std::string refusedReason;
};

Store& TheStore() {
  static Store store;
  return store;
}

void ReportFailure(std::string_view what, std::string_view error) {
  std::string line = "PlayerPrefs: could not save ";
  line.append(what);
  line.append(": ");
  line.append(error);
  line.append(" (kept in memory for this run)");
  Log::Error(line);
}

// Writes what is unsaved; false (with the reason kept) when it could not.
bool Flush() {
  Store& store = TheStore();
  if (store.unsaved.empty()) return true;
  std::string error;
  if (!store.database && !store.retryFile.empty()) {
    store.database = prefs::Database::OpenForWriting(store.retryFile, error);
    if (store.database) {
      store.retryFile.clear();
      Log::Info("PlayerPrefs: the file can be written again; saving the changes kept in memory");
    }
  }
  if (!store.database) {
    if (store.retryFile.empty() && store.refusedReason.empty()) {
      store.unsaved.Clear();  // never opened: an empty store in memory, nothing to save to
      return true;
    }
    store.unsavedReason = error.empty() ? store.refusedReason : error;
    return false;
  }
  if (!store.database->Apply(store.unsaved, error)) {
    store.unsavedReason = std::move(error);
    return false;
  }
  store.unsaved.Clear();
  store.unsavedReason.clear();
  return true;
}

// Records one change (key null for DeleteAll, value null for a deletion) and writes it with
// whatever earlier changes are still unsaved.
void WriteThrough(const std::string* key, const prefs::Value* value) {
  Store& store = TheStore();
  if (key == nullptr) {
    store.unsaved.Clear();
    store.unsaved.deleteAll = true;
  } else if (value == nullptr) {
    store.unsaved.keys.insert_or_assign(*key, std::nullopt);
  } else {
    store.unsaved.keys.insert_or_assign(*key, *value);
  }
  const bool announced = !store.refusedReason.empty();  // a refused file was reported at open
  if (!Flush() && !announced)
    ReportFailure(key != nullptr ? "\"" + *key + "\"" : "the deletion of all keys",
                  store.unsavedReason);
}

template <typename T, typename Input>
void SetValue(std::string_view key, Input&& input) {
  Store& store = TheStore();
  auto found = store.values.find(key);
  if (found == store.values.end()) {
    found = store.values
                .emplace(std::string(key),
                         prefs::Value(std::in_place_type<T>, std::forward<Input>(input)))
                .first;
  } else if (T* current = std::get_if<T>(&found->second)) {
    // The game saves whole records after most changes; an unchanged one need not cost a sync.
    if (*current == input && store.unsaved.empty()) return;
    *current = std::forward<Input>(input);  // a string reuses its buffer
  } else {
    found->second.template emplace<T>(std::forward<Input>(input));
  }
  WriteThrough(&found->first, &found->second);
}

template <typename T>
const T* Find(std::string_view key) {
  const Store& store = TheStore();
  const auto found = store.values.find(key);
  return found == store.values.end() ? nullptr : std::get_if<T>(&found->second);
}

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& file) {
  Close();
  prefs::Database::OpenResult opened = prefs::Database::OpenFile(file);
  if (!opened.problem.empty()) Log::Error(opened.problem);
  Store& store = TheStore();
  store.values = std::move(opened.values);
  store.database = std::move(opened.database);
  if (opened.retryWriting) {
    store.retryFile = file;
  } else if (!store.database) {
    store.refusedReason = "nothing is saved this run: " + opened.problem;
  }
  return store.database != nullptr;
}

std::filesystem::path PlayerPrefs::FileIn(const std::filesystem::path& dataDirectory) {
  return dataDirectory / "playerprefs.sqlite";
}

std::filesystem::path PlayerPrefs::DefaultFile() {
  return FileIn(Application::DataDirectory());
}

bool PlayerPrefs::OpenDefault() {
  return Open(DefaultFile());
}

void PlayerPrefs::OpenInMemory() {
  Close();
  TheStore().database = prefs::Database::OpenInMemory();
}

void PlayerPrefs::Close() {
  Save();  // a last chance for a write that failed
  Store& store = TheStore();
  store.database.reset();
  store.values.clear();
  store.unsaved.Clear();
  store.retryFile.clear();
  store.unsavedReason.clear();
  store.refusedReason.clear();
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* value = Find<std::string>(key);
  return value != nullptr ? *value : std::string(defaultValue);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  const int* value = Find<int>(key);
  return value != nullptr ? *value : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  const float* value = Find<float>(key);
  return value != nullptr ? *value : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  SetValue<std::string>(key, value);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  SetValue<int>(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  SetValue<float>(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
  return TheStore().values.find(key) != TheStore().values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  Store& store = TheStore();
  const auto found = store.values.find(key);
  if (found == store.values.end()) return;
  const std::string removed = found->first;
  store.values.erase(found);
  WriteThrough(&removed, nullptr);
}

void PlayerPrefs::DeleteAll() {
  TheStore().values.clear();
  WriteThrough(nullptr, nullptr);
}

void PlayerPrefs::Save() {
  if (!Flush() && TheStore().refusedReason.empty())
    ReportFailure("the preferences", TheStore().unsavedReason);
}

const std::string& PlayerPrefs::UnsavedReason() {
  return TheStore().unsavedReason;
}

std::vector<std::string> PlayerPrefs::Keys() {
  std::vector<std::string> keys;
  keys.reserve(TheStore().values.size());
  for (const auto& entry : TheStore().values) keys.push_back(entry.first);
  std::sort(keys.begin(), keys.end());
  return keys;
}

bool PlayerPrefs::IsSaving() {
  return TheStore().database != nullptr;
}

}  // namespace engine
