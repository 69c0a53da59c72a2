/*
 * Holds the one installed SDK for the whole process; installing another, or null, destroys the one
 * before.
 */
#include "platform/sdk/native_sdk.h"

namespace engine {

namespace {
std::unique_ptr<NativeSdk>& SharedSdk() {
  static std::unique_ptr<NativeSdk> sdk;
  return sdk;
}
}  // namespace

NativeSdk* NativeSdk::Installed() { return SharedSdk().get(); }

void NativeSdk::Install(std::unique_ptr<NativeSdk> sdk) { SharedSdk() = std::move(sdk); }

}  // namespace engine
