// call: the operation table turns words into arguments and results into text, starts timed
// sequences on their behaviour, and holds the operations the game's controls are bound to.
#include "app/drive/operations.h"

#include <gtest/gtest.h>

#include "drive_fixture.h"
#include "drive_probe.h"

namespace drivetest {
namespace {

using app::drive::OperationOutcome;
using app::drive::OperationTable;

// The tests on the probe build their own table here, apart from the shared one that Game()
// returns. The names are added out of alphabetical order, while the Describe check below expects
// them sorted, so the listing cannot simply echo the order of these calls.
OperationTable ProbeTable() {
  OperationTable table;
  table.Add("Bump", &DriveProbe::Bump);
  table.Add("Sum", &DriveProbe::Sum);
  table.Add("Greet", &DriveProbe::Greet);
  table.Add("SetFlag", &DriveProbe::SetFlag);
  table.Add("Self", &DriveProbe::Self);
  table.Add("Nothing", &DriveProbe::Nothing);
  table.Add("CountLater", &DriveProbe::CountLater);
  table.Add("NameOf", &DriveProbe::NameOf);
  return table;
}

// The arguments are words already split: "two words" is a single argument, so quoting plays no
// part in these rows.
struct CallCase {
  const char* operation;
  std::vector<std::string> args;
  bool ok;
  const char* text;  // the result, or a part of the reason
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// CallCase; without it a row would be printed as raw bytes. The Sum row with 2 and -5 prints as
// Sum/2.
void PrintTo(const CallCase& c, std::ostream* os) {
  *os << c.operation << "/" << c.args.size();
}

class DriveProbeCall : public DriveTest, public ::testing::WithParamInterface<CallCase> {};

// Each row runs as a test of its own with a new probe and a new table, so one call cannot
// influence the next row.
TEST_P(DriveProbeCall, ParsesArgumentsAndWritesTheResult) {
  DriveProbe& probe = AddProbe(driver().scene());
  const OperationTable table = ProbeTable();
  const CallCase& c = GetParam();
  // Find gives null for an unknown name, so the assertion has to come before the entry is used.
  const OperationTable::Entry* entry = table.Find(DriveProbe::kTypeName, c.operation);
  ASSERT_NE(entry, nullptr);
  const OperationOutcome outcome = entry->call(probe, c.args);
  EXPECT_EQ(outcome.ok, c.ok) << outcome.text;
  // A result must match exactly, which makes the empty text of Bump a real check. A refusal needs
  // only the given fragment, so the words around it may change without breaking a row.
  if (c.ok)
    EXPECT_EQ(outcome.text, c.text);
  else
    EXPECT_NE(outcome.text.find(c.text), std::string::npos) << outcome.text;
}

// An operation without a result answers with empty text, an object result becomes its path, and a
// missing object becomes "none". Object arguments are paths too, and the object must carry the
// wanted component: /Probe passes for DriveProbe, /Probe/Child does not. A wrong number of
// arguments is reported with the whole expected list, a wrong value with its position counted from
// 1, so the "x" after 2 is argument 2.
INSTANTIATE_TEST_SUITE_P(
    Calls, DriveProbeCall,
    ::testing::Values(
        CallCase{"Bump", {}, true, ""}, CallCase{"Sum", {"2", "-5"}, true, "-3"},
        CallCase{"Greet", {"two words"}, true, "hi two words"},
        CallCase{"SetFlag", {"true"}, true, ""}, CallCase{"Self", {}, true, "/Probe"},
        CallCase{"Nothing", {}, true, "none"}, CallCase{"NameOf", {"/Probe"}, true, "Probe"},
        CallCase{
            "NameOf", {"/Probe/Child"}, false, "argument 1 \"/Probe/Child\" is not DriveProbe"},
        CallCase{"Sum", {"2"}, false, "wants (int, int), got 1 argument"},
        CallCase{"Bump", {"x"}, false, "wants (), got 1 argument"},
        CallCase{"Sum", {"2", "x"}, false, "argument 2 \"x\" is not int"},
        CallCase{"SetFlag", {"maybe"}, false, "argument 1 \"maybe\" is not bool"}));

// The calls must act on the very probe passed in, not on a copy: two Bump calls leave bumps at 2.
TEST_F(DriveTest, OperationsChangeTheirComponent) {
  DriveProbe& probe = AddProbe(driver().scene());
  const OperationTable table = ProbeTable();
  table.Find(DriveProbe::kTypeName, "Bump")->call(probe, {});
  table.Find(DriveProbe::kTypeName, "Bump")->call(probe, {});
  table.Find(DriveProbe::kTypeName, "SetFlag")->call(probe, {"true"});
  EXPECT_EQ(probe.bumps, 2);
  EXPECT_TRUE(probe.flag);
  // The listing is sorted by name and shows argument types only. Results are left out, so Sum,
  // which answers with a number, reads Sum(int, int).
  EXPECT_EQ(table.Describe(DriveProbe::kTypeName),
            (std::vector<std::string>{"Bump()", "CountLater(float)", "Greet(string)",
                                      "NameOf(DriveProbe)", "Nothing()", "Self()", "SetFlag(bool)",
                                      "Sum(int, int)"}));
  // A lookup needs both names to fit: Bump is registered, yet not under the type "Other". Either
  // miss gives null.
  EXPECT_EQ(table.Find(DriveProbe::kTypeName, "Missing"), nullptr);
  EXPECT_EQ(table.Find("Other", "Bump"), nullptr);
}

TEST_F(DriveTest, ASequenceOperationRunsOnItsBehaviourAsTheGameWouldStartIt) {
  DriveProbe& probe = AddProbe(driver().scene());
  const OperationTable table = ProbeTable();
  const OperationTable::Entry* later = table.Find(DriveProbe::kTypeName, "CountLater");
  // The call answers as soon as the sequence has started. The count is therefore still 0
  // afterwards, and only the frames run by the wait bring it to 1.
  ASSERT_TRUE(later->call(probe, {"0.5"}).ok);
  EXPECT_EQ(probe.count, 0);
  EXPECT_EQ(Run("wait 0.5"), "ok");
  EXPECT_EQ(probe.count, 1);
  // On an inactive object a sequence would not start: the call says so.
  probe.gameObject().SetActive(false);
  // A delay of 0 leaves the inactive object as the only obstacle. The refusal comes back as an
  // outcome whose text names the object's path.
  const OperationOutcome refused = later->call(probe, {"0"});
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.text.find("/Probe is inactive"), std::string::npos) << refused.text;
}

// Only the presence of the names is checked and nothing is called. The names are what scripts
// write in their call commands, so renaming an entry in the table fails here.
TEST_F(DriveTest, TheGameTableHoldsTheMenuHandlersAndTheManagersOperations) {
  const OperationTable& game = OperationTable::Game();
  for (const char* name : {"OnStartButton", "ToggleQuitGameUI", "SetupMatch", "GetIsMatchStarted",
                           "EndMatchArrangeScoreboard"})
    EXPECT_NE(game.Find("GameManager", name), nullptr) << name;
  for (const char* name : {"Initialize", "SetMainMenuCat", "LoadData"})
    EXPECT_NE(game.Find("CatManager", name), nullptr) << name;
  // For the interface components an entry can be an event, such as onClick, as well as a method,
  // such as SetText.
  EXPECT_NE(game.Find("Button", "onClick"), nullptr);
  EXPECT_NE(game.Find("Toggle", "SetIsOn"), nullptr);
  EXPECT_NE(game.Find("InputField", "SetText"), nullptr);
}

// The expectations do not stop the loop, so one run reports all the names that are absent, each by
// its own message.
TEST_F(DriveTest, TheCatManagersOperationsOfEveryConcernAreInTheGameTable) {
  const OperationTable& game = OperationTable::Game();
  for (const char* name :
       {// the roster
        "Initialize", "LoadData", "SaveData", "GetMainMenuCat", "SetMainMenuCat",
        "GetBonklingWithId",
        // the shop's records
        "LoadAlertData", "SaveAlertData", "ToggleAlertGO", "GetCatAlertCount",
        "CheckForCatIdInAlert", "AddCatToAlert", "StandbyToRemoveCatAlert",
        "RemoveStandbyCatAlert", "RemoveCatAlert",
        // the bot pool
        "GetPooledBonkling", "GetBonklingPocket", "TogglePooledBonkling",
        "ResetAllPooledEnemyStats"})
    EXPECT_NE(game.Find("CatManager", name), nullptr) << name;
}

// The errors cover each part of a call command in turn: operation, component, argument and object
// path.
TEST_F(DriveTest, CallRunsTheGamesOperationsByPath) {
  EXPECT_EQ(Run("wait 2"), "ok");
  EXPECT_EQ(Run("call /GameManager GameManager GetIsMatchStarted"), "ok false");
  EXPECT_EQ(Run("call /GameManager GameManager Nope"),
            "error unknown operation Nope on GameManager");
  // Initialize does exist for CatManager, but the object at this path does not carry that
  // component, so the component is what the error names.
  EXPECT_EQ(Run("call /GameManager CatManager Initialize"),
            "error /GameManager has no component CatManager");
  EXPECT_EQ(Run("call /GameManager GameManager ToggleQuitGameUI maybe"),
            "error ToggleQuitGameUI: argument 1 \"maybe\" is not bool");
  EXPECT_EQ(Run("call /Nowhere GameManager OnStartButton"), "error no object /Nowhere");
  // The main-menu cat is the one the roster names; asking for another puts that one on stage.
  EXPECT_EQ(Run("call /CatManager CatManager SetMainMenuCat TAB_1"), "ok");
  EXPECT_EQ(Run("frames 1"), "ok");
  // An object result is written as its path, so it can be pasted straight into the next command,
  // here to read the id of the cat.
  const std::string cat = Value("call /CatManager CatManager GetMainMenuCat");
  EXPECT_EQ(Value("get " + cat + " Bonkling id"), "TAB_1");
}

// The scene is read directly after the call with no wait between, so the match scene must be set
// by the time the call is answered.
TEST_F(DriveTest, TheStartButtonsHandlerStartsAMatchLikeItsClick) {
  EXPECT_EQ(Run("wait 2"), "ok");
  EXPECT_EQ(Value("get /GameManager GameManager currentScene"), "MAINMENU");
  EXPECT_EQ(Run("call /MainMenuCanvas/StartButton Button onClick"), "ok");
  EXPECT_EQ(Value("get /GameManager GameManager currentScene"), "MATCH");
}

}  // namespace
}  // namespace drivetest

