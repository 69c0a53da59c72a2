/*
 * Turns an index into a fixed event name, sends it through the shared analytics service and
 * flushes that service when the object is destroyed.
 */
#include "sdk/analytics_manager.h"

#include <array>
#include <string_view>

#include "core/singleton.h"
#include "platform/analytics/analytics_service.h"
#include "platform/services/log.h"

namespace {
// A name's position is the index callers pass, so reordering would change what is reported.
constexpr std::array<std::string_view, 6> kAdvertEvents = {
    "AD_INTERSTITIAL", "AD_REVIVE", "AD_2XREWARD", "AD_BOOSTME", "AD_25GOLD", "AD_REFRESHDAILY"};
}  // namespace

void AnalyticsManager::Awake() { ClaimSingleton(*this, instance); }

void AnalyticsManager::AdWatchedFor(int index) {
  if (index < 0 || index >= static_cast<int>(kAdvertEvents.size())) return;
  engine::AnalyticsService::Instance().SendCustomEvent(
      kAdvertEvents[static_cast<std::size_t>(index)], {});
}

void AnalyticsManager::OnDestroy() {
  engine::Log::Info("Flushing Analytics data...");
  engine::AnalyticsService::Instance().Flush();
}
