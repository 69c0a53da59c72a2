#pragma once
// A component's fields as JSON, by the names its VisitFields gives them: the content file sets
// a cat template's unlock data and tuning this way, and the automation driver prints and writes
// fields with the same forms.
//
// Forms: bool, int and float as JSON booleans and numbers (ints must be whole), strings as
// strings, Vector2/Vector3 as [x, y(, z)], Quaternion as [x, y, z, w], Color as "#RRGGBB",
// "#RRGGBBAA" or [r, g, b(, a)], lists as arrays of those. Enums are ints; the cat's
// `unlockType` also reads and prints as its name ("COIN", "ELIM", ...). References to other
// objects are never set from JSON: the scene builder wires them.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "cat/bonkling.h"
#include "platform/core/component.h"

namespace content {

// Where a field did not fit and why: `field` is the field's name, with an index for a list
// entry ("bonklingAnimName[2]").
struct FieldError {
  std::string field;
  std::string reason;
};

// Sets every field named in `fields` (a JSON object) and nothing else. All or nothing: an
// unknown name, a reference, or a value of the wrong type leaves the component untouched and
// returns false with the first problem, in the order of the component's field list (unknown
// names after that, alphabetically).
bool ApplyFields(engine::Component& component, const nlohmann::json& fields, FieldError* error);
// The same with the problem as one line: "unlockType: unknown unlock type \"GOLD\"".
bool ApplyFields(engine::Component& component, const nlohmann::json& fields, std::string* error);

// Every plain field of the component as a JSON object in the forms above (colours as
// [r, g, b, a] so they read back exactly). Without `withReferences` the object holds only what
// ApplyFields accepts, so feeding it back changes nothing; with it, each reference also appears,
// as null when empty or as "ObjectName" / "ObjectName:ComponentType", and reference lists as
// arrays of those, for reading only. Strings go in as they are: dump the result with
// nlohmann::json::error_handler_t::replace if a field may hold text that is not UTF-8.
nlohmann::json FieldsToJson(engine::Component& component, bool withReferences = false);

// The names of the cat's unlock types as the content file writes them.
const char* UnlockTypeName(Bonkling::UNLOCKTYPE type);
std::optional<Bonkling::UNLOCKTYPE> UnlockTypeFromName(std::string_view name);

}  // namespace content
