/*
 * Measures how long shown frames take and condenses them into percentiles, rates and one line of
 * text. The recorder keeps a duration per frame and moves its end marks for wall and CPU time at
 * each one, so both spans end at the last shown frame, not when Summary is called.
 */
#include "app/desktop/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine::desktop {

namespace {

// The smallest duration that at least `percent` of the frames do not exceed.
double NearestRank(const std::vector<double>& sorted, double percent) {
  // Ranks count from 1: with 10 frames, p99 gives ceil(9.9) = 10, the slowest frame. The list must
  // be sorted and not empty.
  const auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * sorted.size()));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

FrameStatsSummary SummariseFrames(std::vector<double> frameMs, double wallSeconds,
                                  double cpuSeconds, double residentMb) {
  FrameStatsSummary summary;
  summary.residentMb = residentMb;
  // With no frames only the memory figure is filled in.
  if (frameMs.empty()) return summary;
  std::sort(frameMs.begin(), frameMs.end());
  summary.frames = frameMs.size();
  summary.medianMs = NearestRank(frameMs, 50.0);
  summary.p90Ms = NearestRank(frameMs, 90.0);
  summary.p99Ms = NearestRank(frameMs, 99.0);
  summary.maxMs = frameMs.back();
  // A zero span leaves both rates at 0 instead of dividing by it.
  if (wallSeconds > 0.0) {
    summary.fps = static_cast<double>(frameMs.size()) / wallSeconds;
    summary.cpuPercent = 100.0 * cpuSeconds / wallSeconds;
  }
  return summary;
}

std::string FormatFrameStats(const FrameStatsSummary& s) {
  char line[256];
  std::snprintf(line, sizeof(line),
                "%zu frames: median %.1f ms, p90 %.1f ms, p99 %.1f ms, max %.1f ms, %.1f fps, "
                "%.0f %% CPU, %.0f MB resident",
                s.frames, s.medianMs, s.p90Ms, s.p99Ms, s.maxMs, s.fps, s.cpuPercent,
                s.residentMb);
  return line;
}

void FrameStatsRecorder::Begin() {
  started_ = true;
  begin_ = last_ = Clock::now();
  // Calling Begin again drops the earlier frames and starts a new span.
  cpuAtBegin_ = cpuAtLast_ = ProcessCpuSeconds();
  frameMs_.clear();
}

void FrameStatsRecorder::FrameShown() {
  if (!started_) return;
  const Clock::time_point now = Clock::now();
  // The first frame is timed from Begin, so the durations add up to the wall time.
  frameMs_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
  last_ = now;
  cpuAtLast_ = ProcessCpuSeconds();
}

FrameStatsSummary FrameStatsRecorder::Summary() const {
  const double wall = std::chrono::duration<double>(last_ - begin_).count();
  // The memory figure is the peak of the whole process so far, including the time before Begin.
  return SummariseFrames(frameMs_, wall, cpuAtLast_ - cpuAtBegin_,
                         PeakResidentMegabytes());
}

double ProcessCpuSeconds() {
  timespec t{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0.0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double PeakResidentMegabytes() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace engine::desktop
