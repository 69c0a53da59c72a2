#pragma once
// The native advert SDK through JNI, as on Android: static methods of
// "com.quib.mini_game.JSBridge" called by name on a running Java VM, and for each advert
// request a new com.ringpaw.sdk.ResultProxy (a "com.quib.Interface.NativeCallback") whose
// onResult(int) reaches the request's handler on whatever Java thread calls it. A proxy the
// Java side lets go of is collected, and its C++ half is freed with it.
// A Java exception thrown by a call is logged as an error line and cleared; the call then
// answers as a failed one (0, none).
#include <cstddef>
#include <memory>
#include <string>

#include "platform/sdk/native_sdk.h"

struct JavaVM_;

namespace engine {

class JniNativeSdk final : public NativeSdk {
 public:
  static constexpr const char* kBridgeClass = "com/quib/mini_game/JSBridge";
  static constexpr const char* kProxyClass = "com/ringpaw/sdk/ResultProxy";

  // Looks the two classes up on the calling thread (attaching it when needed), which must be
  // one that sees the application's classes. None, with the reason, when either is missing.
  static std::unique_ptr<JniNativeSdk> Create(JavaVM_* vm, std::string* error);
  ~JniNativeSdk() override;

  int CallInt(std::string_view method) override;
  std::optional<std::string> CallString(std::string_view method) override;
  void CallVoid(std::string_view method) override;
  void CallWithCallback(std::string_view method, NativeResultHandler onResult) override;

  // C++ halves of proxies the Java side still holds (for leak checks).
  static std::size_t LiveProxyCount();

  struct Classes;

 private:
  explicit JniNativeSdk(JavaVM_* vm, std::unique_ptr<Classes> classes);
  JavaVM_* vm_;
  std::unique_ptr<Classes> classes_;
};

}  // namespace engine
