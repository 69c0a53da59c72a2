/*
 * Claims the shared instance on waking and switches the raycaster on when asked for an advert;
 * without a raycaster the answer is still true.
 */
#include "sdk/ads_controller.h"

#include "core/singleton.h"

bool AdsController::ShowAds(const std::string&, const std::function<void()>&) {
  if (raycaster) raycaster->SetEnabled(true);
  return true;
}

void AdsController::Awake() { ClaimSingleton(*this, instance); }

void AdsController::VisitFields(engine::FieldVisitor& v) {
  v("transparentBlocker", transparentBlocker);
  v("raycaster", raycaster);
  v("androidGameID", androidGameID);
  v("appleGameID", appleGameID);
}
