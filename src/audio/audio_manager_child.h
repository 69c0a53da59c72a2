#pragma once
// A sound an animated object plays when it appears ("SPLASH" or "EXPLODE" on its own player)
// or from its animation's events (through the audio manager's players).
#include <string>

#include "platform/components/media_components.h"
#include "platform/core/component.h"

class AudioManagerChild final : public engine::Behaviour {
  ENGINE_COMPONENT(AudioManagerChild)

 public:
  engine::Ref<engine::AudioSource> childAS;
  bool playSFXOnEnable = false;
  std::string SFXString;

  void ChildPlayCountdownSFX();
  void ChildPlayGoSFX();
  void ChildPlayCoinSpawnSFX();
  void ChildPlayDailyShakeSFX();
  void ChildPlayDailyOpenSFX();

  void OnEnable() override;
  void VisitFields(engine::FieldVisitor& v) override;
};
