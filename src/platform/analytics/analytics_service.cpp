/*
 * Holds the process-wide analytics service and the two implementations that store events, one in
 * memory and one in a file of JSON lines. Sending stamps an event with the UTC time and only
 * queues it. In the file version one write routine empties the queue, reached from an explicit
 * flush, from the timer thread and from the destructor. A single mutex guards the queue and the
 * stop flag and stays held during a write, so a sender may wait for the disk.
 */
#include "platform/analytics/analytics_service.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/services/clock.h"
#include "platform/services/log.h"

namespace engine {

namespace {

// Built on first use, so start-up code elsewhere may call in at any time. The pointer is never
// null, which lets Instance() dereference it unchecked.
std::unique_ptr<AnalyticsService>& SharedAnalytics() {
  static std::unique_ptr<AnalyticsService> service = std::make_unique<NoAnalytics>();
  return service;
}

void AppendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
          out += escaped;
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

std::string UtcText(DateTime t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.Year(), t.Month(), t.Day(),
                t.Hour(), t.Minute(), t.Second());
  return text;
}

// A session id is only there to group the events of one run; it needs to differ between runs,
// not to be secret, and must not draw from the game's seeded generator.
std::string NewSessionId() {
  std::random_device device;
  // The cast comes before the shift because shifting a 32-bit value by 32 is undefined.
  std::mt19937_64 bits((static_cast<std::uint64_t>(device()) << 32) ^ device());
  char text[40];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(bits()),
                static_cast<unsigned long long>(bits()));
  return text;
}

}  // namespace

AnalyticsService& AnalyticsService::Instance() { return *SharedAnalytics(); }

// The replaced service is destroyed here, so a reference obtained earlier from Instance() must not
// be used afterwards.
void AnalyticsService::Install(std::unique_ptr<AnalyticsService> service) {
  SharedAnalytics() = service ? std::move(service) : std::make_unique<NoAnalytics>();
}

void InMemoryAnalytics::SendCustomEvent(std::string_view name,
                                        const AnalyticsParameters& parameters) {
  pending.push_back({std::string(name), parameters, Clock::UtcNow()});
}

void InMemoryAnalytics::Flush() {
  ++flushCount;
  flushed.insert(flushed.end(), pending.begin(), pending.end());
  pending.clear();
}

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file,
                                       std::chrono::milliseconds flushInterval)
    : file_(std::move(file)), interval_(flushInterval), sessionId_(NewSessionId()) {
  // Started in the body, once every member the thread reads has been constructed.
  flusher_ = std::thread([this] { RunFlusher(); });
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  {
    // Setting the flag under the mutex keeps the flusher from missing it between its check and its
    // sleep. The lock must end before join(), since the flusher needs the mutex to wake and leave.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  flusher_.join();
  std::lock_guard lock(mutex_);
  FlushLocked();
}

void JsonLinesAnalytics::SendCustomEvent(std::string_view name,
                                         const AnalyticsParameters& parameters) {
  // Built before locking, so the copying does not hold up other threads.
  AnalyticsEvent event{std::string(name), parameters, Clock::UtcNow()};
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(event));
}

void JsonLinesAnalytics::Flush() {
  std::lock_guard lock(mutex_);
  FlushLocked();
}

std::size_t JsonLinesAnalytics::PendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

// An event "start" with level 3 gives {"event":"start","parameters":{"level":"3"},...}: values are
// always strings, and keys come in the map's sorted order.
std::string JsonLinesAnalytics::ToJsonLine(const AnalyticsEvent& event,
                                           std::string_view sessionId) {
  std::string line = "{\"event\":";
  AppendJsonString(line, event.name);
  line += ",\"parameters\":{";
  bool first = true;
  for (const auto& [key, value] : event.parameters) {
    if (!first) line.push_back(',');
    first = false;
    AppendJsonString(line, key);
    line.push_back(':');
    AppendJsonString(line, value);
  }
  line += "},\"utc\":";
  AppendJsonString(line, UtcText(event.utcTime));
  line += ",\"session\":";
  AppendJsonString(line, sessionId);
  line += "}\n";
  return line;
}

// The caller must hold mutex_, which is not recursive. The queue is cleared only after the stream
// has been flushed without error.
void JsonLinesAnalytics::FlushLocked() {
  if (pending_.empty()) return;
  std::string text;
  for (const AnalyticsEvent& e : pending_) text += ToJsonLine(e, sessionId_);
  // Not examined: if the folder could not be made, opening the file fails and that is reported
  // below.
  std::error_code error;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), error);
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (out) out.flush();
  if (!out) {
    Log::Error("Analytics events could not be written to " + file_.string() + "; " +
               std::to_string(pending_.size()) + " kept for the next flush");
    return;
  }
  pending_.clear();
}

void JsonLinesAnalytics::RunFlusher() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // The mutex is released while waiting and held again on return. True means stopping, and the
    // destructor writes the remainder; false means the interval passed.
    if (wake_.wait_for(lock, interval_, [this] { return stopping_; })) break;
    FlushLocked();
  }
}

}  // namespace engine
