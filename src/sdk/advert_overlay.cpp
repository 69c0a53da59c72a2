#include "sdk/advert_overlay.h"

#include <cmath>
#include <string>

#include "platform/core/time.h"
#include "platform/sdk/demo_native_sdk.h"
#include "platform/ui/text.h"

namespace {
void SetShown(engine::GameObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}
}  // namespace

void AdvertOverlay::Update() {
  engine::DemoNativeSdk* demo = engine::DemoNativeSdk::Installed();
  const auto current = demo ? demo->Current() : std::nullopt;
  SetShown(bannerStrip.get(), demo && demo->BannerShown());
  if (!current) {
    SetShown(advertPanel.get(), false);
    shownId_ = 0;
    return;
  }
  // Game time may stand still (a paused match); an advert runs on the wall clock's frames.
  if (current->id != shownId_) {
    shownId_ = current->id;
    shownAt_ = engine::Time::unscaledTime();
    watched_ = false;
    SetShown(advertPanel.get(), true);
    if (titleText)
      titleText->text = current->kind == engine::DemoNativeSdk::Kind::kRewarded
                            ? "Rewarded video 激励视频"
                            : "Advert 广告";
  }
  const bool rewarded = current->kind == engine::DemoNativeSdk::Kind::kRewarded;
  const double length = rewarded ? kRewardedSeconds : kInterstitialSeconds;
  const double elapsed = engine::Time::unscaledTime() - shownAt_;
  const double left = std::max(0.0, length - elapsed);
  if (countdownText)
    countdownText->text = left > 0.0 ? std::to_string(static_cast<int>(std::ceil(left)))
                                     : (rewarded ? "Reward earned! 奖励已获得" : "");
  SetShown(closeButton.get(), elapsed >= kCloseButtonAfterSeconds);
  // A rewarded video that has run to its end is watched: the SDK reports it and takes it away.
  if (rewarded && left <= 0.0 && !watched_) {
    watched_ = true;
    demo->Finish(current->id);
  }
}

void AdvertOverlay::OnCloseButton() {
  engine::DemoNativeSdk* demo = engine::DemoNativeSdk::Installed();
  if (!demo || !shownId_) return;
  const auto current = demo->Current();
  if (!current || current->id != shownId_) return;
  const double elapsed = engine::Time::unscaledTime() - shownAt_;
  if (elapsed < kCloseButtonAfterSeconds) return;
  // An interstitial that has been up its whole time has been seen; either way it closes.
  if (current->kind == engine::DemoNativeSdk::Kind::kInterstitial)
    demo->Finish(current->id);
  else
    demo->Close(current->id);
}

void AdvertOverlay::VisitFields(engine::FieldVisitor& v) {
  v("advertPanel", advertPanel);
  v("titleText", titleText);
  v("countdownText", countdownText);
  v("closeButton", closeButton);
  v("bannerStrip", bannerStrip);
}
