#pragma once
// A native advert side in C++ that records what the bridge asks of it and keeps each
// request's handler, so a test can answer from any thread.
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/native_sdk.h"

namespace testsupport {

class FakeNativeSdk final : public engine::NativeSdk {
 public:
  struct Shared {
    int channel = 0;
    std::optional<std::string> serviceEmail;
    std::vector<std::string> calls;
    std::vector<engine::NativeResultHandler> handlers;
  };
  explicit FakeNativeSdk(Shared& shared) : s_(shared) {}

  int CallInt(std::string_view method) override {
    s_.calls.emplace_back(method);
    return s_.channel;
  }
  std::optional<std::string> CallString(std::string_view method) override {
    s_.calls.emplace_back(method);
    return s_.serviceEmail;
  }
  void CallVoid(std::string_view method) override { s_.calls.emplace_back(method); }
  void CallWithCallback(std::string_view method, engine::NativeResultHandler onResult) override {
    s_.calls.emplace_back(method);
    s_.handlers.push_back(std::move(onResult));
  }

 private:
  Shared& s_;
};

}  // namespace testsupport
