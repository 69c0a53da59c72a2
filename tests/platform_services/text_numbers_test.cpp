/*
 * Fixes how floats are written and how ints and floats are read back from text. Fixed tables cover
 * the edge cases, random bit patterns check that writing and reading agree, and one test swaps the
 * global locale to show that neither direction depends on it. The Try functions report bad text as
 * nullopt, and the plain ones turn that into zero.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>

#include "platform/services/random.h"
#include "platform/services/text.h"

namespace engine::text {
namespace {

TEST(FormatFloat, WritesTheShortestSevenDigitFormWithoutExponent) {
  struct Case {
    float value;
    const char* text;
  };
  // Seven significant digits are kept and zeros fill the remaining places: 16777216 becomes
  // 16777220. Trailing zeros are dropped, so 1.9999999 rounds to "2". Negative zero loses its
  // sign.
  const Case cases[] = {
      {0.0f, "0"},
      {-0.0f, "0"},
      {0.2f, "0.2"},
      {3.0f, "3"},
      {1.75f, "1.75"},
      {350.5f, "350.5"},
      {-1.5f, "-1.5"},
      {60.0f, "60"},
      {0.1f + 0.2f, "0.3"},
      {1.0f / 3.0f, "0.3333333"},
      {2.0f / 3.0f, "0.6666667"},
      {1e-5f, "0.00001"},
      {1.5e-7f, "0.00000015"},
      {1234567.0f, "1234567"},
      {12345678.0f, "12345680"},
      {123456789.0f, "123456800"},
      {1e20f, "100000000000000000000"},
      {9999999.0f, "9999999"},
      {1.9999999f, "2"},
      {16777216.0f, "16777220"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text) << c.text;
}

TEST(FormatFloat, ReadsBackAsTheValueRoundedToSevenDigits) {
  // Over random bit patterns, tiny and huge included: the text reads back, and writing the
  // read value gives the same text again.
  Rng rng(17);
  for (int i = 0; i < 50000; ++i) {
    const float value = std::bit_cast<float>(rng.NextUInt32());
    // Infinities and NaN are written as words that TryParseFloat refuses, so they can't make the
    // round trip.
    if (!std::isfinite(value)) continue;
    const std::string text = FormatFloat(value);
    SCOPED_TRACE(text);
    ASSERT_EQ(text.find_first_of("eE,"), std::string::npos);
    const std::optional<float> back = TryParseFloat(text);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(FormatFloat(*back), text);
    // Rounding to seven digits costs at most 5e-7 of the value and reading it into a float about
    // 6e-8 more, which stays under 6e-7. Below the smallest normal float there are fewer bits, and
    // that bound no longer holds.
    if (std::fabs(value) >= std::numeric_limits<float>::min()) {
      ASSERT_LE(std::fabs(*back - value), std::fabs(value) * 6e-7f);
    }
  }
}

// A locale that writes a decimal comma, as much of the world does.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The byte value 3, not the character '3': it means groups of three digits.
  std::string do_grouping() const override { return "\3"; }
};

TEST(FormatFloat, IgnoresTheGlobalLocale) {
  // The global locale belongs to the whole process, so the old one is kept for the end of the
  // test. The new locale object owns the facet and deletes it.
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  std::ostringstream probe;
  // A stream takes the global locale when it is built, so this one must come after the switch. It
  // proves that the comma is in force; without it the checks below could pass for nothing.
  probe << 1.5;
  EXPECT_EQ(probe.str(), "1,5") << "the test locale should write a decimal comma";
  EXPECT_EQ(FormatFloat(1234.5f), "1234.5");
  EXPECT_EQ(ParseFloat("1234.5"), 1234.5f);
  // The checks above are EXPECTs, which don't return on failure, so this line is still reached.
  std::locale::global(previous);
}

TEST(ParseInt, ReadsDecimalIntegersAndGivesZeroForAnythingElse) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  // Space around the number is ignored, but a sign must touch its digits and nothing may follow
  // them. One step past either int limit is refused, not clamped. The lowest int is written as a
  // subtraction because 2147483648 is no int literal to negate.
  const Case cases[] = {
      {"42", 42},
      {" 42 ", 42},
      {"\t12\r\n", 12},
      {"+7", 7},
      {"-7", -7},
      {"0", 0},
      {"-0", 0},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {"--5", std::nullopt},
      {"- 5", std::nullopt},
      {"12a", std::nullopt},
      {"a12", std::nullopt},
      {"1 2", std::nullopt},
      {"1.5", std::nullopt},
      {"1,000", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
      {"T", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(TryParseInt(c.text), c.value);
    // ParseInt gives 0 both for "0" and for bad text; only TryParseInt tells them apart.
    EXPECT_EQ(ParseInt(c.text), c.value.value_or(0));
  }
}

TEST(ParseFloat, ReadsDecimalFloatsAndGivesZeroForAnythingElse) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  // Commas are taken between digits before the point, and refused at the start, at the end,
  // doubled or after the point. A point needs a digit on at least one side, and an exponent needs
  // digits. 1e39 is beyond the largest float, about 3.4e38, and is refused instead of becoming
  // infinity.
  const Case cases[] = {
      {"350.5", 350.5f},
      {" 1.5 ", 1.5f},
      {"-2", -2.0f},
      {"+2.5", 2.5f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"1e3", 1000.0f},
      {"1E-05", 1e-5f},
      {"2.5e+2", 250.0f},
      {"1,234.5", 1234.5f},
      {"1,000,000", 1e6f},
      {"0", 0.0f},
      {"", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {",5", std::nullopt},
      {"1,", std::nullopt},
      {"1,,2", std::nullopt},
      {"1.2,3", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"e5", std::nullopt},
      {"1.5f", std::nullopt},
      {"++1", std::nullopt},
      {"nan", std::nullopt},
      {"NaN", std::nullopt},
      {"inf", std::nullopt},
      {"Infinity", std::nullopt},
      {"1e39", std::nullopt},
      {"0x1p3", std::nullopt},
      {"abc", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(TryParseFloat(c.text), c.value);
    EXPECT_EQ(ParseFloat(c.text), c.value.value_or(0.0f));
  }
}

}  // namespace
}  // namespace engine::text
