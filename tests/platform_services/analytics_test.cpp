/*
 * Checks how analytics events become JSON lines and when they reach the file: on an explicit
 * flush, on the interval, or when the service is destroyed. Events move from a pending list in
 * memory to a file that grows by appending, so the tests compare the pending count with the number
 * of lines on disk. The fixture pins the process-wide clock and gives it back afterwards. An
 * interval of one hour keeps the timed flush out of the tests that flush by hand.
 */
#include "platform/analytics/analytics_service.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/services/clock.h"
#include "platform/services/log.h"
#include "test_support.h"

namespace engine {
namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

// Works as an event count because every event ends in one newline and a newline inside a name is
// written as an escape.
std::size_t LineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class JsonLinesAnalyticsTest : public ::testing::Test {
 protected:
  JsonLinesAnalyticsTest() { Clock::Set(DateTime(2026, 12, 24, 18, 30, 5)); }
  ~JsonLinesAnalyticsTest() override { Clock::UseSystem(); }
  // The fixture never creates the "state" folder, so the service has to make it before the file
  // can be opened.
  std::filesystem::path File() const { return dir_.path() / "state" / "analytics.jsonl"; }
  TempDir dir_;
};

TEST_F(JsonLinesAnalyticsTest, AnEventIsOneJsonObjectWithNameParametersUtcTimeAndSession) {
  // The parameters go in as place, n and come out as n, place: the output is ordered by key.
  AnalyticsEvent event{"AD_BOOSTME", {{"place", "menu \"top\""}, {"n", "1"}},
                       DateTime(2026, 12, 24, 18, 30, 5)};
  EXPECT_EQ(JsonLinesAnalytics::ToJsonLine(event, "abc"),
            "{\"event\":\"AD_BOOSTME\",\"parameters\":{\"n\":\"1\",\"place\":\"menu "
            "\\\"top\\\"\"},\"utc\":\"2026-12-24T18:30:05Z\",\"session\":\"abc\"}\n");
  AnalyticsEvent control{"a\nb\x01", {}, DateTime(2026, 1, 2, 3, 4, 5)};
  EXPECT_EQ(JsonLinesAnalytics::ToJsonLine(control, "s"),
            "{\"event\":\"a\\nb\\u0001\",\"parameters\":{},\"utc\":\"2026-01-02T03:04:05Z\","
            "\"session\":\"s\"}\n");
}

TEST_F(JsonLinesAnalyticsTest, EventsWaitInMemoryUntilAFlushAppendsThemToTheFile) {
  JsonLinesAnalytics analytics(File(), std::chrono::hours(1));
  analytics.SendCustomEvent("AD_REVIVE", {});
  analytics.SendCustomEvent("AD_2XREWARD", {});
  EXPECT_FALSE(std::filesystem::exists(File())) << "nothing is written before a flush";
  EXPECT_EQ(analytics.PendingCount(), 2u);
  analytics.Flush();
  EXPECT_EQ(analytics.PendingCount(), 0u);
  const std::string text = ReadFile(File());
  EXPECT_EQ(LineCount(text), 2u);
  EXPECT_NE(text.find("\"event\":\"AD_REVIVE\""), std::string::npos);
  EXPECT_NE(text.find("\"session\":\"" + analytics.sessionId() + "\""), std::string::npos);
  // Two lines plus one makes three; a flush that rewrote the file would leave one.
  analytics.SendCustomEvent("AD_25GOLD", {});
  analytics.Flush();
  EXPECT_EQ(LineCount(ReadFile(File())), 3u) << "a flush appends, never rewrites";
}

TEST_F(JsonLinesAnalyticsTest, WhatIsStillHeldIsWrittenWhenTheServiceGoesAway) {
  {
    // The inner scope destroys the service before the file is read, and with no Flush call the
    // line can only come from the destructor.
    JsonLinesAnalytics analytics(File(), std::chrono::hours(1));
    analytics.SendCustomEvent("AD_INTERSTITIAL", {});
  }
  EXPECT_EQ(LineCount(ReadFile(File())), 1u);
}

TEST_F(JsonLinesAnalyticsTest, HeldEventsAreFlushedOnTheIntervalWithoutBeingAsked) {
  JsonLinesAnalytics analytics(File(), std::chrono::milliseconds(20));
  analytics.SendCustomEvent("AD_REFRESHDAILY", {});
  // Waits at most 500 x 10 ms = 5 s. The file is read straight after, so the pending count must
  // not reach zero before the line is written.
  for (int i = 0; i < 500 && analytics.PendingCount() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(analytics.PendingCount(), 0u);
  EXPECT_EQ(LineCount(ReadFile(File())), 1u);
}

TEST_F(JsonLinesAnalyticsTest, AFailedWriteIsLoggedAndTheEventsAreKeptForTheNextFlush) {
  // A folder where the file should be cannot be opened as a file, whoever runs the test.
  std::filesystem::create_directories(File());
  JsonLinesAnalytics analytics(File(), std::chrono::hours(1));
  analytics.SendCustomEvent("AD_BOOSTME", {});
  {
    Log::Capture log;
    analytics.Flush();
    EXPECT_TRUE(log.Contains(LogLevel::kError, "kept for the next flush"));
  }
  EXPECT_EQ(analytics.PendingCount(), 1u);
  // The folder is empty, so it can be removed and the same path can then be created as a file.
  std::filesystem::remove(File());
  analytics.Flush();
  EXPECT_EQ(analytics.PendingCount(), 0u);
  EXPECT_EQ(LineCount(ReadFile(File())), 1u);
}

TEST_F(JsonLinesAnalyticsTest, TwoRunsHaveDifferentSessionIds) {
  JsonLinesAnalytics first(File(), std::chrono::hours(1));
  JsonLinesAnalytics second(File(), std::chrono::hours(1));
  EXPECT_EQ(first.sessionId().size(), 32u);
  EXPECT_NE(first.sessionId(), second.sessionId());
}

}  // namespace
}  // namespace engine
