#include "platform/services/log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {
namespace {

// The sink is swapped rarely and read on every line: readers take a reference under a short
// lock and call it outside, so a sink that logs (or a slow one) never blocks the others.
struct SinkSlot {
  std::mutex mutex;
  std::shared_ptr<const LogSink> sink = std::make_shared<const LogSink>(&Log::WriteToStderr);
};

SinkSlot& CurrentSink() {
  static SinkSlot slot;
  return slot;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  std::shared_ptr<const LogSink> sink;
  {
    std::lock_guard lock(CurrentSink().mutex);
    sink = CurrentSink().sink;
  }
  if (sink && *sink) (*sink)(level, line);
}

LogSink Log::SetSink(LogSink sink) {
  auto next = std::make_shared<const LogSink>(std::move(sink));
  std::lock_guard lock(CurrentSink().mutex);
  std::shared_ptr<const LogSink> previous = std::exchange(CurrentSink().sink, std::move(next));
  return previous ? *previous : LogSink{};
}

void Log::UseStderr() {
  SetSink(&Log::WriteToStderr);
}

void Log::WriteToStderr(LogLevel level, std::string_view line) {
  // One stdio call per line so lines from two threads never interleave.
  std::fprintf(stderr, "[%s] %.*s\n", level == LogLevel::kError ? "error" : "info",
               static_cast<int>(line.size()), line.data());
}

struct Log::Capture::State {
  mutable std::mutex mutex;
  std::vector<Line> lines;
};

Log::Capture::Capture() : state_(std::make_shared<State>()) {
  // The sink holds the state by shared pointer: a line still being delivered on another
  // thread when the capture ends writes into live memory.
  previous_ = SetSink([state = state_](LogLevel level, std::string_view line) {
    std::lock_guard lock(state->mutex);
    state->lines.push_back(Line{level, std::string(line)});
  });
}

Log::Capture::~Capture() {
  SetSink(std::move(previous_));
}

std::vector<Log::Line> Log::Capture::Lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

std::size_t Log::Capture::Count(LogLevel level) const {
  std::lock_guard lock(state_->mutex);
  std::size_t count = 0;
  for (const Line& line : state_->lines) count += line.level == level ? 1 : 0;
  return count;
}

bool Log::Capture::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(state_->mutex);
  for (const Line& line : state_->lines) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void Log::Capture::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace engine
