// get and set: every kind of field through the field lists, the fields the driver adds for
// objects and transforms, and bad values that change nothing.
#include <gtest/gtest.h>

#include "app/drive/text_forms.h"
#include "drive_fixture.h"
#include "drive_probe.h"

namespace drivetest {
namespace {

// Sends get and set commands through the driver, to a probe component and to the game's own
// objects, and compares the text that comes back. Two tables carry the probe's cases: values that
// are accepted and read back, and values that are refused with a reason. The later tests cover
// object and transform fields, record lists, sprites, number bounds and a refused call. A test
// that names /Probe first adds it to the driver's scene. In a row here, value and reading differ
// where the driver rewrites the text into its own form, as with "[1, 2,3]" and "[1, 2, 3]".
struct FieldCase {
  const char* field;
  const char* value;    // as given to set
  const char* reading;  // as get answers afterwards
};

// GoogleTest finds this by argument-dependent lookup and names the row in its output, for instance
// "count = -42", so it has to stay in the same namespace as the struct.
void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.field << " = " << c.value;
}

// GoogleTest builds a new fixture for each row, so every row starts with its own driver and an
// untouched probe.
class DriveFieldRoundTrip : public DriveTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(DriveFieldRoundTrip, SetThenGetReadsTheValueInItsTextForm) {
  // Calling driver() here builds the game, and the probe is in the scene before the first command
  // looks for it.
  AddProbe(driver().scene());
  const FieldCase& c = GetParam();
  EXPECT_EQ(Run(std::string("set /Probe DriveProbe ") + c.field + " " + c.value), "ok");
  EXPECT_EQ(Value(std::string("get /Probe DriveProbe ") + c.field), c.reading);
}

// Outer quotes protect the spaces at the ends of a string and are not part of the reading; ""
// writes an empty string. Inside a list the quotes stay in the reading, since the comma in "b, c"
// would otherwise split the element. A colour may be hexadecimal or a vector: the 80 in #FF000080
// is 128 / 255 = 0.5019608, and a colour given without alpha reads back with 1. An enum is written
// as its number, and an empty reference as none.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, DriveFieldRoundTrip,
    ::testing::Values(
        FieldCase{"flag", "true", "true"}, FieldCase{"count", "-42", "-42"},
        FieldCase{"speed", "0.1", "0.1"}, FieldCase{"speed", "1e-5", "0.00001"},
        FieldCase{"speed", "350.5", "350.5"}, FieldCase{"seconds", "2.25", "2.25"},
        FieldCase{"label", "two  words", "two  words"},
        FieldCase{"label", R"(line\nbreak)", R"(line\nbreak)"},
        FieldCase{"label", R"("  padded ")", "  padded "},
        FieldCase{"label", R"(\"quoted")", R"(\"quoted")"}, FieldCase{"label", R"("")", ""},
        FieldCase{"offset", "(1, 2)", "(1, 2)"}, FieldCase{"point", "(1.5, -2, 3)", "(1.5, -2, 3)"},
        FieldCase{"turn", "(0, 0, 0, 1)", "(0, 0, 0, 1)"},
        FieldCase{"tint", "#FF000080", "(1, 0, 0, 0.5019608)"},
        FieldCase{"tint", "(0.5, 0.25, 0)", "(0.5, 0.25, 0, 1)"}, FieldCase{"mode", "1", "1"},
        FieldCase{"ints", "[1, 2,3]", "[1, 2, 3]"}, FieldCase{"ints", "[]", "[]"},
        FieldCase{"floats", "[0.5, -1]", "[0.5, -1]"},
        FieldCase{"names", R"([a, "b, c", ""])", R"([a, "b, c", ""])"},
        FieldCase{"tints", "[(1, 0, 0, 1), #00FF00]", "[(1, 0, 0, 1), (0, 1, 0, 1)]"},
        FieldCase{"points", "[(1, 2, 3)]", "[(1, 2, 3)]"},
        FieldCase{"target", "/Probe/Child", "/Probe/Child"}, FieldCase{"target", "none", "none"},
        FieldCase{"anchor", "/Probe/Child/Grandchild", "/Probe/Child/Grandchild"},
        FieldCase{"anchors", "[/Probe/Child, none, /Probe]", "[/Probe/Child, none, /Probe]"},
        FieldCase{"capped", "7", "7"}));

