/*
 * Carries component fields between JSON and live components, by handing visitors to the walk each
 * component makes over its own fields. Reading goes from ApplyFields to
 * ApplyVisitor::ApplyToRecord, which walks the fields twice: first to parse and check, then, if
 * nothing was wrong, to write, so a refused object leaves the component as it was. Lists of
 * records take the same route, one record at a time. FieldsToJson needs a single walk with
 * ToJsonVisitor. Both directions share one table of enum names, so a name that was printed can be
 * read back.
 */
#include "content/field_json.h"

#include <array>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "content/json_values.h"
#include "platform/core/game_object.h"

namespace content {

namespace {

using nlohmann::json;
namespace jv = json_values;

// The position is the enum's number: NONE is 0, COIN 1, PLAY 7. The code casts between the two
// without a further table, so the order must match Bonkling::UNLOCKTYPE, and a new type needs its
// name at the matching place.
constexpr std::array<const char*, 8> kUnlockTypeNames = {"NONE", "COIN", "ELIM", "WIN",
                                                         "DAY",  "RANK", "IAP",  "PLAY"};

// Int fields that are enums with names worth reading and printing.
struct NamedEnum {
  const char* component;
  const char* field;
  const char* label;  // for messages: "unknown unlock type \"GOLD\""
  // names[i] is the text for the value i, and `count` is how many there are; a number outside 0 to
  // count-1 has no name.
  const char* const* names;
  int count;
};

// An int field not listed here is read and printed as a plain number. To give another enum names,
// add a row whose component text equals what the type's TypeName() or elementType() returns.
const NamedEnum kNamedEnums[] = {
    {Bonkling::kTypeName, "unlockType", "unlock type", kUnlockTypeNames.data(),
     static_cast<int>(kUnlockTypeNames.size())},
};

// Null means an ordinary int. The texts are compared, not the pointers, since equal literals from
// different places need not share an address.
const NamedEnum* FindNamedEnum(const char* component, const char* field) {
  for (const NamedEnum& e : kNamedEnums)
    if (std::strcmp(e.component, component) == 0 && std::strcmp(e.field, field) == 0) return &e;
  return nullptr;
}

// Takes a name or its number: "COIN" and 1 both give 1. Names must match in case, so "coin" is
// refused. `out` is written only on success.
bool ReadNamedEnum(const NamedEnum& e, const json& value, int& out, std::string& reason) {
  if (value.is_string()) {
    const auto& name = value.get_ref<const std::string&>();
    for (int i = 0; i < e.count; ++i) {
      if (name == e.names[i]) {
        out = i;
        return true;
      }
    }
    reason = std::string("unknown ") + e.label + " " + jv::Quote(value);
    return false;
  }
  int number = 0;
  if (!jv::ToInt(value, number, reason)) {
    // Replaces the reason ToInt() gave, because a name would have been welcome here too.
    reason = std::string("expected ") + e.label + " as a name or a whole number, found " +
             jv::DescribeKind(value);
    return false;
  }
  // With eight unlock types, 7 is the last number accepted; 8 gives "unknown unlock type 8".
  if (number < 0 || number >= e.count) {
    reason = std::string("unknown ") + e.label + " " + std::to_string(number);
    return false;
  }
  out = number;
  return true;
}

// Converts the whole array or nothing: `out` is replaced only after the last entry has passed, and
// an empty array empties it. On a bad entry `index` becomes, say, "[2]"; when the value is no list
// it stays as it was, so callers that add it to the field name then show the bare name.
template <class T, class Convert>
bool ReadList(const json& value, std::vector<T>& out, Convert convert, std::string& index,
              std::string& reason) {
  if (!value.is_array()) {
    reason = "expected a list, found " + jv::DescribeKind(value);
    return false;
  }
  // Sized beforehand so that each conversion has an element to write into.
  std::vector<T> list(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!convert(value[i], list[i], reason)) {
      index = "[" + std::to_string(i) + "]";
      return false;
    }
  }
  out = std::move(list);
  return true;
}

// Reads the named fields; in its first pass it only checks them, in the second it writes.
class ApplyVisitor final : public engine::FieldVisitor {
 public:
  ApplyVisitor(const char* component, const json& fields, bool write)
      : component_(component), fields_(fields), write_(write) {}

  bool failed() const { return failed_; }
  const FieldError& error() const { return error_; }
  const std::set<std::string>& seen() const { return seen_; }

