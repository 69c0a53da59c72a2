// The protocol: one line per command, whatever the command; a bad one is answered with an
// error and the driver goes on; blank lines and comments get no answer.
#include <gtest/gtest.h>

#include "app/drive/game_host.h"
#include "app/drive/text_forms.h"
#include "drive_fixture.h"
#include "platform/core/input.h"
#include "drive_probe.h"
#include "platform/core/headless_runner.h"
#include "platform/core/time.h"
#include "platform/services/log.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace drivetest {
namespace {

// The star is a mark of this table, not of the protocol. An answer that really ended in a star
// could not be given here as an exact one.
struct AnswerCase {
  const char* command;
  const char* answer;  // exact, or its start when it ends in '*'
};

// With a start position of 0, rfind can match only at the very beginning, so this is a prefix
// test. "error frames wants a count*" accepts any answer that begins with the words before the
// star. The check for empty text protects back(), which must not be called on an empty view.
bool Matches(const std::string& answer, std::string_view expected) {
  if (!expected.empty() && expected.back() == '*')
    return answer.rfind(expected.substr(0, expected.size() - 1), 0) == 0;
  return answer == expected;
}

// Run in this order on one driver: errors in between must not disturb what follows.
const AnswerCase kSession[] = {
    {"frames 3", "ok"},
    {"frames -1", "error frames wants a count from 0 to 216000"},
    {"frames 1000000", "error frames wants a count*"},
    {"frames", "error usage: frames N"},
    {"frames 1 2", "error usage: frames N"},
    {"wait 0.5", "ok"},
    {"wait soon", "error wait wants seconds*"},
    {"jump", "error unknown command jump (help lists them)"},
    {"click \"/Probe", "error a quote is not closed"},
    {"click Probe", "error a path starts at the root: /Probe"},
    {"click /Probe/Nothing/Deeper", "error no object /Probe/Nothing (in /Probe/Nothing/Deeper)"},
    {"click /Probe", "error /Probe has no rectangle on screen"},
    {"drag 10 0", "error nothing is pressed (press PATH first)"},
    {"release", "error nothing is pressed"},
    {"key Esc-ape", "error a key name is letters and digits*"},
    {"key Escape", "ok"},
    {"keydown A", "ok"},
    {"keyup A", "ok"},
    {"active /Probe", "ok true"},
    {"active /Probe/Child", "ok true"},
    {"text /Probe", "error /Probe has no Text or InputField"},
    {"type /Probe hello", "error /Probe has no InputField"},
    {"set /Probe DriveProbe label first line\\nsecond", "ok"},
    {"get /Probe DriveProbe label", "ok first line\\nsecond"},
    {"get /Probe DriveProbe", "error usage: get PATH COMPONENT FIELD"},
    {"tree /Probe", "ok Probe{Child{Grandchild}}"},
    {"tree /Nowhere", "error no object /Nowhere"},
    {"screenshot shot.png", "error screenshots need the window*"},
    {"prefs", "error usage: prefs*"},
    {"prefs shout KEY", "error prefs does get, set*"},
    {"clock later", "error usage: clock set*"},
    {"operations Nothing", "error no operations on Nothing"},
    {"help", "ok frames N | wait SECONDS*"},
    {"frames 1", "ok"},
};

// The number at the end of press, drag and release is the finger's id, and leaving it out means
// finger 0. Both fingers stay down through the refused commands, so a refusal that changed the
// touches would show up in the counts at the end.
TEST_F(DriveTest, TwoFingersArePressedDraggedAndLiftedEachByItsId) {
  EXPECT_EQ(Run("wait 2"), "ok");  // the menu is up
  ASSERT_EQ(Run("press /MainMenuCanvas/StartButton"), "ok");
  ASSERT_EQ(Run("press /MainMenuCanvas/Title 1"), "ok");
  ASSERT_EQ(engine::Input::touchCount(), 2);
  // Both positions are copied before the drag, because a drag is relative: finger 1 must end up
  // exactly 30 and -40 away from where it was pressed, and finger 0 must not move.
  const engine::Vector2 second = engine::Input::GetTouch(1).position;
  const engine::Vector2 first = engine::Input::GetTouch(0).position;

  EXPECT_EQ(Run("drag 30 -40 1"), "ok");
  EXPECT_EQ(engine::Input::GetTouch(0).position, first) << "finger 0 stays where it is";
  EXPECT_EQ(engine::Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(engine::Input::GetTouch(1).position, second + engine::Vector2(30.f, -40.f));

  EXPECT_EQ(Run("press /MainMenuCanvas/Title 1"), "error finger 1 is held down already (release first)");
  // Finger 0 is called "the pointer" in the errors and the others go by number. A click needs
  // finger 0 as well, so it is refused while that finger is held.
  EXPECT_EQ(Run("press /MainMenuCanvas/StartButton"),
            "error the pointer is held down already (release first)");
  EXPECT_EQ(Run("click /MainMenuCanvas/StartButton"), "error the pointer is held down (release first)");
  EXPECT_EQ(Run("drag 1 1 2"), "error finger 2 is not pressed (press PATH 2 first)");
  EXPECT_EQ(Run("release 2"), "error finger 2 is not pressed");
  // Ids run from 0 to 9. A number outside the range gets the range error and not "is not pressed",
  // although finger 10 is not pressed either.
  EXPECT_EQ(Run("release 10"), "error a finger is a number from 0 to 9");
  EXPECT_EQ(Run("press /MainMenuCanvas/Title -1"), "error a finger is a number from 0 to 9");

  EXPECT_EQ(Run("release 1"), "ok");
  // A frame is run after each release before the touches are counted again.
  EXPECT_EQ(Run("frames 1"), "ok");
  ASSERT_EQ(engine::Input::touchCount(), 1);
  // GetTouch takes an index, not a finger id. Here the two happen to agree; if finger 0 had been
  // lifted first, index 0 would hold finger 1.
  EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Run("release"), "ok");
  EXPECT_EQ(Run("frames 1"), "ok");
  EXPECT_EQ(engine::Input::touchCount(), 0);
  EXPECT_EQ(Value("get /GameManager GameManager currentScene"), "MATCH")
      << "finger 0 pressed and lifted on the start button clicked it; finger 1 did not get in the way";
}

TEST_F(DriveTest, EveryCommandGetsExactlyOneLineAndErrorsDoNotStopTheDriver) {
  // The session's commands name /Probe and its children, so the probe has to exist before the
  // first of them runs.
  AddProbe(driver().scene());
  for (const AnswerCase& c : kSession) {
    // Execute is called directly because its answer is optional: a command left without an answer
    // must fail here, before the value is read.
    const std::optional<std::string> answer = driver().Execute(c.command);
    ASSERT_TRUE(answer.has_value()) << c.command;
    // A raw line break would look like two answers to a script that pairs each command with one
    // line.
    EXPECT_EQ(answer->find_first_of("\r\n"), std::string::npos) << c.command;
    EXPECT_TRUE(Matches(*answer, c.answer)) << c.command << " -> " << *answer;
  }
  EXPECT_FALSE(driver().finished());
}

// The time command answers with the game time and the frame count. 3 frames give 0.05 s and the
// wait adds 0.5 s in 30 frames, hence 0.55 and 33.
TEST_F(DriveTest, WaitRunsFramesUntilThatMuchGameTimeHasPassed) {
  EXPECT_EQ(Run("frames 3"), "ok");
  EXPECT_EQ(Run("wait 0.5"), "ok");
  // 3 frames, then 30 more of 1/60 s reach half a second later.
  std::vector<app::drive::Word> words;
  std::string error;
  ASSERT_TRUE(app::drive::SplitWords(Value("time"), &words, &error));
  ASSERT_EQ(words.size(), 2u);
  // The fallback of -1 makes a number that cannot be parsed fail the comparison instead of ending
  // the test with an exception.
  EXPECT_NEAR(app::drive::ParseDouble(words[0].text).value_or(-1.0), 0.55, 1e-9);
  EXPECT_EQ(words[1].text, "33");
  EXPECT_EQ(Run("wait 0"), "ok");
  // A wait of 0 runs no frame. The time's text then has the same length as before, so cutting that
  // many characters off leaves only the frame count.
  EXPECT_EQ(Value("time").substr(words[0].text.size()), " 33");
}

// The lone carriage return is what remains of an empty line from a script with Windows line ends.
// No answer means nullopt, which is not the same as an empty line sent back.
TEST_F(DriveTest, BlankLinesAndCommentsGetNoAnswer) {
  for (const char* line : {"", "   ", "\t", "# a comment", "   # indented comment", "\r"})
    EXPECT_EQ(driver().Execute(line), std::nullopt) << '"' << line << '"';
  EXPECT_EQ(Run("frames 1"), "ok");
}

TEST_F(DriveTest, AValueWithLineBreaksStillAnswersOnOneLine) {
  DriveProbe& probe = AddProbe(driver().scene());
  probe.label = "one\ntwo\r\nthree";
  EXPECT_EQ(Run("get /Probe DriveProbe label"), "ok one\\ntwo\\r\\nthree");
  EXPECT_EQ(Run("tree /Probe/Child"), "ok Child{Grandchild}");
}

// In the tree's form braces enclose children and commas separate them, so these characters are
// escaped inside names: "a,b" stays one child, written a\,b. The backslash is the escape sign and
// must itself be doubled, or a name containing one could be misread.
TEST_F(DriveTest, TreeEscapesTheCharactersOfItsOwnForm) {
  engine::Scene& scene = driver().scene();
  engine::GameObject& root = scene.CreateGameObject("Odd{Names}");
  scene.CreateGameObject("a,b", &root.transform());
  scene.CreateGameObject("back\\slash", &root.transform());
  EXPECT_EQ(Run("tree \"/Odd{Names}\""), R"(ok Odd\{Names\}{a\,b,back\\slash})");
  const std::string all = Value("tree");
  EXPECT_NE(all.find("GameManager"), std::string::npos) << all;
  EXPECT_NE(all.find(R"(Odd\{Names\}{a\,b,back\\slash})"), std::string::npos) << all;
}

TEST_F(DriveTest, LogHandsOverTheLinesSinceItWasLastAsked) {
  // This first reading throws away the lines logged during start-up, so the next answer holds just
  // the two written below.
  Run("log");
  engine::Log::Info("first");
  engine::Log::Error("second\nline");
  // Entries are joined by a bar, while a line break inside an entry is escaped, so the second
  // message remains one entry. Reading also empties the store, as the bare ok after it shows.
  EXPECT_EQ(Run("log"), "ok [info] first | [error] second\\nline");
  EXPECT_EQ(Run("log"), "ok");
}

TEST_F(DriveTest, TypeFillsAnInputFieldThroughItsRulesAndRaisesItsEvents) {
  engine::Scene& scene = driver().scene();
  engine::GameObject& form = scene.CreateGameObject("Form");
  auto& label = scene.CreateGameObject("Label", &form.transform()).AddComponent<engine::Text>();
  label.text = "<color=red>Hi</color> there";
  auto& field =
      scene.CreateGameObject("Name", &form.transform()).AddComponent<engine::InputField>();
  // The name rules turn "tom  o'cat the third" into capitalised words with single spaces, and the
  // limit of 9 then cuts it after "Tom O'cat", which is exactly 9 characters long.
  field.contentType = engine::InputField::ContentType::kName;
  field.characterLimit = 9;
  std::vector<std::string> changes;
  std::vector<std::string> ends;
  field.onValueChanged.AddListener([&](std::string text) { changes.push_back(text); });
  field.onEndEdit.AddListener([&](std::string text) { ends.push_back(text); });

  EXPECT_EQ(Run("type /Form/Name tom  o'cat the third"), "ok Tom O'cat");
  // The text arrives as one change, not one per character, followed by a single end of editing.
  // Listeners receive the corrected text, never the raw typing.
  EXPECT_EQ(changes, std::vector<std::string>{"Tom O'cat"});
  EXPECT_EQ(ends, std::vector<std::string>{"Tom O'cat"});
  EXPECT_EQ(Run("text /Form/Name"), "ok Tom O'cat");
  // The text command gives what a player sees, without the colour tags, whereas get returns the
  // field's raw content.
  EXPECT_EQ(Run("text /Form/Label"), "ok Hi there");
  EXPECT_EQ(Run("get /Form/Label Text text"), "ok <color=red>Hi</color> there");

  field.readOnly = true;
  EXPECT_EQ(Run("type /Form/Name Felix"), "error /Form/Name does not take typing");
  // Typing is allowed again so that the next refusal can come only from the inactive parent.
  field.readOnly = false;
  form.SetActive(false);
  EXPECT_EQ(Run("type /Form/Name Felix"), "error /Form/Name is not active");
  // Reading still works on an inactive field. The single end event confirms that neither refused
  // command reached the listeners.
  EXPECT_EQ(Run("text /Form/Name"), "ok Tom O'cat");
  EXPECT_EQ(ends.size(), 1u);
}

// A host whose frames only move game time on by 1/60 s, the headless step, as the frame
// does: an hour of frames costs nothing, and the clock's rounding is the real one.
class ClockOnlyHost final : public app::drive::GameHost {
 public:
  engine::Scene& StartScene() override {
    // The new runner is built before the assignment releases an earlier one, so the two can
    // briefly exist together.
    runner_ = std::make_unique<engine::HeadlessRunner>();  // game time from 0
    return runner_->scene();
  }
  void EndScene() override { runner_.reset(); }
  // Null before the start and after EndScene. The scene belongs to the runner, so a pointer taken
  // from here must not be kept beyond either a restart or the end.
  engine::Scene* scene() override { return runner_ ? &runner_->scene() : nullptr; }
  void RunFrame() override { engine::Time::BeginFrame(1.0 / 60.0); }
  bool Screenshot(const std::filesystem::path&, std::string* error) override {
    *error = "no screen";
    return false;
  }

