// The command line of `ringpaw sim`: values land in the options, bad ones are refused with a
// message that names the option.
#include "app/sim/sim_options.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/sim/sim.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;  // table cases print as their names

// One line sets eight options, so a value landing in the wrong field shows up. --no-progress takes
// no value, and --jobs straight after it must still be read as an option of its own.
TEST(SimCommandLine, ValuesReachTheOptions) {
  app::sim::SimOptions options;
  std::string error;
  ASSERT_TRUE(app::sim::ParseSimArguments(
      {"--matches", "12", "--seed", "99", "--bots", "23", "--data-dir", "/tmp/saves", "--json",
       "out.json", "--time-limit", "45.5", "--no-progress", "--jobs", "6"},
      &options, &error))
      << error;
  EXPECT_EQ(options.matches, 12);
  // The seed is optional, and an empty optional equals no number, so this also fails when the seed
  // was never set.
  EXPECT_EQ(options.seed, 99u);
  EXPECT_EQ(options.bots, 23);
  EXPECT_EQ(options.dataDirectory, "/tmp/saves");
  EXPECT_EQ(options.jsonFile, "out.json");
  EXPECT_DOUBLE_EQ(options.timeLimitSeconds, 45.5);
  EXPECT_FALSE(options.progress);
  EXPECT_EQ(options.jobs, 6);
}

TEST(SimCommandLine, TheLargestSixtyFourBitSeedIsAccepted) {
  app::sim::SimOptions options;
  std::string error;
  // This is 2^64 - 1. Parsing it as a signed number would overflow, and going through a double
  // would round it up to 2^64.
  ASSERT_TRUE(app::sim::ParseSimArguments({"--seed", "18446744073709551615"}, &options, &error))
      << error;
  EXPECT_EQ(options.seed, 18446744073709551615u);
}

TEST(SimCommandLine, LeftOutOptionsKeepTheirDefaults) {
  app::sim::SimOptions options;
  std::string error;
  ASSERT_TRUE(app::sim::ParseSimArguments({}, &options, &error)) << error;
  // Comparing with a fresh object keeps the test valid when the default number of matches changes.
  const app::sim::SimOptions defaults;
  EXPECT_EQ(options.matches, defaults.matches);
  EXPECT_FALSE(options.seed.has_value());
  EXPECT_FALSE(options.bots.has_value());
  EXPECT_TRUE(options.dataDirectory.empty());
  EXPECT_TRUE(options.jsonFile.empty());
  EXPECT_TRUE(options.progress);
  // Zero stands for "not chosen" in the struct only: typed as --jobs 0 it is refused, as the
  // NoWorkers case below checks.
  EXPECT_EQ(options.jobs, 0) << "one worker per processor";
}

// The steps build on one object, so each limit is met with the earlier settings still in place: 8
// jobs for 100000 matches give 8, the same 8 jobs for 3 matches give 3, and a data directory
// brings that down to 1.
TEST(SimCommandLine, WorkersAreOnePerProcessorAtMostOnePerMatchAndOneOnSavedDataOnDisk) {
  app::sim::SimOptions options;
  options.matches = 100000;
  // With jobs still 0 the count depends on the machine, so only the lower bound can be checked.
  EXPECT_GE(app::sim::WorkersFor(options), 1);
  options.jobs = 8;
  EXPECT_EQ(app::sim::WorkersFor(options), 8);
  options.matches = 3;
  EXPECT_EQ(app::sim::WorkersFor(options), 3);
  options.dataDirectory = "/tmp/saves";
  EXPECT_EQ(app::sim::WorkersFor(options), 1);
}

struct BadLine {
  const char* name;
  std::vector<std::string> arguments;
  const char* mentioned;  // the message must name what is wrong
};

class SimBadCommandLine : public testing::TestWithParam<BadLine> {};

