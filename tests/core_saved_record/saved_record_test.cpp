// The one form of every saved record: written with a separator after each piece, read back by
// entries (empty pieces dropped) or by position, numbers that do not parse reading 0.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/saved_record.h"
#include "platform/services/log.h"
#include "platform/services/player_prefs.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;
using Position = std::optional<std::string>;

// ---- reading: what a stored text splits into ----

struct SplitCase {
  const char* name;
  std::string text;
  std::vector<std::string> entries;    // empty pieces dropped
  // An empty text and an absent position are different results: "" means the piece is there with
  // no characters, while {} is nullopt, meaning the text ended before that position. "Bob|3|"
  // gives "Bob", "3", "" and {}, because the end of the text after the last '|' still counts as
  // one empty piece.
  std::vector<Position> fourPositions;  // Positions(text, '|', 4)
};

class ReadingARecord : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ReadingARecord, SplitsIntoEntriesAndPositions) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(saved_record::Entries(c.text, '|'), c.entries);
  // Positions has the requested size whatever the text holds, so a short record is read with the
  // same indexes as a full one.
  const saved_record::Positions positions(c.text, '|', 4);
  ASSERT_EQ(positions.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(positions.Text(i), c.fourPositions[i]) << i;
  // For "a|b|c|d|e|f|" the text does have a fifth piece, so this also proves that the surplus is
  // cut and not merely left out of size().
  EXPECT_EQ(positions.Text(4), std::nullopt) << "nothing beyond the record's length";
}

// Only pieces of no length are dropped from the entries; a single blank is kept as text. In
// "|x||y|" the entries x and y move up to 0 and 1, but by position they stay at 1 and 3, so a
// record whose pieces may be empty has to be read by position.
INSTANTIATE_TEST_SUITE_P(
    Records, ReadingARecord,
    ::testing::Values(
        SplitCase{"Whole", "Bob|3|1.5|7|", {"Bob", "3", "1.5", "7"}, {"Bob", "3", "1.5", "7"}},
        SplitCase{"ShortLeavesTheRestAbsent", "Bob|3|", {"Bob", "3"}, {"Bob", "3", "", {}}},
        SplitCase{"LongIsCut", "a|b|c|d|e|f|", {"a", "b", "c", "d", "e", "f"}, {"a", "b", "c", "d"}},
        SplitCase{"EmptyPiecesKeepTheirPlaceOnlyByPosition",
                  "|x||y|",
                  {"x", "y"},
                  {"", "x", "", "y"}},
        SplitCase{"NoFinalSeparator", "a|b", {"a", "b"}, {"a", "b", {}, {}}},
        SplitCase{"OnlySeparators", "|||", {}, {"", "", "", ""}},
        SplitCase{"BlanksAreText", " | a |", {" ", " a "}, {" ", " a ", "", {}}}),
    testsupport::CaseName());

// Unlike Positions, a missing field comes back as "" and not as absent, so the result can be
// indexed up to the requested count without a check, even for an empty text.
TEST(ReadingARecordEntry, FieldsArePaddedWithEmptyOnesOrCut) {
  using Fields = std::vector<std::string>;
  EXPECT_EQ(saved_record::Fields("BAL_0,3,1,", ',', 3), (Fields{"BAL_0", "3", "1"}));
  EXPECT_EQ(saved_record::Fields("BAL_0,,", ',', 3), (Fields{"BAL_0", "", ""}));
  EXPECT_EQ(saved_record::Fields("BAL_0,3,1,9,9,", ',', 3), (Fields{"BAL_0", "3", "1"}));
  EXPECT_EQ(saved_record::Fields("", ',', 3), (Fields{"", "", ""}));
}

// ---- reading: numbers ----

struct NumberCase {
  const char* name;
  // nullopt stands for a record with nothing at that position, which differs from "", a piece that
  // is present but empty.
  Position piece;
  int asInt;
  float asFloat;
};

class ReadingANumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadingANumber, ReadsItsValueOrZero) {
  const NumberCase& c = GetParam();
  // As the only position of a record ("42|"), absent when the record has nothing there.
  const saved_record::Positions record(c.piece ? *c.piece + "|" : "", '|', c.piece ? 1 : 0);
  // For the absent case the record has length 0, so index 0 already lies beyond its end and must
  // still read as zero.
  EXPECT_EQ(record.Int(0), c.asInt);
  EXPECT_FLOAT_EQ(record.Float(0), c.asFloat);
  // The free functions take a text, so the absent case cannot be put to them; for every other
  // piece they must agree with the record's own readers.
  if (c.piece) {
    EXPECT_EQ(saved_record::Int(*c.piece), c.asInt);
    EXPECT_FLOAT_EQ(saved_record::Float(*c.piece), c.asFloat);
  }
}

// A piece has to parse as a whole: blanks around it and a plus sign are accepted, but "12abc"
// gives 0, not 12. An integer outside 32 bits gives 0 instead of wrapping or clamping, so
// "2147483648", one above the largest int, is 0 as an int yet keeps its value as a float. The
// smallest int is written as a subtraction because 2147483648 alone does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(
    Pieces, ReadingANumber,
    ::testing::Values(NumberCase{"Plain", "42", 42, 42.f},
                      NumberCase{"Negative", "-7", -7, -7.f},
                      NumberCase{"BlanksAndSign", " +12 ", 12, 12.f},
                      NumberCase{"DecimalIsNoInteger", "3.5", 0, 3.5f},
                      NumberCase{"Exponent", "1E-05", 0, 1e-5f},
                      NumberCase{"Word", "lots", 0, 0.f},
                      NumberCase{"DigitsThenWord", "12abc", 0, 0.f},
                      NumberCase{"Empty", "", 0, 0.f},
                      NumberCase{"Absent", std::nullopt, 0, 0.f},
                      NumberCase{"LargestInt", "2147483647", 2147483647, 2147483647.f},
                      NumberCase{"SmallestInt", "-2147483648", -2147483647 - 1, -2147483648.f},
                      NumberCase{"BeyondThirtyTwoBits", "2147483648", 0, 2147483648.f},
                      NumberCase{"FarBeyondThirtyTwoBits", "-99999999999", 0, -99999999999.f},
                      NumberCase{"NotANumber", "NaN", 0, 0.f}),
    testsupport::CaseName());

// ---- writing and reading back ----

TEST(WritingARecord, EveryPieceIsFollowedByItsSeparatorTheLastOneIncluded) {
  saved_record::Writer record('|');
  record.Add("Bob").Add(3).Add(1.5f).Add(-20).Add("");
  // Five pieces give five separators; the empty last piece adds only its own, hence the "||" at
  // the end.
  EXPECT_EQ(record.Text(), "Bob|3|1.5|-20||");
  EXPECT_EQ(saved_record::Writer(',').Text(), "") << "nothing written, nothing there";
}

TEST(WritingARecord, EntriesOfFieldsRoundTrip) {
  struct Cat {
    std::string id;
    int progress;
    int owned;
  };
  const std::vector<Cat> cats{{"BAL_0", 3, 1}, {"TAB_1", 0, 0}, {"SIA_2", 2147483647, 1}};
  saved_record::Writer record('|');
  for (const Cat& cat : cats)
    record.Add(saved_record::Writer(',').Add(cat.id).Add(cat.progress).Add(cat.owned).Text());
  EXPECT_EQ(record.Text(), "BAL_0,3,1,|TAB_1,0,0,|SIA_2,2147483647,1,|");

  // The nesting is undone from the outside in: splitting at '|' drops the empty piece after the
  // final separator, then each entry is cut into its three fields.
  const std::vector<std::string> entries = saved_record::Entries(record.Text(), '|');
  // The loop below indexes entries by the cats' count, so a different size has to stop the test
  // here.
  ASSERT_EQ(entries.size(), cats.size());
  for (std::size_t i = 0; i < cats.size(); ++i) {
    const std::vector<std::string> fields = saved_record::Fields(entries[i], ',', 3);
    EXPECT_EQ(fields[0], cats[i].id);
    EXPECT_EQ(saved_record::Int(fields[1]), cats[i].progress);
    EXPECT_EQ(saved_record::Int(fields[2]), cats[i].owned);
  }
}

