/*
 * Plays the advert SDK's part with two threads. Calls on the main thread change what is on screen
 * at once and queue a report, which is a handler with the states it will receive. The worker takes
 * the reports in order, waits out the delay and calls the handler. The advert, its handler and the
 * banner flag belong to the main thread, while the queue, busy_ and stopping_ are touched only
 * under mutex_.
 */
#include "platform/sdk/demo_native_sdk.h"

#include <chrono>

#include "platform/services/log.h"

namespace engine {

namespace {
constexpr int kError = 0, kSucc = 1, kShow = 2, kClose = 3;
}  // namespace

DemoNativeSdk::DemoNativeSdk(int channel, std::string serviceEmail)
    : channel_(channel), serviceEmail_(std::move(serviceEmail)) {
  // Started in the body, once the mutex, the conditions and the queue that RunWorker uses have
  // been built.
  worker_ = std::thread([this] { RunWorker(); });
}

// Reports still queued are made before the thread ends, so handlers can run on the worker while
// this waits in join.
DemoNativeSdk::~DemoNativeSdk() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

DemoNativeSdk* DemoNativeSdk::Installed() {
  return dynamic_cast<DemoNativeSdk*>(NativeSdk::Installed());
}

int DemoNativeSdk::CallInt(std::string_view method) {
  if (method == "getChannel") return channel_;
  Log::Error("The advert demo has no method " + std::string(method));
  return 0;
}

std::optional<std::string> DemoNativeSdk::CallString(std::string_view method) {
  if (method == "getServiceEmail") return serviceEmail_;
  Log::Error("The advert demo has no method " + std::string(method));
  return std::nullopt;
}

void DemoNativeSdk::CallVoid(std::string_view method) {
  if (method == "hideInter") {
    if (current_ && current_->kind == Kind::kInterstitial) Close(current_->id);
  } else if (method == "hideBanner") {
    banner_ = false;
  } else if (method == "showPrivacy" || method == "jumpLeisureSubject") {
    Log::Info("The advert demo has no page to open for " + std::string(method));
  } else {
    Log::Error("The advert demo has no method " + std::string(method));
  }
}

void DemoNativeSdk::CallWithCallback(std::string_view method, NativeResultHandler onResult) {
  if (method == "showBanner") {
    banner_ = true;
    Send(std::move(onResult), {kShow});
    return;
  }
  Kind kind;
  if (method == "showVideo") {
    kind = Kind::kRewarded;
  } else if (method == "showInter" || method == "showInterVideo") {
    kind = Kind::kInterstitial;
  } else {
    Log::Error("The advert demo has no method " + std::string(method));
    Send(std::move(onResult), {kError});
    return;
  }
  // One full-screen advert at a time, as an SDK would refuse a second.
  if (current_) {
    Send(std::move(onResult), {kError});
    return;
  }
  current_ = OnScreen{nextId_++, kind};
  // A copy is kept because the Send below moves the handler away with SHOW; Finish or Close sends
  // this one with the ending.
  currentHandler_ = onResult;
  Send(std::move(onResult), {kShow});
}

std::optional<DemoNativeSdk::OnScreen> DemoNativeSdk::Current() const { return current_; }

bool DemoNativeSdk::BannerShown() const { return banner_; }

void DemoNativeSdk::Finish(std::uint64_t id) {
  // An id no longer on screen is ignored, so a late button press cannot end the advert that came
  // after it.
  if (!current_ || current_->id != id) return;
  std::vector<int> states = current_->kind == Kind::kRewarded ? std::vector<int>{kSucc, kClose}
                                                              : std::vector<int>{kClose};
  current_.reset();
  Send(std::exchange(currentHandler_, nullptr), std::move(states));
}

void DemoNativeSdk::Close(std::uint64_t id) {
  if (!current_ || current_->id != id) return;
  current_.reset();
  Send(std::exchange(currentHandler_, nullptr), {kClose});
}

void DemoNativeSdk::Send(NativeResultHandler handler, std::vector<int> states) {
  if (!handler) return;
  {
    std::lock_guard lock(mutex_);
    reports_.push_back({std::move(handler), std::move(states)});
  }
  wake_.notify_all();
}

void DemoNativeSdk::WaitForReports() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough, since the worker takes a report out before making it. A handler
  // must not call this: busy_ stays true until it returns.
  idle_.wait(lock, [this] { return reports_.empty() && !busy_; });
}

void DemoNativeSdk::RunWorker() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !reports_.empty(); });
    if (reports_.empty()) break;  // stopping, and nothing is left to report
    Report report = std::move(reports_.front());
    reports_.pop_front();
    busy_ = true;
    const bool closing = stopping_;  // a closing game waits for no advert
    // Unlocked for the sleep and the handler, so Send can queue more meanwhile, even from inside a
    // handler.
    lock.unlock();
    if (!closing) std::this_thread::sleep_for(std::chrono::milliseconds(kReportDelayMilliseconds));
    for (int state : report.states) report.handler(state);
    // The handler is released on this worker thread, as a native SDK lets go of its proxy.
    report = {};
    lock.lock();
    // Falls only after the worker's handler is released, so WaitForReports covers that too.
    busy_ = false;
    idle_.notify_all();
  }
}

}  // namespace engine
