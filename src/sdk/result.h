#pragma once
// Placed on a screen whose appearance brings an interstitial advert (the video kind on the
// OPPO channel); when the advert is gone or failed the banner follows. Leaving the screen
// hides both.
#include "platform/core/component.h"
#include "sdk/ad_state.h"

class Result final : public engine::Behaviour {
  ENGINE_COMPONENT(Result)

 public:
  void OnEnable() override;
  void OnDisable() override;

  // Shared by every request: shows the banner once the interstitial closed or failed.
  static void BannerAfterInterstitial(AdState _state);
};