TEST(WritingARecord, FloatsRoundTripInTheirShortestForm) {
  for (float value : {0.f, 0.2f, 350.5f, -1.75f, 1e-5f, 123456.7f}) {
    const std::string text = saved_record::Writer('|').Add(value).Text();
    // The comparison allows the few units in the last place of EXPECT_FLOAT_EQ, and a failure
    // prints the text that was written.
    EXPECT_FLOAT_EQ(saved_record::Positions(text, '|', 1).Float(0), value) << text;
  }
}

TEST(WritingARecord, ASeparatorInsideATextNeverMovesTheFieldsAfterIt) {
  saved_record::Writer record('|');
  record.Add("Bo|b").Add(5).Add("|").Add(6);
  // Add removes the record's own separator from a text: "Bo|b" becomes "Bob", and "|" becomes an
  // empty piece that still keeps its place, so 6 stays at position 3.
  EXPECT_EQ(record.Text(), "Bob|5||6|");
  const saved_record::Positions positions(record.Text(), '|', 4);
  EXPECT_EQ(positions.Text(0), "Bob");
  EXPECT_EQ(positions.Int(1), 5);
  EXPECT_EQ(positions.Text(2), "");
  EXPECT_EQ(positions.Int(3), 6);

  // The inner separator is the entry's own business: a ',' in a '|' record is kept.
  EXPECT_EQ(saved_record::Writer('|').Add("a,b").Text(), "a,b|");
  // An entry's text never carries the record's separator either.
  saved_record::Writer outer('|');
  // The inner writer keeps the '|' because its separator is ','; the outer one then strips it,
  // turning "X|Y,1," into "XY,1,".
  outer.Add(saved_record::Writer(',').Add("X|Y").Add(1).Text());
  EXPECT_EQ(saved_record::Entries(outer.Text(), '|'), std::vector<std::string>{"XY,1,"});
}

// ---- the preference store ----

class StoringARecord : public ::testing::Test {
 protected:
  // The store is reached through static calls, so each test opens it in memory and closes it again
  // when its fixture object is destroyed.
  StoringARecord() { engine::PlayerPrefs::OpenInMemory(); }
  ~StoringARecord() override { engine::PlayerPrefs::Close(); }
};

TEST_F(StoringARecord, AMissingOrEmptyKeyIsLoggedByNameAndReadsNothing) {
  engine::Log::Capture log;
  EXPECT_EQ(saved_record::Load("player"), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::kInfo, "No saved data for key: player"));

  // A key stored with an empty text must load exactly like one that was never set.
  engine::PlayerPrefs::SetString("alert", "");
  log.Clear();
  EXPECT_EQ(saved_record::Load("alert"), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::kInfo, "No saved data for key: alert"));
}

TEST_F(StoringARecord, ASavedRecordLoadsBackUnderItsKeyWithoutALogLine) {
  saved_record::Save("cats", "BAL_0,3,1,|");
  engine::Log::Capture log;
  EXPECT_EQ(saved_record::Load("cats"), "BAL_0,3,1,|");
  EXPECT_EQ(saved_record::Load("catsX"), std::nullopt) << "keys are exact";
  // The single line comes from the failed load of "catsX", which shows that loading "cats" logged
  // nothing at this level.
  EXPECT_EQ(log.Count(engine::LogLevel::kInfo), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::kInfo, "catsX"));
}

}  // namespace
