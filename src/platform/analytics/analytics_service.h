#pragma once
// The analytics-events service: named custom events with a parameter map, batched and sent on
// a flush. One shared instance; until a front end installs one, events go nowhere.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/services/date_time.h"

namespace engine {

using AnalyticsParameters = std::map<std::string, std::string>;

struct AnalyticsEvent {
  std::string name;
  AnalyticsParameters parameters;
  DateTime utcTime;
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void SendCustomEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
  // Sends what is held now.
  virtual void Flush() = 0;

  static AnalyticsService& Instance();
  // None installs the one that drops every event (analytics switched off).
  static void Install(std::unique_ptr<AnalyticsService> service);
};

// Analytics switched off: every event is dropped.
class NoAnalytics final : public AnalyticsService {
 public:
  void SendCustomEvent(std::string_view, const AnalyticsParameters&) override {}
  void Flush() override {}
};

// Keeps the events (tests, runs that save nothing).
class InMemoryAnalytics final : public AnalyticsService {
 public:
  void SendCustomEvent(std::string_view name, const AnalyticsParameters& parameters) override;
  void Flush() override;
  std::vector<AnalyticsEvent> pending;
  std::vector<AnalyticsEvent> flushed;
  int flushCount = 0;
};

// The desktop's service: one JSON object per event appended to a file (name, parameters, UTC
// time, the run's session id), held in memory until a flush, which comes when asked for, every
// `flushInterval` from a thread of its own, and when the service goes away. A write that fails
// is logged and the events are kept for the next flush.
class JsonLinesAnalytics final : public AnalyticsService {
 public:
  explicit JsonLinesAnalytics(std::filesystem::path file,
                              std::chrono::milliseconds flushInterval = std::chrono::seconds(30));
  ~JsonLinesAnalytics() override;

  void SendCustomEvent(std::string_view name, const AnalyticsParameters& parameters) override;
  void Flush() override;

  const std::string& sessionId() const { return sessionId_; }
  std::size_t PendingCount() const;
  // One line of the file for an event.
  static std::string ToJsonLine(const AnalyticsEvent& event, std::string_view sessionId);

 private:
  void FlushLocked();
  void RunFlusher();

  std::filesystem::path file_;
  std::chrono::milliseconds interval_;
  std::string sessionId_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::vector<AnalyticsEvent> pending_;
  std::thread flusher_;
};

}  // namespace engine