  void Field(const char* name, bool& v) override { Scalar(name, v, jv::ToBool); }
  // Does not go through Scalar() like the other single values, since an int may be one of the
  // named enums and then needs the table.
  void Field(const char* name, int& v) override {
    const json* value = Find(name);
    if (!value) return;
    int parsed = 0;
    std::string reason;
    const NamedEnum* named = FindNamedEnum(component_, name);
    const bool ok =
        named ? ReadNamedEnum(*named, *value, parsed, reason) : jv::ToInt(*value, parsed, reason);
    if (!ok) return Fail(name, reason);
    if (write_) v = parsed;
  }
  void Field(const char* name, float& v) override { Scalar(name, v, jv::ToFloat); }
  void Field(const char* name, double& v) override { Scalar(name, v, jv::ToDouble); }
  void Field(const char* name, std::string& v) override { Scalar(name, v, jv::ToString); }
  void Field(const char* name, engine::Vector2& v) override { Scalar(name, v, jv::ToVector2); }
  void Field(const char* name, engine::Vector3& v) override { Scalar(name, v, jv::ToVector3); }
  void Field(const char* name, engine::Quaternion& v) override {
    Scalar(name, v, jv::ToQuaternion);
  }
  void Field(const char* name, engine::Color& v) override { Scalar(name, v, jv::ToColor); }
  void Field(const char* name, std::vector<int>& v) override { List(name, v, jv::ToInt); }
  void Field(const char* name, std::vector<float>& v) override { List(name, v, jv::ToFloat); }
  void Field(const char* name, std::vector<std::string>& v) override {
    List(name, v, jv::ToString);
  }
  void Field(const char* name, std::vector<engine::Color>& v) override {
    List(name, v, jv::ToColor);
  }
  void Field(const char* name, std::vector<engine::Vector3>& v) override {
    List(name, v, jv::ToVector3);
  }
  // The mere presence of the key is refused, even with null. Going through Find() still marks the
  // name as known, so the message is this one and not "unknown field".
  void FieldRef(const char* name, engine::RefBase&, const engine::RefTypeInfo&) override {
    if (Find(name)) Fail(name, "is a reference; references are not set from content");
  }
  void FieldRefList(const char* name, engine::RefListAccess&) override {
    if (Find(name)) Fail(name, "is a list of references; references are not set from content");
  }
  // Tries out each record before touching the list, so one bad record leaves the list at its old
  // length and content.
  void FieldRecordList(const char* name, engine::RecordListAccess& list) override {
    const json* value = Find(name);
    if (!value) return;
    if (!value->is_array())
      return Fail(name, std::string("expected a list of ") + list.elementType() +
                            " records, found " + jv::DescribeKind(*value));
    for (std::size_t i = 0; i < value->size(); ++i) {
      FieldError problem;
      // The live list may be shorter than the JSON one at this point, so the record is checked
      // against a new element instead of the one at index i.
      const bool fits = ApplyToRecord(
          list.elementType(), (*value)[i],
          [&](engine::FieldVisitor& v, bool write) {
            if (!write) list.VisitNewElement(v);
          },
          /*write=*/false, &problem);
      if (!fits) {
        // Builds the path from outside in: a bad "cost" in the third record of "items" gives
        // "items[2].cost". If the record itself is no object, the inner field is empty and the
        // path is just "items[2]".
        const std::string at = std::string(name) + "[" + std::to_string(i) + "]";
        return Fail(problem.field.empty() ? at : at + "." + problem.field, problem.reason);
      }
    }
    if (!write_) return;
    // Only now, with the records known to fit, does the list take its new length. The loop below
    // writes the fields each record names and leaves the others of that element alone. No error is
    // asked for, as the same records have just passed.
    list.resize(value->size());
    for (std::size_t i = 0; i < value->size(); ++i)
      ApplyToRecord(
          list.elementType(), (*value)[i],
          [&](engine::FieldVisitor& v, bool) { list.VisitElement(i, v); }, /*write=*/true,
          nullptr);
  }
  // A single asset is treated as a list of one name, so checking and setting share their code for
  // both shapes.
  void FieldAsset(const char* name, engine::AssetAccess& asset) override {
    const json* value = Find(name);
    if (!value) return;
    const char* kind = engine::AssetKindName(asset.kind());
    std::vector<std::string> names;
    auto readName = [&](const json& v, std::string& out, std::string& reason) {
      // Null stands for no asset and is passed on as an empty name; ToJsonVisitor prints an empty
      // name as null in turn.
      if (v.is_null()) {
        out.clear();
        return true;
      }
      if (!v.is_string()) {
        reason = std::string("expected the name of a ") + kind + " or null, found " +
                 jv::DescribeKind(v);
        return false;
      }
      out = v.get<std::string>();
      // The name is looked up during the checking pass already, so one that does not exist stops
      // the whole object before anything is written.
      if (out.empty() || engine::NamedAssets::Has(asset.kind(), out)) return true;
      reason = std::string("no ") + kind + " named " + jv::Quote(v);
      return false;
    };
    std::string index, reason;
    if (asset.isList()) {
      if (!ReadList(*value, names, readName, index, reason)) return Fail(name + index, reason);
    } else {
      names.emplace_back();
      if (!readName(*value, names[0], reason)) return Fail(name, reason);
    }
    if (!write_) return;
    // A single asset has a fixed place, index 0, and is not resized.
    if (asset.isList()) asset.resize(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) asset.SetAt(i, names[i]);
  }

