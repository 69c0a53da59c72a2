#pragma once
// Conversions between single JSON values and the engine's field types, shared by the content
// loader and by ApplyFields/FieldsToJson so a number, a vector or a colour is read and written
// the same way everywhere. Each reader leaves `out` untouched and says why in `reason` when the
// value does not fit; none of them throws.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace content::json_values {

bool ToBool(const nlohmann::json& value, bool& out, std::string& reason);
// Whole numbers within int; 2.5 is refused ("expected a whole number").
bool ToInt(const nlohmann::json& value, int& out, std::string& reason);
// Any number within float's range.
bool ToFloat(const nlohmann::json& value, float& out, std::string& reason);
bool ToDouble(const nlohmann::json& value, double& out, std::string& reason);
bool ToString(const nlohmann::json& value, std::string& out, std::string& reason);
// [x, y], [x, y, z] and [x, y, z, w] of numbers.
bool ToVector2(const nlohmann::json& value, engine::Vector2& out, std::string& reason);
bool ToVector3(const nlohmann::json& value, engine::Vector3& out, std::string& reason);
bool ToQuaternion(const nlohmann::json& value, engine::Quaternion& out, std::string& reason);
// "#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] with channels in 0..1.
bool ToColor(const nlohmann::json& value, engine::Color& out, std::string& reason);

// "#RRGGBB" or "#RRGGBBAA" (either case) as a colour; nullopt for anything else.
std::optional<engine::Color> ParseHexColor(std::string_view text);

// A float as the JSON number with the shortest decimal form that reads back as the same
// float, so 0.2f prints as 0.2 rather than 0.20000000298023224.
nlohmann::json FromFloat(float value);
nlohmann::json FromVector2(const engine::Vector2& value);
nlohmann::json FromVector3(const engine::Vector3& value);
nlohmann::json FromQuaternion(const engine::Quaternion& value);
nlohmann::json FromColor(const engine::Color& value);

// What a value is, for messages: "a string", "an array", "a whole number", ...
std::string DescribeKind(const nlohmann::json& value);
// The value as JSON text for a message: never throws (bad UTF-8 is replaced) and long values
// are cut short with "...".
std::string Quote(const nlohmann::json& value);

}  // namespace content::json_values
