#pragma once
// Sends the game's named analytics events. One object for the whole run.
#include "platform/core/component.h"

class AnalyticsManager final : public engine::Behaviour {
  ENGINE_COMPONENT(AnalyticsManager)

 public:
  static inline engine::Ref<AnalyticsManager> instance;

  // 0 "AD_INTERSTITIAL", 1 "AD_REVIVE", 2 "AD_2XREWARD", 3 "AD_BOOSTME", 4 "AD_25GOLD",
  // 5 "AD_REFRESHDAILY", each with no parameters; any other index sends nothing.
  void AdWatchedFor(int index);

  void Awake() override;
  // Hands the events still held to the analytics service.
  void OnDestroy() override;
};