  // Checks (and with `write` sets) the fields a JSON object names on one record or
  // component, which `visit` shows to a visitor. Unknown names are refused after the fields.
  template <class Visit>
  static bool ApplyToRecord(const char* typeName, const json& fields, Visit visit, bool write,
                            FieldError* error) {
    FieldError problem;
    if (!fields.is_object()) {
      problem = {"", "expected an object of fields, found " + jv::DescribeKind(fields)};
    } else {
      // The checking pass runs even when the caller wants to write; a second visitor writes only
      // after it.
      ApplyVisitor check(typeName, fields, /*write=*/false);
      visit(check, false);
      if (check.failed()) {
        problem = check.error();
      } else {
        // Works only after the fields were visited, because seen() is filled by that visit. A
        // misspelt key is one that no field asked for; the first such key is reported.
        for (const auto& [field, value] : fields.items()) {
          if (!check.seen().contains(field)) {
            problem = {field, std::string("unknown field of ") + typeName};
            break;
          }
        }
      }
      // An empty reason is what marks success here, so a failure must always come with some text.
      if (problem.reason.empty()) {
        if (write) {
          ApplyVisitor apply(typeName, fields, /*write=*/true);
          visit(apply, true);
        }
        return true;
      }
    }
    // Filled only on failure, and the caller may pass null when the reason does not matter.
    if (error) *error = std::move(problem);
    return false;
  }

 private:
  // Notes the name before anything else, so seen_ holds the fields visited, whether the JSON names
  // them or not. Returns null for an absent field and also after a failure, which makes the
  // remaining fields pass by without work.
  const json* Find(const char* name) {
    seen_.insert(name);
    if (failed_) return nullptr;
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &*it;
  }

  void Fail(std::string field, std::string reason) {
    if (failed_) return;
    failed_ = true;
    error_ = {std::move(field), std::move(reason)};
  }

  template <class T>
  void Scalar(const char* name, T& v, bool (*convert)(const json&, T&, std::string&)) {
    const json* value = Find(name);
    if (!value) return;
    // The conversion works on a copy, so the live field stays whole if the value turns out bad,
    // and during the checking pass too.
    T parsed = v;
    std::string reason;
    if (!convert(*value, parsed, reason)) return Fail(name, reason);
    if (write_) v = std::move(parsed);
  }

  template <class T>
  void List(const char* name, std::vector<T>& v, bool (*convert)(const json&, T&, std::string&)) {
    const json* value = Find(name);
    if (!value) return;
    std::vector<T> parsed;
    std::string index, reason;
    if (!ReadList(*value, parsed, convert, index, reason)) return Fail(name + index, reason);
    // The new list replaces the old one; entries are not merged.
    if (write_) v = std::move(parsed);
  }

  const char* component_;
  // Held by reference, so the JSON must outlive the visitor. That holds because visitors are made
  // only inside ApplyToRecord, for the length of one pass.
  const json& fields_;
  bool write_;
  bool failed_ = false;
  FieldError error_;
  std::set<std::string> seen_;
};

// Text for a person to read, not a way back to the object: an object gives its name, a component
// "name:type", an empty reference null, and anything else "?".
json DescribeReference(const engine::RefBase& ref) {
  engine::Object* target = ref.object();
  if (!target) return nullptr;
  if (auto* object = dynamic_cast<engine::GameObject*>(target)) return object->name;
  if (auto* component = dynamic_cast<engine::Component*>(target))
    return component->gameObject().name + ":" + component->TypeName();
  return "?";
}

class ToJsonVisitor final : public engine::FieldVisitor {
 public:
  ToJsonVisitor(const char* component, bool withReferences)
      : component_(component), withReferences_(withReferences) {}
  // Begins as an empty object, so a component without fields comes out as {} and not as null. The
  // caller moves it out after the visit.
  json result = json::object();

