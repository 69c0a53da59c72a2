#pragma once
// The text forms of the automation driver's protocol: how a command line splits into words,
// how strings are escaped so every answer stays on one line, and how values are written and
// read (the same forms for fields, operation arguments and saved records).
//
//   bool        true / false
//   int         decimal
//   float       the shortest form of engine::text::FormatFloat ("0.2", "350.5", "3")
//   double      the shortest fixed form that reads back exactly
//   string      as it is, with \\ \n \r \t escaped and the other control bytes (NUL...) as
//               \xNN; a leading " is written \" (a value that
//               starts with " is read as a quoted string: "two  spaces", "")
//   vectors     (x, y) / (x, y, z); quaternions (x, y, z, w); colours (r, g, b, a), also read
//               as (r, g, b) and #RRGGBB / #RRGGBBAA
//   lists       [a, b, c]; a string element that is empty, has blanks at its ends or holds
//               any of , ( ) [ ] " \ is written quoted
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace app::drive {

// ---- words of a command line ----

struct Word {
  std::string text;     // unquoted and unescaped
  std::size_t end = 0;  // offset just past the word in the line
};
// Splits at blanks; a word that starts with " runs to the closing " and may hold \" and \\.
// False (with the reason) for an unterminated quote.
bool SplitWords(std::string_view line, std::vector<Word>* words, std::string* error);
// The raw text after the blanks that follow offset `from` (the rest of a line, for values).
std::string_view RestOfLine(std::string_view line, std::size_t from);

// ---- strings ----

// One line: backslash, newline, carriage return and tab as \\ \n \r \t, every other control
// byte (NUL, ESC, DEL...) as \xNN.
std::string EscapeLine(std::string_view text);
// The protocol's top-level string form: EscapeLine, and a leading " as \".
std::string FormatString(std::string_view text);
// Reads FormatString's form, or a "quoted" string (which must end the text).
std::optional<std::string> ParseString(std::string_view text, std::string* error);

// ---- plain values ----

std::string FormatBool(bool value);
std::optional<bool> ParseBool(std::string_view text);
std::string FormatInt(int value);
std::optional<int> ParseInt(std::string_view text);
std::string FormatFloat(float value);
std::optional<float> ParseFloat(std::string_view text);
std::string FormatDouble(double value);
std::optional<double> ParseDouble(std::string_view text);
std::string FormatVector(engine::Vector2 value);
std::string FormatVector(engine::Vector3 value);
std::string FormatQuaternion(engine::Quaternion value);
std::string FormatColor(engine::Color value);
std::optional<engine::Vector2> ParseVector2(std::string_view text);
std::optional<engine::Vector3> ParseVector3(std::string_view text);
std::optional<engine::Quaternion> ParseQuaternion(std::string_view text);
std::optional<engine::Color> ParseColor(std::string_view text);

// ---- lists ----

// "[a, b]" from already formatted elements.
std::string FormatList(const std::vector<std::string>& elements);
// A string as a list element (quoted when it would not read back bare).
std::string FormatListString(std::string_view text);
// The elements of "[a, b]", blanks around each removed; commas inside quotes, parentheses or
// after a backslash do not split. nullopt (with the reason) when the text is not a list.
std::optional<std::vector<std::string>> SplitList(std::string_view text, std::string* error);

// Blanks (space, tab, CR, LF) removed at both ends.
std::string_view Trim(std::string_view text);

}  // namespace app::drive
