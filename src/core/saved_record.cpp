/*
 * Splits the delimited texts of the preference store into pieces and numbers, and builds such
 * texts again. Load and Save move a whole text; Entries and Fields split it without its empty
 * pieces, while Positions keeps them, and Writer ends each piece with the separator those readers
 * split on.
 */
#include "core/saved_record.h"

#include "platform/services/log.h"
#include "platform/services/player_prefs.h"
#include "platform/services/text.h"

namespace saved_record {

std::optional<std::string> Load(std::string_view key) {
  std::string text = engine::PlayerPrefs::GetString(key);
  // An empty text counts as a missing key, so a record saved as "" also loads as nullopt.
  if (text.empty()) {
    engine::Log::Info("No saved data for key: " + std::string(key));
    return std::nullopt;
  }
  return text;
}

void Save(std::string_view key, std::string_view text) {
  engine::PlayerPrefs::SetString(key, text);
}

std::vector<std::string> Entries(std::string_view text, char separator) {
  return engine::text::Split(text, separator, /*dropEmpty=*/true);
}

std::vector<std::string> Fields(std::string_view text, char separator, std::size_t count) {
  std::vector<std::string> fields = Entries(text, separator);
  // Empty pieces are already gone, so later fields move forward: "a||c|" with count 3 gives "a",
  // "c", "".
  fields.resize(count);
  return fields;
}

int Int(std::string_view piece) {
  return engine::text::ParseInt(piece);
}

float Float(std::string_view piece) {
  return engine::text::ParseFloat(piece);
}

Positions::Positions(std::string_view text, char separator, std::size_t count) : pieces_(count) {
  const std::vector<std::string> pieces = engine::text::Split(text, separator, false);
  for (std::size_t i = 0; i < count && i < pieces.size(); ++i) pieces_[i] = pieces[i];
}

const std::optional<std::string>& Positions::Text(std::size_t position) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::optional<std::string> kAbsent;
  return position < pieces_.size() ? pieces_[position] : kAbsent;
}

int Positions::Int(std::size_t position) const {
  const std::optional<std::string>& piece = Text(position);
  return piece ? saved_record::Int(*piece) : 0;
}

float Positions::Float(std::size_t position) const {
  const std::optional<std::string>& piece = Text(position);
  return piece ? saved_record::Float(*piece) : 0.f;
}

Writer& Writer::Add(std::string_view text) {
  for (char c : text)
    if (c != separator_) text_ += c;
  // Added even after an empty text, so later pieces keep their positions.
  text_ += separator_;
  return *this;
}

Writer& Writer::Add(int value) {
  return Add(std::to_string(value));
}

Writer& Writer::Add(float value) {
  return Add(engine::text::FormatFloat(value));
}

}  // namespace saved_record
