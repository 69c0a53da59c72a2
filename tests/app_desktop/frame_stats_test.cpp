// The frame-timing line that `ringpaw play --frame-stats` ends with.
#include "app/desktop/frame_stats.h"

#include <gtest/gtest.h>

#include <numeric>

namespace engine::desktop {
namespace {

TEST(FrameStats, PercentilesAreNearestRankOfTheSortedFrames) {
  // 100 frames of 1..100 ms, shuffled: the n-th percentile is n ms.
  std::vector<double> frames(100);
  std::iota(frames.begin(), frames.end(), 1.0);
  std::swap(frames[3], frames[97]);
  std::swap(frames[0], frames[60]);
  // After the frames come wall seconds, CPU seconds and resident megabytes. That gives 100 / 5 =
  // 20 fps and 10 / 5 = 200 % CPU; more than 100 % means that several cores were busy.
  const FrameStatsSummary s = SummariseFrames(frames, 5.0, 10.0, 120.0);
  EXPECT_EQ(s.frames, 100u);
  EXPECT_DOUBLE_EQ(s.medianMs, 50.0);
  EXPECT_DOUBLE_EQ(s.p90Ms, 90.0);
  EXPECT_DOUBLE_EQ(s.p99Ms, 99.0);
  EXPECT_DOUBLE_EQ(s.maxMs, 100.0);
  EXPECT_DOUBLE_EQ(s.fps, 20.0);
  EXPECT_DOUBLE_EQ(s.cpuPercent, 200.0);
  EXPECT_DOUBLE_EQ(s.residentMb, 120.0);
}

TEST(FrameStats, OneSlowFrameInFewShowsOnlyInTheTopPercentiles) {
  // Nearest rank rounds up: for five frames the median is rank 3 (from 2.5), while p90 (4.5) and
  // p99 (4.95) both land on rank 5, the slow frame.
  const FrameStatsSummary s = SummariseFrames({16.0, 16.0, 16.0, 16.0, 80.0}, 0.144, 0.1, 0.0);
  EXPECT_DOUBLE_EQ(s.medianMs, 16.0);
  EXPECT_DOUBLE_EQ(s.p90Ms, 80.0);
  EXPECT_DOUBLE_EQ(s.p99Ms, 80.0);
  EXPECT_DOUBLE_EQ(s.maxMs, 80.0);
}

TEST(FrameStats, NoFramesOrNoTimeGiveZerosRatherThanDivisionsByZero) {
  // Resident memory does not depend on frames or time, so it passes through even when there is
  // nothing to average.
  const FrameStatsSummary none = SummariseFrames({}, 1.0, 1.0, 90.0);
  EXPECT_EQ(none.frames, 0u);
  EXPECT_EQ(none.fps, 0.0);
  EXPECT_EQ(none.residentMb, 90.0);
  // Here there is a frame but no elapsed time. Both rates divide by that time, and 0 / 0 would
  // give NaN, which fails these comparisons.
  const FrameStatsSummary instant = SummariseFrames({0.0}, 0.0, 0.0, 0.0);
  EXPECT_EQ(instant.fps, 0.0);
  EXPECT_EQ(instant.cpuPercent, 0.0);
}

TEST(FrameStats, TheLineReadsLikeABenchmarkResult) {
  FrameStatsSummary s;
  s.frames = 600;
  s.medianMs = 12.06;
  s.p90Ms = 14.0;
  s.p99Ms = 17.94;
  s.maxMs = 21.3;
  s.fps = 61.23;
  s.cpuPercent = 180.4;
  s.residentMb = 140.2;
  // Times and fps are rounded to one decimal, CPU and memory to whole numbers: 12.06 becomes 12.1,
  // 17.94 becomes 17.9 and 180.4 becomes 180.
  EXPECT_EQ(FormatFrameStats(s),
            "600 frames: median 12.1 ms, p90 14.0 ms, p99 17.9 ms, max 21.3 ms, 61.2 fps, "
            "180 % CPU, 140 MB resident");
}

TEST(FrameStats, TheRecorderCountsOnlyFramesAfterItBegins) {
  FrameStatsRecorder recorder;
  // A frame shown before Begin is dropped and does not start the recorder by itself.
  recorder.FrameShown();
  EXPECT_FALSE(recorder.Started());
  EXPECT_EQ(recorder.Frames(), 0u);
  recorder.Begin();
  recorder.FrameShown();
  recorder.FrameShown();
  EXPECT_EQ(recorder.Frames(), 2u);
  const FrameStatsSummary s = recorder.Summary();
  EXPECT_EQ(s.frames, 2u);
  // These durations come from a real clock, so the test checks only their order and no fixed
  // values.
  EXPECT_GE(s.maxMs, s.medianMs);
  EXPECT_GT(s.residentMb, 0.0) << "a running process has resident memory";
}

}  // namespace
}  // namespace engine::desktop
