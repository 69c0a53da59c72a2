/*
 * Checks JSON values and remembers the first thing that does not fit, with its path and reason.
 * After that first failure the checks return false and lookups return null, so callers can run
 * several reads in a row and ask ok() at the end. Typically a caller checks an object's or list's
 * shape, fetches a member, converts it with Value and then tests its range, building the path with
 * Join and At on the way down.
 */
#include "content/content_reader.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "content/field_limits.h"
#include "content/json_values.h"
#include "platform/services/text.h"

namespace content::loader {

namespace {

using nlohmann::json;
namespace jv = json_values;

// Used for messages only; the comparisons are made in double. The narrowing can round large whole
// numbers, so 16777217 would be shown from 16777216.
std::string Number(double value) {
  return engine::text::FormatFloat(static_cast<float>(value));
}

}  // namespace

// The root has an empty path, so its "maps" stays "maps" without a leading dot, while "maps[2]"
// and "id" give "maps[2].id".
std::string Join(std::string_view parent, std::string_view key) {
  if (parent.empty()) return std::string(key);
  std::string path(parent);
  path += '.';
  path += key;
  return path;
}

std::string At(std::string_view parent, std::size_t index) {
  return std::string(parent) + "[" + std::to_string(index) + "]";
}

// Returns false in either case, so a check can end with `return Fail(...)`. Later failures are
// dropped, since they may merely follow from the first.
bool Reader::Fail(std::string path, std::string reason) {
  if (failed_) return false;
  failed_ = true;
  path_ = std::move(path);
  reason_ = std::move(reason);
  return false;
}

bool Reader::Object(const json& value, const std::string& path,
                    std::initializer_list<const char*> keys) {
  if (!ok()) return false;
  if (!value.is_object()) return Fail(path, "expected an object, found " + jv::DescribeKind(value));
  // Catches a misspelt optional field, which would otherwise pass as absent. Required fields that
  // are missing are not noticed here but when Member asks for them.
  for (const auto& [key, member] : value.items()) {
    bool known = false;
    for (const char* allowed : keys) known = known || key == allowed;
    if (!known) return Fail(Join(path, key), "unknown field \"" + key + "\"");
  }
  return true;
}

bool Reader::Array(const json& value, const std::string& path, std::size_t minimum,
                   const char* what, std::size_t maximum) {
  if (!ok()) return false;
  if (!value.is_array()) return Fail(path, "expected a list, found " + jv::DescribeKind(value));
  if (value.size() < minimum) {
    return Fail(path, "needs at least " + std::to_string(minimum) + " " + what + ", has " +
                          std::to_string(value.size()));
  }
  if (value.size() > maximum) {
    return Fail(path, "holds " + std::to_string(value.size()) + " entries; at most " +
                          std::to_string(maximum) + " are allowed");
  }
  return true;
}

// The pointer leads into the caller's JSON and is valid only as long as that is. Null can mean an
// absent optional field or a failure; ok() tells them apart.
const json* Reader::Member(const json& object, const std::string& path, const char* key,
                           bool optional) {
  if (!ok()) return nullptr;
  if (!object.is_object()) {
    Fail(path, "expected an object, found " + jv::DescribeKind(object));
    return nullptr;
  }
  auto it = object.find(key);
  if (it == object.end()) {
    if (!optional) Fail(Join(path, key), "missing");
    return nullptr;
  }
  return &*it;
}

// One body for each Value overload: the converter supplies the reason and the reader adds the
// path. A further type needs a line below and a converter that takes the value, the output and the
// reason.
#define CONTENT_READ_VALUE(Type, Convert)                                     \
  bool Reader::Value(const json& value, const std::string& path, Type& out) { \
    if (!ok()) return false;                                                  \
    std::string reason;                                                       \
    if (!Convert(value, out, reason)) return Fail(path, reason);              \
    return true;                                                              \
  }

CONTENT_READ_VALUE(bool, jv::ToBool)
CONTENT_READ_VALUE(int, jv::ToInt)
CONTENT_READ_VALUE(float, jv::ToFloat)
CONTENT_READ_VALUE(std::string, jv::ToString)
CONTENT_READ_VALUE(engine::Vector3, jv::ToVector3)
CONTENT_READ_VALUE(engine::Color, jv::ToColor)

#undef CONTENT_READ_VALUE

bool Reader::AtLeast(const std::string& path, double value, double minimum) {
  if (!ok()) return false;
  if (value < minimum)
    return Fail(path, "must be at least " + Number(minimum) + ", is " + Number(value));
  return true;
}

// Both ends are allowed. Taking doubles lets int and float fields share the check without losing
// digits.
bool Reader::Within(const std::string& path, double value, double minimum, double maximum) {
  if (!ok()) return false;
  if (value < minimum || value > maximum) {
    return Fail(
        path, "must lie in " + Number(minimum) + ".." + Number(maximum) + ", is " + Number(value));
  }
  return true;
}

// A field with no entry in the limits passes. A maximum of the largest int or more counts as no
// upper bound, so the message then speaks only of the minimum.
bool Reader::InLimits(const std::string& path, std::string_view field, double value) {
  const std::optional<FieldLimit> limit = FieldLimitOf(field);
  if (!limit) return ok();
  if (limit->maximum >= std::numeric_limits<int>::max()) return AtLeast(path, value, limit->minimum);
  return Within(path, value, limit->minimum, limit->maximum);
}

// Text made only of blanks, tabs or line ends counts as empty.
bool Reader::NotEmpty(const std::string& path, const std::string& text) {
  if (!ok()) return false;
  if (text.find_first_not_of(" \t\r\n") == std::string::npos)
    return Fail(path, "must not be empty");
  return true;
}

// Sets `index` to the name's place in the list, counting from 0, and leaves it untouched on
// failure. Callers cast it to an enum, so reordering a list changes what the file's names mean.
bool Reader::Name(const json& value, const std::string& path, const char* label,
                  std::initializer_list<const char*> names, int& index) {
  if (!ok()) return false;
  if (!value.is_string()) {
    return Fail(path,
                std::string("expected ") + label + " as a name, found " + jv::DescribeKind(value));
  }
  // get_ref throws on a value of another type, so the string test above must come first.
  const auto& text = value.get_ref<const std::string&>();
  int i = 0;
  std::string choices;
  for (const char* name : names) {
    if (text == name) {
      index = i;
      return true;
    }
    // The choices are gathered while searching, so the list is complete by the time no name has
    // matched.
    choices += (i == 0 ? "" : ", ") + std::string(name);
    ++i;
  }
  return Fail(
      path, std::string("unknown ") + label + " " + jv::Quote(value) + " (one of " + choices + ")");
}

}  // namespace content::loader