struct BadFieldCase {
  const char* field;
  const char* value;
  // Searched for anywhere in the answer, so the wording around it may change without breaking the
  // row.
  const char* message;  // a part of the error
};

void PrintTo(const BadFieldCase& c, std::ostream* os) {
  *os << c.field << " = " << c.value;
}

class DriveBadField : public DriveTest, public ::testing::WithParamInterface<BadFieldCase> {};

TEST_P(DriveBadField, IsRefusedWithItsReasonAndChangesNothing) {
  DriveProbe& probe = AddProbe(driver().scene());
  // Starting values that are not empty make a half-done write visible: if "[1, x]" stored its
  // first element before failing on the second, the list would no longer read [4, 5].
  probe.ints = {4, 5};
  probe.target = &probe.gameObject();
  const BadFieldCase& c = GetParam();
  const std::string get = std::string("get /Probe DriveProbe ") + c.field;
  // Execute is called directly because the field nosuch has no value to read: its get answers an
  // error, and the same error before and after counts as unchanged.
  const std::optional<std::string> before = driver().Execute(get);
  const std::string answer = Run(std::string("set /Probe DriveProbe ") + c.field + " " + c.value);
  EXPECT_EQ(answer.rfind("error ", 0), 0u) << answer;
  EXPECT_NE(answer.find(c.message), std::string::npos) << answer;
  // The exception is a value the component itself corrects. The set hands over 50, VisitFields
  // stores min(50, 10) = 10, and the field that read 0 before now reads 10, which the error
  // reports.
  if (std::string(c.field) != "capped") {
    EXPECT_EQ(driver().Execute(get), before);
  }
}

// List elements are counted from 0 in the messages, so the x in "[1, x]" is element 1. A comma is
// no decimal sign, and a list needs its brackets.
INSTANTIATE_TEST_SUITE_P(
    Refusals, DriveBadField,
    ::testing::Values(BadFieldCase{"flag", "yes", "flag wants true or false"},
                      BadFieldCase{"count", "1.5", "count wants a whole number"},
                      BadFieldCase{"speed", "1,5", "speed wants a number"},
                      BadFieldCase{"speed", "NaN", "speed wants a number"},
                      BadFieldCase{"point", "(1, 2)", "point wants a vector (x, y, z)"},
                      BadFieldCase{"ints", "[1, x]", "element 1 \"x\""},
                      BadFieldCase{"ints", "1, 2", "a list is written"},
                      BadFieldCase{"names", R"(["open])", "quote is not closed"},
                      BadFieldCase{"target", "/Nowhere", "no object /Nowhere"},
                      BadFieldCase{"anchor", "/Probe:Button", "has no component Button"},
                      BadFieldCase{"anchors", "[/Probe, /Probe/Missing]",
                                   "anchors[1]: no object /Probe/Missing"},
                      BadFieldCase{"capped", "50", "put back: it reads 10"},
                      BadFieldCase{"nosuch", "1", "no field nosuch on DriveProbe"}));

using DriveObjectFields = DriveTest;

TEST_F(DriveObjectFields, ObjectActivityIsWrittenThroughSetActiveAndReadInTheHierarchy) {
  AddProbe(driver().scene());
  EXPECT_EQ(Run("set /Probe GameObject activeSelf false"), "ok");
  // The active command answers for the whole chain of parents: the child's own switch is still on,
  // but its parent is off.
  EXPECT_EQ(Value("active /Probe/Child"), "false");
  EXPECT_EQ(Value("get /Probe/Child GameObject activeSelf"), "true");
  EXPECT_EQ(Value("get /Probe/Child GameObject activeInHierarchy"), "false");
  // This state is derived from the object and its parents, so there is nothing of its own to
  // write.
  const std::string answer = Run("set /Probe/Child GameObject activeInHierarchy true");
  EXPECT_NE(answer.find("read only"), std::string::npos) << answer;
  EXPECT_EQ(Run("set /Probe GameObject activeSelf true"), "ok");
  EXPECT_EQ(Value("active /Probe/Child/Grandchild"), "true");
  EXPECT_EQ(Run("set /Probe/Child GameObject name Renamed"), "ok");
  // Paths are made of current names, so the grandchild is found under the new name straight away.
  EXPECT_EQ(Value("active /Probe/Renamed/Grandchild"), "true");
}

