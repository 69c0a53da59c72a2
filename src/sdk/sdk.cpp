#include "sdk/sdk.h"

#include <memory>

#include "platform/core/main_thread_queue.h"
#include "platform/sdk/native_sdk.h"
#include "sdk/native_callback.h"

namespace {

std::string& Address() {
  static std::string address;
  return address;
}

engine::NativeSdk* Native() { return engine::NativeSdk::Installed(); }

// Holds a request's proxy for as long as the native side holds its half. The native side may
// let go on any thread; the proxy (and the requester's callback inside it) is released on the
// main thread, where it was made and where it runs.
struct ProxyHold {
  explicit ProxyHold(AdResultCallback callback)
      : proxy(std::make_shared<NativeCallback>(std::move(callback))) {}
  ProxyHold(const ProxyHold&) = delete;
  ProxyHold& operator=(const ProxyHold&) = delete;
  ~ProxyHold() {
    engine::MainThreadQueue::Post([last = std::move(proxy)] {});
  }
  std::shared_ptr<NativeCallback> proxy;
};

// The native side reports on its own threads; each report is posted and reaches the proxy
// on the main thread, at the frame's step for posted results, in the order reported.
engine::NativeResultHandler PostingHandler(AdResultCallback callback) {
  auto hold = std::make_shared<ProxyHold>(std::move(callback));
  return [hold](int adState) {
    engine::MainThreadQueue::Post([proxy = hold->proxy, adState] { proxy->onResult(adState); });
  };
}

}  // namespace

bool Sdk::HasNativeSide() { return Native() != nullptr; }

Channel Sdk::getChannel() {
  if (!HasNativeSide()) return Channel::NO;
  switch (Native()->CallInt("getChannel")) {
    case 1: return Channel::MI;
    case 2: return Channel::OPPO;
    default: return Channel::NO;
  }
}

void Sdk::Request(std::string_view method, AdResultCallback callback, AdState withoutChannel) {
  Request(method, std::move(callback), getChannel(), withoutChannel);
}

void Sdk::Request(std::string_view method, AdResultCallback callback, Channel channel,
                  AdState withoutChannel) {
  if (channel != Channel::NO && HasNativeSide()) {
    Native()->CallWithCallback(method, PostingHandler(std::move(callback)));
    return;
  }
  // Answered within the call, before it returns: the requester may rely on that.
  if (callback) callback(withoutChannel);
}

void Sdk::showVideo(AdResultCallback callback) {
  // With no channel a rewarded action is granted without an advert; a channel without the
  // native side cannot show one.
  const Channel channel = getChannel();
  Request("showVideo", std::move(callback), channel,
          channel == Channel::NO ? AdState::SUCC : AdState::ERROR);
}

void Sdk::showInter(AdResultCallback callback) {
  Request("showInter", std::move(callback), AdState::ERROR);
}

void Sdk::showInterVideo(AdResultCallback callback) {
  Request("showInterVideo", std::move(callback), AdState::ERROR);
}

void Sdk::showBanner(AdResultCallback callback) {
  Request("showBanner", std::move(callback), AdState::ERROR);
}

void Sdk::hideInter() {
  if (HasNativeSide()) Native()->CallVoid("hideInter");
}

void Sdk::hideBanner() {
  if (HasNativeSide()) Native()->CallVoid("hideBanner");
}

void Sdk::showPrivacy() {
  if (HasNativeSide()) Native()->CallVoid("showPrivacy");
}

void Sdk::showMoreGame() {
  if (HasNativeSide()) Native()->CallVoid("jumpLeisureSubject");
}

std::string Sdk::getServiceEmail() {
  if (HasNativeSide()) {
    if (auto email = Native()->CallString("getServiceEmail"); email && !email->empty())
      return *email;
  }
  return std::string(kServicePrefix) + Address();
}

void Sdk::SetServiceAddress(std::string address) { Address() = std::move(address); }

const std::string& Sdk::ServiceAddress() { return Address(); }
