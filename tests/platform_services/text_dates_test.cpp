/*
 * Pins down the text forms of dates, separated lists and colours, mostly through tables of input
 * and expected result. The date tests work as a pair: a table fixes what ParseDateTime takes and
 * refuses, and a random round trip ties it to FormatDateTime. SCOPED_TRACE or a streamed message
 * names the failing entry, since the loops share their assertions.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/services/random.h"
#include "platform/services/text.h"

namespace engine::text {
namespace {

TEST(FormatDateTime, WritesYearMonthDayAnd24HourTime) {
  EXPECT_EQ(FormatDateTime(DateTime(2024, 3, 5, 20, 5, 9)), "2024-03-05 20:05:09");
  // Years are padded to four digits, which the parser also requires.
  EXPECT_EQ(FormatDateTime(DateTime(1, 1, 1)), "0001-01-01 00:00:00");
  EXPECT_EQ(FormatDateTime(DateTime(9999, 12, 31, 23, 59, 59)), "9999-12-31 23:59:59");
  EXPECT_EQ(FormatDate(DateTime(2024, 3, 5, 20, 5, 9)), "2024-03-05");
}

TEST(ParseDateTime, ReadsOurFormAndTheUsShortDateForm) {
  struct Case {
    const char* text;
    std::optional<DateTime> value;
  };
  // In the slash form the month comes first, so 3/5 is 5 March. 12 AM is hour 0 and 12 PM stays
  // 12, while hours 0 and 13 are refused beside AM or PM. Month, day and hour may have one digit,
  // but minutes need two. Dates must exist: 29 February passes in 2024 and fails in 2023. Leftover
  // text rejects the whole input.
  const Case cases[] = {
      {"2024-03-05 20:05:09", DateTime(2024, 3, 5, 20, 5, 9)},
      {"  2024-03-05 20:05:09 ", DateTime(2024, 3, 5, 20, 5, 9)},
      {"2024-3-5 8:05:09", DateTime(2024, 3, 5, 8, 5, 9)},
      {"2024-03-05 20:05", DateTime(2024, 3, 5, 20, 5, 0)},
      {"2024-03-05", DateTime(2024, 3, 5)},
      {"3/5/2024 8:05:09 PM", DateTime(2024, 3, 5, 20, 5, 9)},
      {"3/5/2024 8:05:09 AM", DateTime(2024, 3, 5, 8, 5, 9)},
      {"03/05/2024 08:05:09 pm", DateTime(2024, 3, 5, 20, 5, 9)},
      {"3/5/2024 8:05:09PM", DateTime(2024, 3, 5, 20, 5, 9)},
      {"12/31/2024 12:00:00 AM", DateTime(2024, 12, 31, 0, 0, 0)},
      {"12/31/2024 12:30:00 PM", DateTime(2024, 12, 31, 12, 30, 0)},
      {"2/29/2024 11:59:59 PM", DateTime(2024, 2, 29, 23, 59, 59)},
      {"3/5/2024", DateTime(2024, 3, 5)},
      {"3/5/2024 20:05:09", DateTime(2024, 3, 5, 20, 5, 9)},
      {"", std::nullopt},
      {"yesterday", std::nullopt},
      {"2023-02-29 00:00:00", std::nullopt},
      {"2024-13-01 00:00:00", std::nullopt},
      {"2024-04-31", std::nullopt},
      {"2024-03-05 24:00:00", std::nullopt},
      {"2024-03-05 23:60:00", std::nullopt},
      {"2024-03-05 23:59:60", std::nullopt},
      {"2024-03-05 20:5:09", std::nullopt},
      {"2024-03-0520:05:09", std::nullopt},
      {"2024-03-05 20", std::nullopt},
      {"2024-03-05 20:05:09 extra", std::nullopt},
      {"3/5/2024 13:00:00 PM", std::nullopt},
      {"3/5/2024 0:00:00 AM", std::nullopt},
      {"3/5/24 8:05:09 PM", std::nullopt},
      {"24-03-05 20:05:09", std::nullopt},
      {"0000-01-01 00:00:00", std::nullopt},
      {"2024/03/05 20:05:09", std::nullopt},
      {"2024-03-05T20:05:09", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    const std::optional<DateTime> parsed = ParseDateTime(c.text);
    // Must be an ASSERT: the comparison below dereferences c.value, which is only valid when both
    // sides agree.
    ASSERT_EQ(parsed.has_value(), c.value.has_value());
    if (parsed) {
      EXPECT_EQ(FormatDateTime(*parsed), FormatDateTime(*c.value));
    }
  }
}

TEST(ParseDateTime, ReadsBackEveryWrittenDateTime) {
  Rng rng(31);
  const std::int64_t first = DateTime(1, 1, 1).ToUnixSeconds();
  const std::int64_t last = DateTime(9999, 12, 31, 23, 59, 59).ToUnixSeconds();
  for (int i = 0; i < 20000; ++i) {
    // NextDouble stays below 1, so the offset never passes last and the year keeps to 1 to 9999,
    // the range that four digits can write.
    const DateTime value = DateTime::FromUnixSeconds(
        first + static_cast<std::int64_t>(rng.NextDouble() * static_cast<double>(last - first)));
    const std::string text = FormatDateTime(value);
    ASSERT_EQ(ParseDateTime(text), value) << text;
  }
}

TEST(Split, CutsAtEverySeparatorOrDropsEmptyPieces) {
  using Pieces = std::vector<std::string>;
  struct Case {
    const char* text;
    char separator;
    Pieces kept;
    Pieces dropped;
  };
  // Keeping empty pieces, n separators give n + 1 pieces: "a|b|" has two and gives three, the last
  // one empty. Empty text therefore gives one empty piece, or none when empty pieces are dropped.
  const Case cases[] = {
      {"a|b|", '|', {"a", "b", ""}, {"a", "b"}},
      {"Tiger|120||2|", '|', {"Tiger", "120", "", "2", ""}, {"Tiger", "120", "2"}},
      {"", '|', {""}, {}},
      {"|", '|', {"", ""}, {}},
      {"1,1", ',', {"1", "1"}, {"1", "1"}},
      {"no separator", '|', {"no separator"}, {"no separator"}},
      {",,x,,", ',', {"", "", "x", "", ""}, {"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(Split(c.text, c.separator, false), c.kept);
    EXPECT_EQ(Split(c.text, c.separator, true), c.dropped);
  }
}

TEST(ToUpperHex, WritesRoundedClampedChannels) {
  struct Case {
    float red, green, blue;
    const char* hex;
  };
  // Each channel is clamped to 0 to 1, scaled by 255 and rounded: 0.2 gives 51, or 33 in hex, and
  // 0.998 gives 254.49, so FE. Below the range gives 00, above it FF, and NaN counts as 00.
  const Case cases[] = {
      {1.0f, 0.0f, 0.0f, "FF0000"},
      {0.0f, 0.0f, 0.0f, "000000"},
      {1.0f, 1.0f, 1.0f, "FFFFFF"},
      {1.0f, 0.5f, 0.0f, "FF8000"},  // 127.5 rounds up
      {0.2f, 0.4f, 0.6f, "336699"},
      {0.1f, 0.001f, 0.998f, "1A00FE"},
      {-1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN(), "00FF00"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToUpperHex(c.red, c.green, c.blue), c.hex) << c.hex;
}

}  // namespace
}  // namespace engine::text