namespace drivetest {
namespace {

// Two routes are compared: the switch in the settings dialog and the operations of AudioManager
// must agree on the same state.
TEST_F(DriveTest, ScriptsReadAndSetTheSoundSwitchesAndSeeWhatEachPlayerHolds) {
  EXPECT_EQ(Run("wait 2"), "ok");
  EXPECT_EQ(Value("call /AudioManager/BGM AudioSource clipName"), "menu_music");
  EXPECT_EQ(Value("call /AudioManager/BGM AudioSource isPlaying"), "true");
  EXPECT_EQ(Value("get /AudioManager/BGM AudioSource volume"), "1");
  EXPECT_EQ(Value("call /AudioManager AudioManager GetSoundToggle"), "true");

  EXPECT_EQ(Run("click /MainMenuCanvas/SettingsButton"), "ok");
  EXPECT_EQ(Value("get /GameManager GameManager currentScene"), "SETTINGS");
  // Only the music switch is turned off. The volume of the BGM player drops from 1 to 0, and the
  // stored "1,0" at the end keeps the first value on.
  EXPECT_EQ(Run("call /SettingsPanel/Dialog/Music/Switch Toggle SetIsOn false"), "ok");
  EXPECT_EQ(Value("get /AudioManager/BGM AudioSource volume"), "0");
  EXPECT_EQ(Value("call /AudioManager AudioManager GetMusicToggle"), "false");
  EXPECT_EQ(Run("call /AudioManager AudioManager ToggleAudioUI false"), "ok");
  EXPECT_EQ(Run("wait 1"), "ok");
  EXPECT_EQ(Value("get /GameManager GameManager currentScene"), "MAINMENU");
  EXPECT_EQ(Value("prefs get audio"), "1,0");
}

// The show requests answer with a bare ok; their outcomes are collected separately and fetched
// with Sdk.answers.
TEST_F(DriveTest, ScriptsAskTheAdvertBridgeAndReadItsAnswers) {
  EXPECT_EQ(Run("wait 1"), "ok");
  EXPECT_EQ(Value("call /AdsController AdsController Sdk.getChannel"), "NO");
  EXPECT_EQ(Run("call /AdsController AdsController Sdk.showVideo"), "ok");
  EXPECT_EQ(Run("call /AdsController AdsController Sdk.showInter"), "ok");
  EXPECT_EQ(Value("call /AdsController AdsController Sdk.answers"),
            "Sdk.showVideo:SUCC,Sdk.showInter:ERROR");
  // Reading the answers empties the list, so a second reading finds none. A script should keep the
  // first reply if it needs it again.
  EXPECT_EQ(Value("call /AdsController AdsController Sdk.answers"), "none");
}

}  // namespace
}  // namespace drivetest
