#pragma once
// The desktop advert demo's screen: while the demo channel has an advert up, a full-screen
// panel with a countdown covers the game; its close button comes after five seconds. A
// rewarded video that runs its whole countdown is watched (the reward is earned); closing it
// sooner earns nothing. The demo's banner shows as a strip at the bottom.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace engine {
class Text;
}

class AdvertOverlay final : public engine::Behaviour {
  ENGINE_COMPONENT(AdvertOverlay)

 public:
  static constexpr double kRewardedSeconds = 8.0;
  static constexpr double kInterstitialSeconds = 5.0;
  static constexpr double kCloseButtonAfterSeconds = 5.0;

  engine::Ref<engine::GameObject> advertPanel;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> countdownText;
  engine::Ref<engine::GameObject> closeButton;
  engine::Ref<engine::GameObject> bannerStrip;

  // The close button's handler.
  void OnCloseButton();

  void Update() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  std::uint64_t shownId_ = 0;
  double shownAt_ = 0.0;
  bool watched_ = false;
};