TEST_F(DriveObjectFields, TransformsAreReadAndWrittenInLocalAndWorldSpace) {
  AddProbe(driver().scene());
  EXPECT_EQ(Run("set /Probe Transform position (10, 0, 0)"), "ok");
  EXPECT_EQ(Run("set /Probe Transform eulerAngles (0, 90, 0)"), "ok");
  EXPECT_EQ(Run("set /Probe/Child Transform localPosition (1, 2, 3)"), "ok");
  // A yaw of +90 turns +Z to +X: the child's local (1, 2, 3) lies at (10 + 3, 2, -1).
  const auto world = app::drive::ParseVector3(Value("get /Probe/Child Transform position"));
  // Stops the test when the answer is not a vector, as the lines below dereference the result.
  ASSERT_TRUE(world.has_value());
  // The rotation goes through floating point, so the comparison allows a small error.
  EXPECT_NEAR(world->x, 13.f, 1e-4f);
  EXPECT_NEAR(world->y, 2.f, 1e-4f);
  EXPECT_NEAR(world->z, -1.f, 1e-4f);
  EXPECT_EQ(Run("set /Probe/Child Transform position (10, 0, 5)"), "ok");
  const auto local = app::drive::ParseVector3(Value("get /Probe/Child Transform localPosition"));
  ASSERT_TRUE(local.has_value());
  // The way back: (10, 0, 5) lies (0, 0, 5) from the parent. Under its yaw of +90 the parent's
  // local +X points to world -Z, so 5 along +Z is -5 along local X.
  EXPECT_NEAR(local->x, -5.f, 1e-4f);
  EXPECT_NEAR(local->z, 0.f, 1e-4f);
  EXPECT_NE(Run("set /Probe Transform lossyScale (2, 2, 2)").find("read only"), std::string::npos);
}

TEST_F(DriveObjectFields, BehavioursAreEnabledThroughTheirOwnSwitch) {
  DriveProbe& probe = AddProbe(driver().scene());
  // The probe's VisitFields does not list this field; the driver adds it for behaviours. The test
  // reads it from the object as well as through get, to show that the real switch moved.
  EXPECT_EQ(Run("set /Probe DriveProbe enabled false"), "ok");
  EXPECT_FALSE(probe.enabled());
  EXPECT_EQ(Value("get /Probe DriveProbe enabled"), "false");
}

TEST_F(DriveObjectFields, ListsNamesWithKindsAndTheComponentsOfAnObject) {
  AddProbe(driver().scene());
  const std::string fields = Value("fields /Probe DriveProbe");
  // The names come in the order VisitFields visits them, with enabled added at the end. A new
  // probe field placed among the first five or after capped changes the text expected here.
  EXPECT_EQ(fields.rfind("[flag:bool, count:int, speed:float, seconds:double, label:string", 0), 0u)
      << fields;
  EXPECT_NE(fields.find("anchors:reference list, capped:int, enabled:bool]"), std::string::npos)
      << fields;
  EXPECT_EQ(Value("components /Probe"), "[Transform, DriveProbe]");
  const std::string missing = Run("get /Probe Button interactable");
  // Compared whole, because the list of components the object does have is part of the help this
  // error gives.
  EXPECT_EQ(missing, "error /Probe has no component Button (it has Transform, DriveProbe)");
}

