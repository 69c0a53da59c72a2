#pragma once
// A stand-in for the publisher's SDK on the desktop (ringpaw play --ads demo). It acts as a
// native SDK would: it takes the game's advert requests, puts its advert on screen (the game
// draws the advert from the state below) and reports the advert's fate later, from a worker
// thread of its own: SHOW once the advert is up, then SUCC and CLOSE for a rewarded video
// watched to its end, or only CLOSE for one closed early and for an interstitial.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sdk/native_sdk.h"

namespace engine {

class DemoNativeSdk final : public NativeSdk {
 public:
  enum class Kind { kRewarded, kInterstitial };
  struct OnScreen {
    std::uint64_t id = 0;
    Kind kind = Kind::kRewarded;
  };
  // How long after a request or a button its report arrives: a few frames, as from a real SDK.
  static constexpr int kReportDelayMilliseconds = 80;

  // `channel` is what the SDK says it was built for (1, MI, by default).
  explicit DemoNativeSdk(int channel = 1, std::string serviceEmail = {});
  ~DemoNativeSdk() override;

  int CallInt(std::string_view method) override;
  std::optional<std::string> CallString(std::string_view method) override;
  void CallVoid(std::string_view method) override;
  void CallWithCallback(std::string_view method, NativeResultHandler onResult) override;

  // Main thread: the full-screen advert up now, and whether the banner shows.
  std::optional<OnScreen> Current() const;
  bool BannerShown() const;
  // The advert's own buttons: watched to its end, or closed (a rewarded video closed early
  // earns nothing). Either takes it off the screen.
  void Finish(std::uint64_t id);
  void Close(std::uint64_t id);

  // Waits until every report handed to the worker has been made (tests, shutdown).
  void WaitForReports();

  // The demo channel when one is installed.
  static DemoNativeSdk* Installed();

 private:
  struct Report {
    NativeResultHandler handler;
    std::vector<int> states;
  };
  void Send(NativeResultHandler handler, std::vector<int> states);
  void RunWorker();

  int channel_;
  std::string serviceEmail_;
  // Main-thread state.
  std::optional<OnScreen> current_;
  NativeResultHandler currentHandler_;
  std::uint64_t nextId_ = 1;
  bool banner_ = false;
  // Shared with the worker.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Report> reports_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace engine
