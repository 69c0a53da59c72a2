#pragma once
// The bridge to the publisher's native SDK: every advert of the game is asked for here and
// answered later, through the requester's callback, with one AdState. Calls the static methods
// of the Java class "com.quib.mini_game.JSBridge" by name. Without a native side a rewarded
// video is granted at once and the other adverts answer ERROR at once.
#include <string>
#include <string_view>

#include "sdk/ad_state.h"

class Sdk {
 public:
  static constexpr std::string_view kBridgeClass = "com.quib.mini_game.JSBridge";
  // Put before the customer-service address when the native side gives none.
  static constexpr std::string_view kServicePrefix = "客服：";

  Sdk() = delete;

  static Channel getChannel();
  static void showVideo(AdResultCallback callback);
  static void showInter(AdResultCallback callback);
  static void showInter() { showInter(nullptr); }
  static void showInterVideo(AdResultCallback callback);
  static void showInterVideo() { showInterVideo(nullptr); }
  static void showBanner(AdResultCallback callback);
  static void showBanner() { showBanner(nullptr); }
  static void hideInter();
  static void hideBanner();
  static void showPrivacy();
  static void showMoreGame();
  static std::string getServiceEmail();

  // The customer-service address, a setting of the game (from its content).
  static void SetServiceAddress(std::string address);
  static const std::string& ServiceAddress();

  // True where the native SDK exists (the Android guard).
  static bool HasNativeSide();

 private:
  // Asks the channel, then the native side; without a channel answers `withoutChannel` at once.
  static void Request(std::string_view method, AdResultCallback callback,
                      AdState withoutChannel);
  static void Request(std::string_view method, AdResultCallback callback, Channel channel,
                      AdState withoutChannel);
};
