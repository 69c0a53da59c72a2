#pragma once
// The short delimited texts every manager keeps under its keys in the preference store, in
// one form for all of them: each entry or field is followed by its separator, the last one
// included ("BAL_0,3,1,|TAB_1,0,0,|"). Reading splits on the separator and drops the empty
// pieces, or, for a record read by position, keeps every piece in its place. A number that
// does not parse reads 0. A missing key writes a log line naming it, and the caller keeps its
// defaults.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace saved_record {

// The text under `key`; nullopt, with the log line "No saved data for key: KEY", when the key
// is missing or holds nothing.
std::optional<std::string> Load(std::string_view key);
void Save(std::string_view key, std::string_view text);

// The pieces between separators, empty ones dropped: "a||b|" -> a, b.
std::vector<std::string> Entries(std::string_view text, char separator);
// The entries padded with empty fields or cut to exactly `count`.
std::vector<std::string> Fields(std::string_view text, char separator, std::size_t count);

// A 32-bit decimal integer (blanks around and a leading sign allowed); 0 for anything else and
// for a value beyond 32 bits.
int Int(std::string_view piece);
// A float in the text form of the saved records; 0 for anything else.
float Float(std::string_view piece);

// A record read by position: exactly `count` pieces, empty pieces kept in their places; what
// lies beyond is cut (the empty piece after the last separator included) and missing
// positions are absent: ("a||c|", '|', 5) holds "a", "", "c", "", absent.
class Positions {
 public:
  Positions(std::string_view text, char separator, std::size_t count);

  std::size_t size() const { return pieces_.size(); }
  // The piece as text; absent for a missing position or one beyond `count`.
  const std::optional<std::string>& Text(std::size_t position) const;
  // The piece as a number; 0 when it is absent or does not parse.
  int Int(std::size_t position) const;
  float Float(std::size_t position) const;

 private:
  std::vector<std::optional<std::string>> pieces_;
};

// Builds one record or one entry of it, every piece followed by the separator.
class Writer {
 public:
  explicit Writer(char separator) : separator_(separator) {}

  // A separator inside a text would cut the record in the wrong place when it is read back,
  // so it is left out of the piece ("a|b" is kept as "ab").
  Writer& Add(std::string_view text);
  Writer& Add(const char* text) { return Add(std::string_view(text)); }
  Writer& Add(int value);
  Writer& Add(float value);

  const std::string& Text() const { return text_; }

 private:
  char separator_;
  std::string text_;
};

}  // namespace saved_record
