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
  // Set after a failed write: the file may lack changes, so the next write rewrites it whole.
  bool fileBehind = false;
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

// Writes one change, or the whole store when an earlier write failed. key is null for
// DeleteAll; value is null for a deletion.
void WriteThrough(const std::string* key, const prefs::Value* value) {
  Store& store = TheStore();
  if (!store.database) return;
  std::string error;
  bool saved = false;
  if (store.fileBehind) {
    saved = store.database->Rewrite(store.values, error);
  } else if (key == nullptr) {
    saved = store.database->DeleteAll(error);
  } else if (value == nullptr) {
    saved = store.database->Delete(*key, error);
  } else {
    saved = store.database->Write(*key, *value, error);
  }
  store.fileBehind = !saved;
  if (!saved)
    ReportFailure(key != nullptr ? "\"" + *key + "\"" : "the deletion of all keys", error);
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
    if (*current == input && !store.fileBehind) return;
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
  return store.database && store.database->writable();
}

std::filesystem::path PlayerPrefs::DefaultFile() {
  return Application::DataDirectory() / "playerprefs.sqlite";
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
  store.fileBehind = false;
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
  Store& store = TheStore();
  if (!store.database || !store.fileBehind) return;
  std::string error;
  store.fileBehind = !store.database->Rewrite(store.values, error);
  if (store.fileBehind) ReportFailure("the preferences", error);
}

std::vector<std::string> PlayerPrefs::Keys() {
  std::vector<std::string> keys;
  keys.reserve(TheStore().values.size());
  for (const auto& entry : TheStore().values) keys.push_back(entry.first);
  std::sort(keys.begin(), keys.end());
  return keys;
}

bool PlayerPrefs::IsSaving() {
  return TheStore().database != nullptr && TheStore().database->writable();
}

}  // namespace engine
