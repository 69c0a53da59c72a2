#pragma once
// The publisher's native advert SDK as the game reaches it: static methods of one Java class,
// called by name. Advert requests hand over a proxy whose onResult(int) the native side calls
// later, from any thread, any number of times, until it lets go of the proxy.
// Where no native SDK exists (the desktop by default) nothing is installed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The C++ half of one request's proxy. Runs on whatever thread the native side reports from.
using NativeResultHandler = std::function<void(int adState)>;

class NativeSdk {
 public:
  virtual ~NativeSdk() = default;

  // static int method(); 0 when the call fails (the failure is logged).
  virtual int CallInt(std::string_view method) = 0;
  // static String method(); none for a null string or a failed call.
  virtual std::optional<std::string> CallString(std::string_view method) = 0;
  // static void method().
  virtual void CallVoid(std::string_view method) = 0;
  // static void method(NativeCallback) with a new proxy that forwards onResult to `onResult`.
  // The native side owns the proxy; `onResult` is released when the native side lets go.
  virtual void CallWithCallback(std::string_view method, NativeResultHandler onResult) = 0;

  // The installed native side, or none.
  static NativeSdk* Installed();
  static void Install(std::unique_ptr<NativeSdk> sdk);
};

}  // namespace engine
