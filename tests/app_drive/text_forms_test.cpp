// The protocol's text forms: words of a line, strings that stay on one line, values and lists
// that read back as they were written.
#include "app/drive/text_forms.h"

#include <gtest/gtest.h>

namespace app::drive {
namespace {

// Checks how protocol text is taken apart and put together: words of a line, escaped strings,
// numbers, vectors, colours and lists. Three suites are driven by tables, where a struct holds the
// input and the expected result and TEST_P runs once per row; the rest are plain tests. The common
// rule is the round trip: what a Format function writes, its Parse function must read back as the
// same value. Malformed text must be refused, by false from SplitWords and by an empty optional
// from the parsers.
struct WordsCase {
  const char* line;
  std::vector<std::string> words;
};

class DriveWordSplit : public ::testing::TestWithParam<WordsCase> {};

// A Word holds more than its text, so the texts are copied out before they are compared with the
// row.
TEST_P(DriveWordSplit, SplitsAtBlanksAndKeepsQuotedWordsWhole) {
  std::vector<Word> words;
  std::string error;
  ASSERT_TRUE(SplitWords(GetParam().line, &words, &error)) << error;
  std::vector<std::string> texts;
  for (const Word& w : words) texts.push_back(w.text);
  EXPECT_EQ(texts, GetParam().words);
}

// Tabs separate words like spaces do, and blanks at either end add no empty words. An explicit ""
// does count as a word: the call row gives six, the last one empty. An empty line is valid and has
// no words.
INSTANTIATE_TEST_SUITE_P(Lines, DriveWordSplit,
                         ::testing::Values(WordsCase{"click /A/B", {"click", "/A/B"}},
                                           WordsCase{"  frames\t3  ", {"frames", "3"}},
                                           WordsCase{R"(click "/Main Menu/Start")",
                                                     {"click", "/Main Menu/Start"}},
                                           WordsCase{R"(call /A T Op "say \"hi\"" "")",
                                                     {"call", "/A", "T", "Op", R"(say "hi")", ""}},
                                           WordsCase{"", {}}));

TEST(DriveWords, RefusesAnUnclosedQuote) {
  std::vector<Word> words;
  std::string error;
  EXPECT_FALSE(SplitWords(R"(click "/A)", &words, &error));
  // Looks for one word of the message, which leaves its wording free to change.
  EXPECT_NE(error.find("quote"), std::string::npos);
}

TEST(DriveWords, KeepsInnerBlanksAndDropsTheLineEnd) {
  const std::string line = "set /A T f  two  words \r";
  std::vector<Word> words;
  std::string error;
  ASSERT_TRUE(SplitWords(line, &words, &error));
  // words[3] is f, so the rest starts behind it: the blanks right after f go, the two between the
  // words and the one at the end stay, and the carriage return is dropped.
  EXPECT_EQ(RestOfLine(line, words[3].end), "two  words ");
  // Starting at the very end of the line is allowed and gives an empty rest.
  EXPECT_EQ(RestOfLine(line, line.size()), "");
}

struct StringCase {
  std::string value;
  std::string written;
};

class DriveStringForms : public ::testing::TestWithParam<StringCase> {};

TEST_P(DriveStringForms, WritesOneLineThatReadsBack) {
  const std::string written = FormatString(GetParam().value);
  EXPECT_EQ(written, GetParam().written);
  // The cast matters where char is signed: the UTF-8 bytes of the accented row would be negative
  // and fail the >= 0x20 test.
  for (char c : written)
    EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) << "a control byte in " << written;
  std::string error;
  EXPECT_EQ(ParseString(written, &error), GetParam().value) << error;
}

// A quote is escaped just at the start, where it would otherwise open a quoted string; the closing
// one stays bare. The NUL row needs its length, 8, and is written \x00byte, where b must not be
// read as a third hex digit. UTF-8 bytes pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Strings, DriveStringForms,
                         ::testing::Values(StringCase{"plain", "plain"},
                                           StringCase{"two\nlines", R"(two\nlines)"},
                                           StringCase{R"(back\slash)", R"(back\\slash)"},
                                           StringCase{"tab\tcr\r", R"(tab\tcr\r)"},
                                           StringCase{R"("quoted")", R"(\"quoted")"},
                                           StringCase{std::string("nul\0byte", 8), R"(nul\x00byte)"},
                                           StringCase{"\x1b[2Jesc\x7f\x01", R"(\x1b[2Jesc\x7f\x01)"},
                                           StringCase{"\xc3\xa9 \xe7\x8c\xab", "\xc3\xa9 \xe7\x8c\xab"},
                                           StringCase{"", ""}));

