#pragma once
// Frame timing for `ringpaw play --frame-stats N`: the wall time of each frame, the process's
// CPU time over the same span and its peak resident memory, summed up in one line.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace engine::desktop {

struct FrameStatsSummary {
  std::size_t frames = 0;
  double medianMs = 0.0;
  double p90Ms = 0.0;
  double p99Ms = 0.0;
  double maxMs = 0.0;
  double fps = 0.0;         // frames over the wall time they took
  double cpuPercent = 0.0;  // process CPU time over wall time; 100 is one core busy
  double residentMb = 0.0;  // peak resident memory of the process
};

// Nearest-rank percentiles of frame durations in milliseconds; wall and CPU seconds cover the
// same frames. No frames give a summary of zeros.
FrameStatsSummary SummariseFrames(std::vector<double> frameMs, double wallSeconds,
                                  double cpuSeconds, double residentMb);

// "600 frames: median 12.1 ms, p90 14.0 ms, p99 17.9 ms, max 21.3 ms, 61.2 fps, 180 % CPU,
// 140 MB resident"
std::string FormatFrameStats(const FrameStatsSummary& summary);

// Counts frames as they are shown: Begin() once when counting starts, FrameShown() after each
// frame is on screen, Summary() at the end.
class FrameStatsRecorder {
 public:
  void Begin();
  void FrameShown();
  bool Started() const { return started_; }
  std::size_t Frames() const { return frameMs_.size(); }
  FrameStatsSummary Summary() const;

 private:
  using Clock = std::chrono::steady_clock;
  bool started_ = false;
  Clock::time_point begin_{};
  Clock::time_point last_{};
  double cpuAtBegin_ = 0.0;
  double cpuAtLast_ = 0.0;
  std::vector<double> frameMs_;
};

// CPU seconds this process has used (all threads) and its peak resident memory.
double ProcessCpuSeconds();
double PeakResidentMegabytes();

}  // namespace engine::desktop