TEST_F(DriveObjectFields, TheWiringOfAButtonReadsButCannotBeRewritten) {
  const std::string wiring = Value("get /MainMenuCanvas/StartButton Button onClick");
  EXPECT_EQ(wiring, "[GameManager.OnStartButton, AudioManager.PlayPlayButtonSFX]");
  const std::string answer = Run("set /MainMenuCanvas/StartButton Button onClick []");
  EXPECT_NE(answer.find("read only"), std::string::npos) << answer;
  // Compares with the reading taken before the refused set, so the wiring must have survived it.
  EXPECT_EQ(Value("get /MainMenuCanvas/StartButton Button onClick"), wiring);
}

TEST_F(DriveObjectFields, RecordListsReadWholeAndWriteOneFieldOfAnElement) {
  const std::string ranks = Value("get /GameManager GameManager rankDb");
  EXPECT_EQ(ranks.rfind("[{id: ", 0), 0u) << ranks;
  EXPECT_NE(ranks.find("expReq: 0, specialAmount: "), std::string::npos) << ranks;
  const std::string firstName = Value("get /GameManager GameManager rankDb[0].name");
  // Ties the two ways of reading together: the name read through an index must also appear in the
  // text of the whole list.
  EXPECT_NE(ranks.find("name: " + firstName), std::string::npos) << ranks;

  // An index and a field name reach into one record; the next two reads check the change both by
  // itself and within the whole list.
  EXPECT_EQ(Run("set /GameManager GameManager rankDb[1].expReq 999"), "ok");
  EXPECT_EQ(Value("get /GameManager GameManager rankDb[1].expReq"), "999");
  EXPECT_NE(Value("get /GameManager GameManager rankDb").find("expReq: 999"), std::string::npos);

  // A list of records cannot be replaced as a whole, not even by an empty one; its records are
  // changed field by field.
  const std::string whole = Run("set /GameManager GameManager rankDb []");
  EXPECT_NE(whole.find("rankDb is a list of PlayerRank records"), std::string::npos) << whole;
  // An index past the end is refused and does not grow the list, for set here and for get below.
  const std::string beyond = Run("set /GameManager GameManager rankDb[99].expReq 1");
  EXPECT_NE(beyond.find("rankDb has "), std::string::npos) << beyond;
  const std::string unknown = Run("set /GameManager GameManager rankDb[0].colour 1");
  EXPECT_EQ(unknown, "error no field colour on PlayerRank");
  EXPECT_EQ(Run("get /GameManager GameManager rankDb[99].name").rfind("error", 0), 0u);
  EXPECT_EQ(Run("set /GameManager GameManager rankDb[0].expReq lots").rfind("error", 0), 0u);

  // A map record's references read as paths.
  const std::string maps = Value("get /GameManager GameManager mapsAvailable");
  EXPECT_NE(maps.find("mapModel: /"), std::string::npos) << maps;
}

TEST_F(DriveObjectFields, PicturesReadAndAreSetByTheirNames) {
  const std::string flags = Value("get /GameManager GameManager enemyFlag");
  EXPECT_EQ(flags.rfind("[flag_0, flag_1", 0), 0u) << flags;
  // An empty slot and a repeated picture are both kept, in the order given.
  EXPECT_EQ(Run("set /GameManager GameManager enemyFlag [flag_2, none, flag_2]"), "ok");
  EXPECT_EQ(Value("get /GameManager GameManager enemyFlag"), "[flag_2, none, flag_2]");
  // The first name is valid and the second is not. Nothing of the list may be stored, so the next
  // read still shows the earlier three entries.
  EXPECT_EQ(Run("set /GameManager GameManager enemyFlag [flag_1, no_such_flag]"),
            "error enemyFlag: no sprite named \"no_such_flag\"");
  EXPECT_EQ(Value("get /GameManager GameManager enemyFlag"), "[flag_2, none, flag_2]")
      << "a refused list changes nothing";
  EXPECT_EQ(Value("get /GameManager GameManager rankDb[0].rankSprite"), "rank_badge_RANK_0");
  // A single sprite inside a record is set by name in the same way as those in a list.
  EXPECT_EQ(Run("set /GameManager GameManager rankDb[0].rankSprite rank_badge_RANK_9"), "ok");
  EXPECT_EQ(Value("get /GameManager GameManager rankDb[0].rankSprite"), "rank_badge_RANK_9");

  const std::string fields = Value("fields /GameManager GameManager");
  for (const char* entry : {"mapsAvailable:MapObject list", "enemyFlag:sprite list",
                            "rankDb:PlayerRank list", "inMatchFlagSprite:sprite list"})
    EXPECT_NE(fields.find(entry), std::string::npos) << entry << " in " << fields;
}

}  // namespace
}  // namespace drivetest