TEST_P(SimBadCommandLine, IsRefusedWithAMessageNamingTheProblem) {
  app::sim::SimOptions options;
  std::string error;
  // An expectation rather than an assertion, so the message is still checked when a bad line is
  // wrongly accepted.
  EXPECT_FALSE(app::sim::ParseSimArguments(GetParam().arguments, &options, &error));
  EXPECT_NE(error.find(GetParam().mentioned), std::string::npos) << error;
}

// Several cases sit right at a limit: the seed 18446744073709551616 is one more than the largest
// accepted above, and the bot count is built from kMaxBots so that it follows the constant. "nan"
// needs its own case because the usual number parsers read it as a valid floating-point value.
INSTANTIATE_TEST_SUITE_P(
    Lines, SimBadCommandLine,
    testing::Values(BadLine{"NoMatches", {"--matches", "0"}, "--matches"},
                    BadLine{"MatchesNotANumber", {"--matches", "many"}, "--matches"},
                    BadLine{"MatchesWithoutValue", {"--matches"}, "--matches"},
                    BadLine{"NoBots", {"--bots", "0"}, "--bots"},
                    BadLine{"MoreBotsThanAPlatformHolds",
                            {"--bots", std::to_string(app::sim::kMaxBots + 1)},
                            "--bots"},
                    BadLine{"NegativeSeed", {"--seed", "-3"}, "--seed"},
                    BadLine{"SeedBeyondSixtyFourBits", {"--seed", "18446744073709551616"},
                            "--seed"},
                    BadLine{"SeedNotWhole", {"--seed", "1e3"}, "--seed"},
                    BadLine{"TimeLimitNotANumber", {"--time-limit", "nan"}, "--time-limit"},
                    BadLine{"NoWorkers", {"--jobs", "0"}, "--jobs"},
                    BadLine{"NoTimeLimit", {"--time-limit", "0"}, "--time-limit"},
                    BadLine{"UnknownOption", {"--frobnicate"}, "--frobnicate"},
                    BadLine{"StrayArgument", {"fifty"}, "fifty"}),
    testsupport::CaseName());

TEST(SimCommand, AJsonFileThatCannotBeWrittenIsRefusedBeforeAnyMatch) {
  app::sim::SimOptions options;
  options.matches = 1000;  // would take minutes if it were played
  options.jsonFile = "/nonexistent-ringpaw-dir/figures.json";
  options.progress = false;
  testing::internal::CaptureStderr();
  const int exitCode = app::sim::RunSim(options);
  // Fetching the text also ends the capture, which has to happen before another one can start.
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(exitCode, 0);
  EXPECT_NE(message.find("/nonexistent-ringpaw-dir/figures.json"), std::string::npos) << message;
}

TEST(SimCommand, AJsonPathThatIsASymlinkIsNeverWrittenThrough) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ringpaw-sim-link-" + std::to_string(::getpid()));
  // Process ids are reused, and create_symlink throws if the link is left over from an earlier
  // run.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path victim = folder / "victim.json";
  const std::filesystem::path link = folder / "figures.json";
  // The victim does not exist, so the link dangles. Opening the link for writing in the ordinary
  // way would create the victim, which is what the check at the end looks for.
  std::filesystem::create_symlink(victim, link);
  app::sim::SimOptions options;
  options.jsonFile = link;
  options.mapId = "MAP_NO_SUCH_PLACE";  // refused after the path check, before any match
  options.progress = false;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_NE(app::sim::RunSim(options), 0);
  // The text is not needed, but the call is: it ends the capture of standard output.
  testing::internal::GetCapturedStdout();
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("MAP_NO_SUCH_PLACE"), std::string::npos) << message;
  EXPECT_FALSE(std::filesystem::exists(victim)) << "nothing was created through the link";
  // is_symlink looks at the link itself and not its target, so it holds for a dangling link and
  // fails if the link was deleted or replaced by a regular file.
  EXPECT_TRUE(std::filesystem::is_symlink(link)) << "a run without figures leaves the path alone";
  std::filesystem::remove_all(folder);
}

}  // namespace
