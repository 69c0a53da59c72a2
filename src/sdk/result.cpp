/*
 * Requests an interstitial on enable; the banner waits for CLOSE or ERROR. Without a channel,
 * ERROR arrives before OnEnable returns.
 */
#include "sdk/result.h"

#include "sdk/sdk.h"

void Result::BannerAfterInterstitial(AdState _state) {
  if (_state == AdState::CLOSE || _state == AdState::ERROR) Sdk::showBanner();
}

void Result::OnEnable() {
  if (Sdk::getChannel() == Channel::OPPO)
    Sdk::showInterVideo(&Result::BannerAfterInterstitial);
  else
    Sdk::showInter(&Result::BannerAfterInterstitial);
}

void Result::OnDisable() {
  Sdk::hideInter();
  Sdk::hideBanner();
}
