// The real `ringpaw` executable on bad and good command lines: a usage error is refused with a
// message naming the option and exit status 2 before anything runs; --help and --version
// print and exit 0.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
  // Stays -1 when the program could not be started, which no real exit status equals.
  int exitCode = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string.
std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs ringpaw with the arguments, stdin empty, with no display, saved data in a fresh folder.
Outcome Ringpaw(const std::vector<std::string>& arguments) {
  // The process id keeps test programs running side by side apart. Runs within one process share
  // the name, so the folder is emptied before each run and removed after it.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ringpaw-cli-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string outFile = (folder / "out.txt").string();
  const std::string errFile = (folder / "err.txt").string();

  std::vector<std::string> words{RINGPAW_EXECUTABLE};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `words`, so that list must be complete by now: a later
  // push_back could move the strings and leave argv dangling.
  for (std::string& w : words) argv.push_back(w.data());
  // posix_spawn finds the end of both lists by their null pointer.
  argv.push_back(nullptr);
  // These three entries are the child's whole environment; a DISPLAY set for the tests is not
  // inherited.
  std::vector<std::string> env{"XDG_DATA_HOME=" + (folder / "data").string(),
                               "HOME=" + folder.string(), "PATH=/usr/bin:/bin"};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // Output goes to files because it is read only after the child has ended; an unread pipe could
  // fill up and block the child for good.
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t child = 0;
  Outcome run;
  // posix_spawn returns an error number and not -1, so only 0 means that there is a child to wait
  // for.
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    // A signal may interrupt the wait, which is then repeated; any other error ends the loop.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Follows the shell's convention for a child killed by a signal: an abort, signal 6, gives
    // 134, so a crash cannot pass for status 0 or 2.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = Slurp(outFile);
  run.err = Slurp(errFile);
  std::filesystem::remove_all(folder);
  return run;
}

struct BadLine {
  const char* name;
  std::vector<std::string> arguments;
  const char* mentioned;  // the message must name what is wrong
};

TEST(RingpawCommandLine, AUsageErrorIsRefusedWithExitStatusTwoAndAMessage) {
  // Several rows sit just past a limit: 18446744073709551616 is 2^64, one more than 64 bits hold,
  // and 1e400 exceeds the largest double, about 1.8e308. "3:" has a valid time but an empty file
  // name.
  const BadLine lines[] = {
      {"screenshot at NaN seconds", {"--screenshot", "nan:F.png"}, "--screenshot"},
      {"screenshot at infinity", {"play", "--screenshot", "inf:F.png"}, "--screenshot"},
      {"screenshot beyond double", {"--screenshot", "1e400:F.png"}, "--screenshot"},
      {"screenshot without a file", {"--screenshot", "3:"}, "--screenshot"},
      {"screenshot before the start", {"--screenshot", "-1:F.png"}, "--screenshot"},
      {"infinite headless seconds", {"--headless", "--seconds", "inf"}, "--seconds"},
      {"headless seconds not a number", {"--headless", "--seconds", "nan"}, "--seconds"},
      {"negative headless seconds", {"--headless", "--seconds", "-2"}, "--seconds"},
      {"seed beyond 64 bits", {"--seed", "18446744073709551616"}, "--seed"},
      {"negative play seed", {"play", "--seed", "-3"}, "--seed"},
      {"drive seed not a number", {"drive", "--seed", "seven"}, "--seed"},
      {"sim seed beyond 64 bits", {"sim", "--seed", "99999999999999999999"}, "--seed"},
      {"sim time limit not a number", {"sim", "--time-limit", "nan"}, "--time-limit"},
      {"sim without matches", {"sim", "--matches", "0"}, "--matches"},
      {"unknown option", {"--frobnicate"}, "--frobnicate"},
      {"unknown subcommand", {"dance"}, "dance"},
  };
  for (const BadLine& line : lines) {
    // Adds the row's name to a failure message. The checks are EXPECT, so one failing row does not
    // stop the others.
    SCOPED_TRACE(line.name);
    const Outcome run = Ringpaw(line.arguments);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find(line.mentioned), std::string::npos) << run.err;
    // Besides naming the culprit, the message must point the user to --help.
    EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << "nothing ran";
  }
}

TEST(RingpawCommandLine, VersionAndHelpPrintAndExitZero) {
  const Outcome version = Ringpaw({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // Compares the whole output, so an extra line fails the test too.
  EXPECT_EQ(version.out, std::string("ringpaw ") + RINGPAW_VERSION + "\n");
  const Outcome help = Ringpaw({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
  // The subcommand has its own help, recognised here by an option of sim.
  const Outcome simHelp = Ringpaw({"sim", "--help"});
  EXPECT_EQ(simHelp.exitCode, 0);
  EXPECT_NE(simHelp.out.find("--matches"), std::string::npos) << simHelp.out;
}

// The seed is 2^64 - 1, the largest that fits and one below the value refused above. Zero seconds
// is a valid length, unlike the negative one, and keeps the run short.
TEST(RingpawCommandLine, PlayTakesEverySeedSimTakes) {
  const Outcome run =
      Ringpaw({"play", "--headless", "--seed", "18446744073709551615", "--seconds", "0"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