  void Field(const char* name, bool& v) override { result[name] = v; }
  // A value with no name in the table is printed as its number, so nothing is lost when an int
  // lies outside the enum.
  void Field(const char* name, int& v) override {
    const NamedEnum* named = FindNamedEnum(component_, name);
    if (named && v >= 0 && v < named->count)
      result[name] = named->names[v];
    else
      result[name] = v;
  }
  // Assigned directly, a float would be widened to a double, and 0.1f would print as
  // 0.10000000149011612.
  void Field(const char* name, float& v) override { result[name] = jv::FromFloat(v); }
  void Field(const char* name, double& v) override { result[name] = v; }
  void Field(const char* name, std::string& v) override { result[name] = v; }
  void Field(const char* name, engine::Vector2& v) override { result[name] = jv::FromVector2(v); }
  void Field(const char* name, engine::Vector3& v) override { result[name] = jv::FromVector3(v); }
  void Field(const char* name, engine::Quaternion& v) override {
    result[name] = jv::FromQuaternion(v);
  }
  void Field(const char* name, engine::Color& v) override { result[name] = jv::FromColor(v); }
  void Field(const char* name, std::vector<int>& v) override { result[name] = v; }
  void Field(const char* name, std::vector<float>& v) override {
    json list = json::array();
    for (float f : v) list.push_back(jv::FromFloat(f));
    result[name] = std::move(list);
  }
  void Field(const char* name, std::vector<std::string>& v) override { result[name] = v; }
  void Field(const char* name, std::vector<engine::Color>& v) override {
    json list = json::array();
    for (const engine::Color& c : v) list.push_back(jv::FromColor(c));
    result[name] = std::move(list);
  }
  void Field(const char* name, std::vector<engine::Vector3>& v) override {
    json list = json::array();
    for (const engine::Vector3& p : v) list.push_back(jv::FromVector3(p));
    result[name] = std::move(list);
  }
  // Without references the key is left out entirely rather than set to null, since ApplyFields
  // refuses a reference field by its mere presence.
  void FieldRef(const char* name, engine::RefBase& ref, const engine::RefTypeInfo&) override {
    if (withReferences_) result[name] = DescribeReference(ref);
  }
  void FieldRefList(const char* name, engine::RefListAccess& list) override {
    if (!withReferences_) return;
    json entries = json::array();
    for (std::size_t i = 0; i < list.size(); ++i) entries.push_back(DescribeReference(list.at(i)));
    result[name] = std::move(entries);
  }
  // Each element gets its own visitor, made with the element's type name, so the enum names are
  // looked up for the record and not for the component around it.
  void FieldRecordList(const char* name, engine::RecordListAccess& list) override {
    json records = json::array();
    for (std::size_t i = 0; i < list.size(); ++i) {
      ToJsonVisitor element(list.elementType(), withReferences_);
      list.VisitElement(i, element);
      records.push_back(std::move(element.result));
    }
    result[name] = std::move(records);
  }
  void FieldAsset(const char* name, engine::AssetAccess& asset) override {
    // The return type is written out because the two returns differ, null and a string, and both
    // must become JSON.
    auto named = [&](std::size_t i) -> json {
      std::string n = asset.nameAt(i);
      if (n.empty()) return nullptr;
      return n;
    };
    if (!asset.isList()) {
      result[name] = named(0);
      return;
    }
    json names = json::array();
    for (std::size_t i = 0; i < asset.size(); ++i) names.push_back(named(i));
    result[name] = std::move(names);
  }

 private:
  const char* component_;
  bool withReferences_;
};

}  // namespace

// Changes the component only if the whole object is accepted. Its VisitFields runs twice on
// success and must show the same fields each time, because the second pass relies on what the
// first one checked.
bool ApplyFields(engine::Component& component, const json& fields, FieldError* error) {
  return ApplyVisitor::ApplyToRecord(
      component.TypeName(), fields,
      [&](engine::FieldVisitor& v, bool) { component.VisitFields(v); }, /*write=*/true, error);
}

// The same, with the problem as one line of text, "field: reason", or the reason alone when the
// value as a whole was wrong. A bare nullptr as the last argument fits both overloads and will not
// compile; give it a type.
bool ApplyFields(engine::Component& component, const json& fields, std::string* error) {
  FieldError problem;
  if (ApplyFields(component, fields, &problem)) return true;
  if (error)
    *error = problem.field.empty() ? problem.reason : problem.field + ": " + problem.reason;
  return false;
}

json FieldsToJson(engine::Component& component, bool withReferences) {
  ToJsonVisitor visitor(component.TypeName(), withReferences);
  component.VisitFields(visitor);
  // A member of a local is not moved on return by itself; without the move the whole JSON tree
  // would be copied.
  return std::move(visitor.result);
}

// Gives an empty text, not null, for a number outside the table, so the result can be used as a
// string without a test.
const char* UnlockTypeName(Bonkling::UNLOCKTYPE type) {
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(kUnlockTypeNames.size())) return "";
  return kUnlockTypeNames[static_cast<std::size_t>(index)];
}

// The inverse of UnlockTypeName, exact in case. "NONE" gives the type with number 0, which is not
// the same as the empty result for an unknown name.
std::optional<Bonkling::UNLOCKTYPE> UnlockTypeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kUnlockTypeNames.size(); ++i)
    if (name == kUnlockTypeNames[i]) return static_cast<Bonkling::UNLOCKTYPE>(i);
  return std::nullopt;
}

}  // namespace content
