#pragma once
// An advert controller the game keeps in its scene but never calls: showing an advert through
// it only gives the interface its pointer input back.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

class AdsController final : public engine::Behaviour {
  ENGINE_COMPONENT(AdsController)

 public:
  static inline engine::Ref<AdsController> instance;

  std::function<void()> AdsWatched;
  std::function<void()> AdsSkipped;
  std::function<void()> AdsFailed;
  engine::Ref<engine::GameObject> transparentBlocker;
  engine::Ref<engine::Behaviour> raycaster;  // the interface's pointer input
  std::string androidGameID;
  std::string appleGameID;

  // Enables `raycaster` and answers true; shows nothing and never calls `_AdsWatched`.
  bool ShowAds(const std::string& _adsId, const std::function<void()>& _AdsWatched);

  void Awake() override;
  void VisitFields(engine::FieldVisitor& v) override;
};
