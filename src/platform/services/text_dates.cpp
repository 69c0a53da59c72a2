/*
 * Writes dates in a fixed layout and reads them back with a small hand-written cursor parser.
 * ParseDateTime moves one Reader from left to right over the date, the blanks, an optional time
 * and an optional AM/PM mark, and the text must end there. The reading steps judge only shape and
 * digit counts; whether the fields make a real date and time is asked once, at the end.
 */
#include <cstdio>
#include <string>

#include "platform/services/text.h"
#include "platform/services/text_chars.h"

namespace engine::text {
namespace {

using chars::IsBlank;
using chars::IsDigit;

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A cursor over the text; every reader leaves it where it was when it fails.
class Reader {
 public:
  // Keeps only a view, so the characters must outlive the reader.
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ == text_.size(); }
  bool Peek(char c) const { return at_ < text_.size() && text_[at_] == c; }

  bool Take(char c) {
    if (!Peek(c)) return false;
    ++at_;
    return true;
  }

  // Between minDigits and maxDigits decimal digits; more digits than that is a failure.
  bool Number(std::size_t minDigits, std::size_t maxDigits, int& out) {
    std::size_t end = at_;
    int value = 0;
    // Stopping at maxDigits (at most 4 in the calls here) also keeps value far from int overflow.
    while (end < text_.size() && IsDigit(text_[end]) && end - at_ < maxDigits) {
      value = value * 10 + (text_[end] - '0');
      ++end;
    }
    const std::size_t count = end - at_;
    // A digit still waiting at end means the run is too long: with a limit of 4, "20245" fails
    // instead of being split into 2024 and 5.
    if (count < minDigits || (end < text_.size() && IsDigit(text_[end]))) return false;
    at_ = end;
    out = value;
    lastDigitCount_ = count;
    return true;
  }
  std::size_t LastDigitCount() const { return lastDigitCount_; }

  std::size_t SkipBlanks() {
    const std::size_t start = at_;
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
    return at_ - start;
  }

  // "AM" or "PM" in any case: 0 for AM, 12 for PM, -1 when neither is there.
  int Meridiem() {
    // at_ never passes the end, so the subtraction cannot wrap. What follows the two letters is
    // left to the caller, whose end-of-text check refuses "PMx".
    if (text_.size() - at_ < 2 || Lower(text_[at_ + 1]) != 'm') return -1;
    const char first = Lower(text_[at_]);
    if (first != 'a' && first != 'p') return -1;
    at_ += 2;
    return first == 'p' ? 12 : 0;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t lastDigitCount_ = 0;
};

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
};

// The first number's digit count and the character after it choose the form: "2024-" starts year
// first, "3/" starts month first, and "24-" fits neither. After a failure the reader may stand in
// the middle of the date, so the caller has to give up.
bool ReadDate(Reader& reader, Date& date) {
  int first = 0;
  if (!reader.Number(1, 4, first)) return false;
  if (reader.LastDigitCount() == 4 && reader.Take('-')) {  // YYYY-MM-DD
    date.year = first;
    return reader.Number(1, 2, date.month) && reader.Take('-') && reader.Number(1, 2, date.day);
  }
  if (reader.LastDigitCount() <= 2 && reader.Take('/')) {  // M/D/YYYY
    date.month = first;
    return reader.Number(1, 2, date.day) && reader.Take('/') && reader.Number(4, 4, date.year);
  }
  return false;
}

}  // namespace

std::string FormatDateTime(DateTime value) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", value.Year(), value.Month(),
                value.Day(), value.Hour(), value.Minute(), value.Second());
  return buffer;
}

std::string FormatDate(DateTime value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", value.Year(), value.Month(), value.Day());
  return buffer;
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
  Reader reader(text);
  reader.SkipBlanks();
  Date date;
  if (!ReadDate(reader, date)) return std::nullopt;
  int hour = 0;
  int minute = 0;
  int second = 0;
  // This also eats trailing blanks, so a date followed only by spaces counts as standing alone and
  // keeps midnight.
  const bool blankAfterDate = reader.SkipBlanks() > 0;
  if (!reader.AtEnd()) {
    if (!blankAfterDate || !reader.Number(1, 2, hour) || !reader.Take(':') ||
        !reader.Number(2, 2, minute)) {
      return std::nullopt;
    }
    // Without a second ':' the seconds stay 0; with one, exactly two digits must follow.
    if (reader.Take(':') && !reader.Number(2, 2, second)) return std::nullopt;
    reader.SkipBlanks();
    if (const int meridiem = reader.Meridiem(); meridiem >= 0) {
      // 12 AM is midnight, 12 PM is noon.
      if (hour < 1 || hour > 12) return std::nullopt;
      // The remainder turns 12 into 0 before the offset is added: 12 AM gives 0, 12 PM gives 12
      // and 8 PM gives 20.
      hour = hour % 12 + meridiem;
    }
    reader.SkipBlanks();
    if (!reader.AtEnd()) return std::nullopt;
  }
  // Has to come after the AM/PM step, because it judges the hour in 24-hour form.
  if (!DateTime::IsValid(date.year, date.month, date.day, hour, minute, second)) {
    return std::nullopt;
  }
  return DateTime(date.year, date.month, date.day, hour, minute, second);
}

}  // namespace engine::text
