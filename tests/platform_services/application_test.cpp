/*
 * Exercises the static application interface: opening addresses, finding the data directory, the
 * frame rate target and pause notifications. All of this is process-wide state, so the fixture
 * restores it after each test. Tests of address handling install a lambda as launcher, while tests
 * of the real launch keep the default one and place a script named xdg-open on PATH. That script
 * runs in its own process and reports through a file, which the test polls for.
 */
#include "platform/services/application.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/log.h"
#include "platform_services/test_support.h"

namespace engine {
namespace {

using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::WriteFile;

class ApplicationTest : public ::testing::Test {
 protected:
  // A launcher left behind would refer to locals of a finished test, and a leftover paused state
  // would turn the next RaisePause(true) into no change, so its listeners would hear nothing.
  void TearDown() override {
    Application::SetUrlLauncher(nullptr);
    Application::SetDataDirectory({});
    Application::SetTargetFrameRate(-1);
    Application::RaisePause(false);
  }
  Log::Capture log_;
};

TEST_F(ApplicationTest, VersionAndFrameRateTarget) {
  EXPECT_EQ(Application::version(), RINGPAW_PROJECT_VERSION);
  EXPECT_EQ(Application::targetFrameRate(), -1);
  Application::SetTargetFrameRate(60);
  EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST_F(ApplicationTest, OpenUrlPassesOnlyWebAndStoreAddressesToTheLauncher) {
  std::vector<std::string> launched;
  // An empty return value means the launch worked; other text is the reason it failed.
  Application::SetUrlLauncher([&](const std::string& url) {
    launched.push_back(url);
    return std::string();
  });
  struct Case {
    std::string url;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.com/ringpaw", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/A", true},
      {"market://details?id=com.tarnwick.ringpaw", true},
      {"https://example.com/?a=1&b='x';$(reboot)`id`", true},  // odd but harmless: one argument
      {"", false},
      {"example.com", false},
      {"ftp://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"market:", false},
      {"MARKET://details?id=com.tarnwick.ringpaw", true},
      {"market://details?id=ringpaw_2.app", true},
      {"market:evil", false},
      {"market://search?q=cats", false},
      {"market://details?id=", false},
      {"market://details?id=ringpaw", false},
      {"market://details?id=com..ringpaw", false},
      {"market://details?id=com.ringpaw.", false},
      {"market://details?id=com.1ringpaw", false},
      {"market://details?id=com.tarnwick.ringpaw&url=file:///etc/passwd", false},
      {"market://details?id=com.tarnwick.ringpaw/../../x", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--help", false},
      {"https://example.com/\x1b[2J", false},
      {"-https://example.com", false},
      {"https://example.com/" + std::string(9000, 'a'), false},
  };
  for (const Case& c : cases) {
    // One address is over 9000 characters long, so the trace shows only its beginning.
    SCOPED_TRACE(c.url.substr(0, 60));
    // Both records are emptied for each case, since an earlier launch or refusal would otherwise
    // count towards this one.
    launched.clear();
    log_.Clear();
    EXPECT_EQ(Application::OpenURL(c.url), c.opened);
    // An accepted address must reach the launcher once and unchanged, a refused one not at all.
    EXPECT_EQ(launched, c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    EXPECT_EQ(log_.Contains(LogLevel::kError, "OpenURL refused"), !c.opened);
  }
}

TEST_F(ApplicationTest, ARefusedAddressIsLoggedWithItsControlBytesEscaped) {
  Application::SetUrlLauncher([](const std::string&) { return std::string(); });
  EXPECT_FALSE(Application::OpenURL("https://example.com/\x1b[2J\nFAKE: line\x07"));
  // The address contains a newline, yet it must remain a single log entry.
  ASSERT_EQ(log_.Count(LogLevel::kError), 1u);
  EXPECT_TRUE(log_.Contains(LogLevel::kError, "https://example.com/\\x1b[2J\\x0aFAKE: line\\x07"));
  for (char c : {'\x1b', '\n', '\x07'})
    EXPECT_FALSE(log_.Contains(LogLevel::kError, std::string(1, c))) << int(c);
}

TEST_F(ApplicationTest, AFailedLaunchIsLoggedWithItsReason) {
  Application::SetUrlLauncher([](const std::string&) { return std::string("no browser"); });
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
  EXPECT_TRUE(log_.Contains(LogLevel::kError, "https://example.com"));
  EXPECT_TRUE(log_.Contains(LogLevel::kError, "no browser"));
}

// A stand-in xdg-open on PATH that writes down how it was called.
class FakeOpener {
 public:
  // The script writes its argument count and first argument to a .part file and then renames it. A
  // rename within one folder is atomic, so whoever sees the final name reads a complete note. The
  // execute bit is needed for the launch to find it runnable.
  FakeOpener() {
    const std::filesystem::path script = dir_.path() / "xdg-open";
    WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + Written().string() +
                          ".part'\nmv '" + Written().string() + ".part' '" + Written().string() +
                          "'\n");
    ::chmod(script.c_str(), 0755);
  }
  std::filesystem::path Written() const { return dir_.path() / "called-with"; }
  const std::filesystem::path& dir() const { return dir_.path(); }

  // The opener runs detached; wait (boundedly) for its note.
  std::string WaitForCall() const {
    // Gives up after 1000 x 10 ms = 10 s, so a launch that never happens fails the test instead of
    // hanging it.
    for (int i = 0; i < 1000 && !std::filesystem::exists(Written()); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ReadFile(Written());
  }

 private:
  TempDir dir_;
};

TEST_F(ApplicationTest, TheDefaultLauncherRunsXdgOpenWithTheAddressAsOneArgument) {
  FakeOpener opener;
  // The script's folder comes first so that it wins over an installed xdg-open; the system folders
  // stay because the script itself calls mv.
  const std::string path = opener.dir().string() + ":/usr/bin:/bin";
  ScopedEnv onPath("PATH", path.c_str());
  // This file would appear only if a shell expanded the address. ${IFS} takes the place of a
  // space, because an address with a real space is refused before launch.
  const std::string trap = (opener.dir() / "shell-ran").string();
  // Through a shell, this would run touch; through execvp it is just text.
  const std::string url = "https://example.com/?q='a';$(touch${IFS}" + trap + ")&x=`id`";
  ASSERT_TRUE(Application::OpenURL(url));
  // The leading 1 is the argument count: the whole address arrived as one argument, with quotes
  // and dollar signs intact.
  EXPECT_EQ(opener.WaitForCall(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(trap));
  EXPECT_EQ(log_.Count(LogLevel::kError), 0u);
}

TEST_F(ApplicationTest, TheOpenerInheritsNoDescriptorOfTheGame) {
  TempDir dir;
  const std::filesystem::path listing = dir.path() / "descriptors";
  const std::filesystem::path script = dir.path() / "xdg-open";
  // $$ is the script's own process id, and ls -l prints the target of each descriptor link, so an
  // inherited file would show up by name.
  WriteFile(script, "#!/bin/sh\nls -l /proc/$$/fd > '" + listing.string() + ".part'\nmv '" +
                        listing.string() + ".part' '" + listing.string() + "'\n");
  ::chmod(script.c_str(), 0755);
  const std::string path = dir.path().string() + ":/usr/bin:/bin";
  ScopedEnv onPath("PATH", path.c_str());
  // A file the game has open without close-on-exec, as a library might leave one.
  const std::filesystem::path secret = dir.path() / "game-secret-file";
  WriteFile(secret, "x");
  const int fd = ::open(secret.c_str(), O_RDONLY);
  // Numbers 0 to 2 are the standard streams, which the opener may keep, so the test file must lie
  // above them.
  ASSERT_GE(fd, 3);
  ASSERT_TRUE(Application::OpenURL("https://example.com"));
  for (int i = 0; i < 1000 && !std::filesystem::exists(listing); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::close(fd);
  const std::string descriptors = ReadFile(listing);
  // An empty listing would let the next check pass without proving anything.
  ASSERT_FALSE(descriptors.empty());
  EXPECT_EQ(descriptors.find("game-secret-file"), std::string::npos) << descriptors;
}

TEST_F(ApplicationTest, AMissingXdgOpenIsLogged) {
  TempDir empty;
  ScopedEnv onPath("PATH", empty.path().c_str());
  // The launch happens in another process, yet a failed exec has to come back to the caller as
  // false along with the system's error text.
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
  EXPECT_TRUE(log_.Contains(LogLevel::kError, "xdg-open"));
  EXPECT_TRUE(log_.Contains(LogLevel::kError, "No such file"));
}

TEST_F(ApplicationTest, DataDirectoryFollowsXdgThenHome) {
  struct Case {
    const char* xdgDataHome;  // null: unset
    const char* home;
    const char* expected;
  };
  // Only an absolute XDG_DATA_HOME is used; unset, empty and relative values fall back to
  // .local/share under HOME. The game's folder name is added in either case.
  const Case cases[] = {
      {"/data/xdg", "/home/cat", "/data/xdg/ringpaw"},
      {nullptr, "/home/cat", "/home/cat/.local/share/ringpaw"},
      {"", "/home/cat", "/home/cat/.local/share/ringpaw"},
      {"relative/path", "/home/cat", "/home/cat/.local/share/ringpaw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdgDataHome != nullptr ? c.xdgDataHome : "(unset)");
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(Application::DataDirectory(), std::filesystem::path(c.expected));
  }
}

TEST_F(ApplicationTest, DataDirectoryCanBeOverriddenAndRestored) {
  ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
  // The override beats XDG_DATA_HOME and is used as given, with no folder name added.
  Application::SetDataDirectory("/tmp/elsewhere");
  EXPECT_EQ(Application::DataDirectory(), std::filesystem::path("/tmp/elsewhere"));
  Application::SetDataDirectory({});
  EXPECT_EQ(Application::DataDirectory(), std::filesystem::path("/data/xdg/ringpaw"));
}

TEST_F(ApplicationTest, PauseListenersHearChangesInOrderWhileTheirTokenLives) {
  std::vector<std::string> heard;
  // The token holds the registration, so it has to be kept in a variable for as long as the
  // listener should hear anything.
  auto first = Application::AddPauseListener(
      [&](bool paused) { heard.push_back(std::string("first ") + (paused ? "on" : "off")); });
  {
    auto second = Application::AddPauseListener(
        [&](bool paused) { heard.push_back(std::string("second ") + (paused ? "on" : "off")); });
    Application::RaisePause(true);
    Application::RaisePause(true);  // no change: not passed on
    EXPECT_TRUE(Application::isPaused());
  }
  // The second token went out of scope with the block, so only the first listener hears this
  // change.
  Application::RaisePause(false);
  first.Reset();
  // This is a real change, but no listener is left, which is why the expected list ends with
  // "first off".
  Application::RaisePause(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"first on", "second on", "first off"}));
}

TEST_F(ApplicationTest, PauseListenersMayAddAndRemoveListenersWhileBeingCalled) {
  std::vector<std::string> heard;
  Application::PauseListenerToken victim;
  Application::PauseListenerToken latecomer;
  // Listeners run in the order they were added. In the first round this one drops the victim
  // before its turn, so the victim is never called, and the listener it adds has to wait for the
  // next round.
  auto remover = Application::AddPauseListener([&](bool) {
    heard.push_back("remover");
    victim.Reset();
    // Without this check each round would register a fresh latecomer in place of the old one.
    if (!latecomer.active()) {
      latecomer = Application::AddPauseListener([&](bool) { heard.push_back("latecomer"); });
    }
  });
  victim = Application::AddPauseListener([&](bool) { heard.push_back("victim"); });
  Application::RaisePause(true);
  EXPECT_EQ(heard, std::vector<std::string>{"remover"});
  // Goes back to false because only a change of state is passed on.
  Application::RaisePause(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"remover", "remover", "latecomer"}));
}

TEST_F(ApplicationTest, AMovedTokenKeepsTheListener) {
  int calls = 0;
  Application::PauseListenerToken kept;
  {
    auto token = Application::AddPauseListener([&](bool) { ++calls; });
    // The moved-from token dies at the end of the block, and its destruction must not remove the
    // listener that now belongs to kept.
    kept = std::move(token);
  }
  Application::RaisePause(true);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
