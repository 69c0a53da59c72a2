#pragma once
// The game's half of the proxy handed to the native SDK with each advert request. The native
// side owns the proxy and reports through onResult, any number of times; the bridge brings
// each report to the main thread before it gets here.
#include <string_view>

#include "sdk/ad_state.h"

class NativeCallback {
 public:
  // The Java interface the proxy implements.
  static constexpr std::string_view kInterfaceName = "com.quib.Interface.NativeCallback";

  NativeCallback() = default;
  explicit NativeCallback(AdResultCallback _callback) : callbackAction(std::move(_callback)) {}

  void setListener(AdResultCallback _callback) { callbackAction = std::move(_callback); }
  // A value that is no AdState is ignored, as is every report when no callback was given.
  void onResult(int adState);

  AdResultCallback callbackAction;
};