// Quotes protect blanks at the ends. Once a string opens with a quote it must close, and nothing
// may follow the closing quote.
TEST(DriveStrings, ReadsAQuotedStringWithBlanksAtItsEnds) {
  std::string error;
  EXPECT_EQ(ParseString(R"("  padded ")", &error), "  padded ");
  EXPECT_EQ(ParseString(R"("")", &error), "");
  EXPECT_FALSE(ParseString(R"("open)", &error).has_value());
  EXPECT_FALSE(ParseString(R"("a" b)", &error).has_value());
}

TEST(DriveValues, ReadOnlyWhatTheyWrite) {
  // The shortest text that reads back as the same float, not the longer decimal expansion of 0.2f.
  EXPECT_EQ(FormatFloat(0.2f), "0.2");
  EXPECT_EQ(ParseFloat("0.2"), 0.2f);
  EXPECT_EQ(ParseFloat("1e-5"), 1e-5f);
  // A comma separates list elements and never groups digits here.
  EXPECT_FALSE(ParseFloat("1,5").has_value());
  EXPECT_FALSE(ParseFloat("NaN").has_value());
  // A fraction is refused, not cut down to 1.
  EXPECT_FALSE(ParseInt("1.5").has_value());
  EXPECT_EQ(ParseBool("true"), true);
  EXPECT_FALSE(ParseBool("yes").has_value());
  // Compared with exact equality: 1.0 / 3.0 passes only if enough digits are written to restore
  // the same double.
  for (double d : {0.0, 2.5, 1.0 / 3.0, -1234.0625, 1e-9})
    EXPECT_EQ(ParseDouble(FormatDouble(d)), d) << FormatDouble(d);
  EXPECT_FALSE(ParseDouble("inf").has_value());
}

TEST(DriveValues, ReadWithOrWithoutParenthesesAndColoursAlsoInHex) {
  EXPECT_EQ(FormatVector(engine::Vector3(1.5f, -2.f, 0.f)), "(1.5, -2, 0)");
  EXPECT_EQ(ParseVector3("(1.5, -2, 0)"), engine::Vector3(1.5f, -2.f, 0.f));
  EXPECT_EQ(ParseVector2("3, 4"), engine::Vector2(3.f, 4.f));
  // The number of components must match the type; missing ones are not filled with zero.
  EXPECT_FALSE(ParseVector3("(1, 2)").has_value());
  EXPECT_FALSE(ParseVector3("(1, 2, 3").has_value());
  const engine::Quaternion q = *ParseQuaternion("(0, 0.7071068, 0, 0.7071068)");
  EXPECT_EQ(FormatQuaternion(q), "(0, 0.7071068, 0, 0.7071068)");
  // Hex 80 is 128, so green is 128/255, and alpha is 1 when left out. The outer parentheses keep
  // the commas in the braces from splitting the macro's arguments.
  EXPECT_EQ(ParseColor("#FF8000"), (engine::Color{1.f, 128.f / 255.f, 0.f, 1.f}));
  EXPECT_EQ(ParseColor("(1, 0, 0)"), (engine::Color{1.f, 0.f, 0.f, 1.f}));
  EXPECT_FALSE(ParseColor("#FF80").has_value());
  EXPECT_FALSE(ParseColor("#GG0000").has_value());
}

struct ListCase {
  std::string text;
  std::vector<std::string> elements;
};

class DriveListSplit : public ::testing::TestWithParam<ListCase> {};

// Elements come back still in written form, with quotes and escapes in place; ParseString undoes
// those in a later step.
TEST_P(DriveListSplit, SplitsOnlyAtTopLevelCommas) {
  std::string error;
  EXPECT_EQ(SplitList(GetParam().text, &error), GetParam().elements) << error;
}

// Commas inside parentheses or quotes, or behind a backslash, do not split. In a\\, b the two
// backslashes form one escaped backslash, so the comma after them is a real separator. "[ ]" is an
// empty list, not a list of one empty element.
INSTANTIATE_TEST_SUITE_P(
    Lists, DriveListSplit,
    ::testing::Values(ListCase{"[]", {}}, ListCase{"[ ]", {}}, ListCase{"[a]", {"a"}},
                      ListCase{"[1,  2 ,3]", {"1", "2", "3"}},
                      ListCase{"[(1, 2, 3), (4, 5, 6)]", {"(1, 2, 3)", "(4, 5, 6)"}},
                      ListCase{R"(["a, b", c\, d])", {R"("a, b")", R"(c\, d)"}},
                      ListCase{R"([a\\, b])", {R"(a\\)", "b"}}));

// In turn: no brackets, no closing bracket, a bracket swallowed by an open quote, and a
// parenthesis still open at the end.
TEST(DriveLists, RefusesWhatIsNotAList) {
  std::string error;
  for (const char* text : {"a, b", "[a", R"(["a])", "[(1, 2]"})
    EXPECT_FALSE(SplitList(text, &error).has_value()) << text;
}

// Runs the whole chain: FormatListString, FormatList, SplitList, ParseString. A bare "a, b" would
// turn the eight values into nine elements.
TEST(DriveLists, QuoteWhatWouldNotReadBackBare) {
  const std::vector<std::string> values = {
      "plain", "", " padded", "a, b", "(x)", R"(say "hi")", R"(back\slash)", "line\nbreak"};
  std::vector<std::string> written;
  for (const std::string& v : values) written.push_back(FormatListString(v));
  EXPECT_EQ(written[0], "plain");
  EXPECT_EQ(written[1], R"("")");
  std::string error;
  const auto elements = SplitList(FormatList(written), &error);
  ASSERT_TRUE(elements.has_value()) << error;
  // The sizes must agree before the loop indexes both lists by i.
  ASSERT_EQ(elements->size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(ParseString((*elements)[i], &error), values[i]) << written[i];
}

}  // namespace
}  // namespace app::drive