 private:
  std::unique_ptr<engine::HeadlessRunner> runner_;
};

// An hour is 216000 frames of 1/60 s, the same number that the frames command accepts at most.
// 1/60 has no exact binary form, so the summed clock can fall slightly beside the whole hour; the
// wait must neither give up nor run an extra frame because of it. Repeating it starts the later
// waits from a clock that already carries such an error.
TEST(DriveWaits, TheLongestWaitSucceedsAgainAndAgainDespiteTheClocksRounding) {
  app::drive::DriverOptions options;
  options.session.seed = kSeed;
  options.session.inMemoryPrefs = true;
  app::drive::Driver driver(options, std::make_unique<ClockOnlyHost>());
  for (int hour = 1; hour <= 3; ++hour) {
    SCOPED_TRACE(hour);
    EXPECT_EQ(driver.Execute("wait 3600"), "ok");
    // The expected time is taken from the clock itself, since its rounded sum is not a neat
    // number. The frame count must be exact: 216000, 432000, then 648000.
    EXPECT_EQ(driver.Execute("time"),
              "ok " + app::drive::FormatDouble(engine::Time::time()) + " " +
                  std::to_string(216000 * hour));
  }
}

TEST_F(DriveTest, QuitAnswersOkAndEndsTheSession) {
  EXPECT_EQ(Run("quit"), "ok");
  EXPECT_TRUE(driver().finished());
  // After quitting, a command still gets its one line, an error, and runs no frames.
  EXPECT_EQ(Run("frames 1"), "error the game has quit");
}

}  // namespace
}  // namespace drivetest