namespace drivetest {
namespace {

TEST_F(DriveTest, ANumberTheContentFileBoundsIsSetOnlyWithinTheSameBounds) {
  EXPECT_EQ(Run("wait 2"), "ok");
  // The answer to this call names the cat's object, and the commands below use it in the place of
  // a path.
  const std::string cat = Value("call /CatManager CatManager GetMainMenuCat");
  const struct {
    std::string line;
    // The star lets a row leave out the end of a message: "must lie in 1..15*" also accepts the
    // text that follows with the refused number. The first row spells out the full message once.
    const char* answer;  // exact, or its start when it ends in '*'
  } cases[] = {
      {"set /GameManager GameManager maxEnemyCount 2147483647",
       "error maxEnemyCount must lie in 1..15, as in the content file; got 2147483647"},
      {"set /GameManager GameManager maxEnemyCount 0", "error maxEnemyCount must lie in 1..15*"},
      {"set /GameManager GameManager adGrowthSize 51", "error adGrowthSize must lie in 0..50*"},
      {"set " + cat + " Bonkling owned 2", "error owned must lie in 0..1*"},
      {"set " + cat + " Bonkling cost -1", "error cost must lie in 0..2147483647*"},
      {"set /GameManager GameManager maxEnemyCount 3", "ok"},
      {"set " + cat + " Bonkling cost 250", "ok"},
  };
  // The rows run in order on one game, with the accepted values last, so the two reads after the
  // loop show 3 and 250.
  for (const auto& c : cases) {
    const std::string answer = Run(c.line);
    const std::string_view expected = c.answer;
    // back() needs a text that is not empty, so each row must give an answer.
    if (expected.back() == '*')
      EXPECT_EQ(answer.rfind(expected.substr(0, expected.size() - 1), 0), 0u)
          << c.line << " -> " << answer;
    else
      EXPECT_EQ(answer, expected) << c.line;
  }
  EXPECT_EQ(Value("get /GameManager GameManager maxEnemyCount"), "3");
  EXPECT_EQ(Value("get " + cat + " Bonkling cost"), "250");
}

TEST_F(DriveTest, ACallThatWouldOverflowACounterIsRefusedAndChangesNothing) {
  EXPECT_EQ(Run("wait 2"), "ok");
  EXPECT_EQ(Run("click /MainMenuCanvas/StartButton"), "ok");
  EXPECT_EQ(Run("wait 6"), "ok");
  const std::string player = Value("call /GameManager GameManager FindLastHitPlayerWithNumber 0");
  // Without a cat numbered 0 the calls below would have nobody to give points to, so the test
  // stops here.
  ASSERT_NE(player, "none");
  // 2147483647 is the largest value of a 32-bit int: the first gift still fits on top of zero
  // points, and one point more would overflow.
  EXPECT_EQ(Run("call /GameManager GameManager GivePointToBonklingWithNumber 0 2147483647"), "ok");
  EXPECT_EQ(Run("call /GameManager GameManager GivePointToBonklingWithNumber 0 2147483647"),
            "error GivePointToBonklingWithNumber: cat 0 has 2147483647 points: 2147483647 more do "
            "not fit in a counter");
  EXPECT_EQ(Value("get " + player + " Bonkling point"), "2147483647");
  // The accepted call counted one kill. A second one here would mean that the refused call had
  // done part of its work before it stopped.
  EXPECT_EQ(Value("get " + player + " Bonkling kill"), "1");
}

}  // namespace
}  // namespace drivetest
