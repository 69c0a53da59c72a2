#include "platform/sdk/native_sdk.h"

namespace engine {

namespace {
std::unique_ptr<NativeSdk>& Shared() {
  static std::unique_ptr<NativeSdk> sdk;
  return sdk;
}
}  // namespace

NativeSdk* NativeSdk::Installed() { return Shared().get(); }

void NativeSdk::Install(std::unique_ptr<NativeSdk> sdk) { Shared() = std::move(sdk); }

}  // namespace engine
