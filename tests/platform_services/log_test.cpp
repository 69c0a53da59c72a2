/*
 * Checks that log lines go to whichever sink is current. A Capture gathers them with their level
 * while it lives, SetSink hands back the sink it replaces, and the stderr and silent sinks are
 * judged by what reaches the process's stderr. The sink is shared state, so a test's choice of it
 * lasts beyond the test unless it is put back.
 */
#include "platform/services/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Log, CaptureCollectsLinesWithTheirLevel) {
  Log::Capture capture;
  Log::Info("Seconds Left: 12");
  Log::Error("NOT ENOUGH COINS!");
  const std::vector<Log::Line> lines = capture.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, LogLevel::kInfo);
  EXPECT_EQ(lines[0].text, "Seconds Left: 12");
  EXPECT_EQ(lines[1].level, LogLevel::kError);
  EXPECT_EQ(lines[1].text, "NOT ENOUGH COINS!");
  EXPECT_EQ(capture.Count(LogLevel::kError), 1u);
  EXPECT_TRUE(capture.Contains(LogLevel::kError, "COINS"));
  EXPECT_FALSE(capture.Contains(LogLevel::kInfo, "COINS"));
  capture.Clear();
  EXPECT_TRUE(capture.Lines().empty());
}

TEST(Log, CapturesNestAndPutThePreviousSinkBack) {
  std::vector<std::string> seen;
  // The lambda holds seen by reference, so the earlier sink has to be back before seen goes out of
  // scope.
  const LogSink before =
      Log::SetSink([&](LogLevel, std::string_view line) { seen.emplace_back(line); });
  {
    Log::Capture outer;
    {
      Log::Capture inner;
      Log::Info("inner");
      EXPECT_EQ(inner.Count(LogLevel::kInfo), 1u);
    }
    Log::Info("outer");
    ASSERT_EQ(outer.Lines().size(), 1u);
    EXPECT_EQ(outer.Lines()[0].text, "outer");
  }
  Log::Info("after");
  Log::SetSink(before);
  // Neither inner nor outer passes its lines on to the sink beneath.
  EXPECT_EQ(seen, std::vector<std::string>{"after"});
}

TEST(Log, TheDefaultSinkWritesLevelTaggedLinesToStderr) {
  Log::UseStderr();
  ::testing::internal::CaptureStderr();
  Log::Info("Seconds Left: 3");
  Log::Error("No characters found!");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[info] Seconds Left: 3\n[error] No characters found!\n");
}

TEST(Log, SilenceDropsEverything) {
  Log::Silence();
  ::testing::internal::CaptureStderr();
  Log::Error("dropped");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  Log::UseStderr();
}

}  // namespace
}  // namespace engine
