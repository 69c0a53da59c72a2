#pragma once
// The loader's reading helpers: walk the content JSON while keeping the path of the value at
// hand, and keep the first problem found (later reads are skipped once one failed). Internal
// to the content loader's files.
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_data.h"
#include "platform/core/math.h"

namespace content::loader {

// "maps" + "shape" -> "maps.shape"; "" + "cats" -> "cats".
std::string Join(std::string_view parent, std::string_view key);
// "cats" + 3 -> "cats[3]".
std::string At(std::string_view parent, std::size_t index);

// Lists far longer than a real game would ever have: a file with more is refused before it can
// make start-up crawl (a hundred thousand obstacles took 19 s to build).
inline constexpr std::size_t kMostListEntries = 1000;  // names, colours, flags, ranks, ...
inline constexpr std::size_t kMostCats = 256;
inline constexpr std::size_t kMostMaps = 64;
inline constexpr std::size_t kMostObstacles = 256;     // on one map
inline constexpr std::size_t kMostSpawnPoints = 256;   // on one map

class Reader {
 public:
  bool ok() const { return !failed_; }
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }
  // Keeps the first problem only; always returns false so a reader can `return Fail(...)`.
  bool Fail(std::string path, std::string reason);

  // The value must be an object holding only these keys.
  bool Object(const nlohmann::json& value, const std::string& path,
              std::initializer_list<const char*> keys);
  // The value must be an array of at least `minimum` entries and at most `maximum`.
  bool Array(const nlohmann::json& value, const std::string& path, std::size_t minimum,
             const char* what, std::size_t maximum = kMostListEntries);

  // A member of an object that Object() accepted; missing members fail, unless optional.
  const nlohmann::json* Member(const nlohmann::json& object, const std::string& path,
                               const char* key, bool optional = false);

  // Single values at `path`.
  bool Value(const nlohmann::json& value, const std::string& path, bool& out);
  bool Value(const nlohmann::json& value, const std::string& path, int& out);
  bool Value(const nlohmann::json& value, const std::string& path, float& out);
  bool Value(const nlohmann::json& value, const std::string& path, std::string& out);
  bool Value(const nlohmann::json& value, const std::string& path, engine::Vector3& out);
  bool Value(const nlohmann::json& value, const std::string& path, engine::Color& out);

  // A required member read as a single value.
  template <class T>
  bool Get(const nlohmann::json& object, const std::string& path, const char* key, T& out) {
    const nlohmann::json* value = Member(object, path, key);
    return value && Value(*value, Join(path, key), out);
  }
  // An optional member: `out` keeps its value when the member is absent.
  template <class T>
  bool GetOptional(const nlohmann::json& object, const std::string& path, const char* key, T& out) {
    const nlohmann::json* value = Member(object, path, key, /*optional=*/true);
    return !ok() ? false : (!value || Value(*value, Join(path, key), out));
  }

  // Checks of a value already read.
  bool AtLeast(const std::string& path, double value, double minimum);
  bool Within(const std::string& path, double value, double minimum, double maximum);
  bool NotEmpty(const std::string& path, const std::string& text);
  // The value must lie within the field's limit (field_limits.h); `field` names the limit.
  bool InLimits(const std::string& path, std::string_view field, double value);

  // One of `names` as a string; `label` names the kind in messages ("unknown shape \"oval\"").
  bool Name(const nlohmann::json& value, const std::string& path, const char* label,
            std::initializer_list<const char*> names, int& index);

 private:
  bool failed_ = false;
  std::string path_;
  std::string reason_;
};

// The sections, each filling its part of `data` from the file's top-level object. Tuning is
// read first: the counts of the other sections depend on maxEnemyCount.
bool ReadTuning(Reader& r, const nlohmann::json& root, ContentData& data);
bool ReadAddresses(Reader& r, const nlohmann::json& root, ContentData& data);
bool ReadReminders(Reader& r, const nlohmann::json& root, ContentData& data);
bool ReadAudio(Reader& r, const nlohmann::json& root, ContentData& data);
bool ReadMatchLists(Reader& r, const nlohmann::json& root, ContentData& data);
bool ReadRanksAndRewards(Reader& r, const nlohmann::json& root, ContentData& data);
bool ReadCats(Reader& r, const nlohmann::json& root, ContentData& data);
bool ReadMaps(Reader& r, const nlohmann::json& root, ContentData& data);
bool ReadItems(Reader& r, const nlohmann::json& root, ContentData& data);
bool ReadMissions(Reader& r, const nlohmann::json& root, ContentData& data);

}  // namespace content::loader
