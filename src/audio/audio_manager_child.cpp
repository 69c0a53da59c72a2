/*
 * Forwards animation events to the audio manager's players and, on enabling, can play one named
 * clip on the object's own player. Without a manager, every call here does nothing.
 */
#include "audio/audio_manager_child.h"

#include "audio/audio_manager.h"

namespace {
AudioManager* Manager() { return AudioManager::instance.get(); }
}  // namespace

void AudioManagerChild::ChildPlayCountdownSFX() {
  if (Manager()) Manager()->PlayCountdownSFX();
}
void AudioManagerChild::ChildPlayGoSFX() {
  if (Manager()) Manager()->PlayGoSFX();
}
void AudioManagerChild::ChildPlayCoinSpawnSFX() {
  if (Manager()) Manager()->PlayCoinSpawnSFX();
}
void AudioManagerChild::ChildPlayDailyShakeSFX() {
  if (Manager()) Manager()->PlayDailyShakeSFX();
}
void AudioManagerChild::ChildPlayDailyOpenSFX() {
  if (Manager()) Manager()->PlayDailyTopOpenSFX();
}

void AudioManagerChild::OnEnable() {
  if (!playSFXOnEnable || !Manager() || !childAS) return;
  // Taken afresh at each enabling; nothing here follows a later turn of the sound switch.
  childAS->volume = Manager()->ObjectPlayerVolume();
  // The match is exact and case-sensitive: another string, or a clip left unset, plays nothing.
  if (SFXString == "SPLASH" && Manager()->splashSFX)
    childAS->PlayOneShot(Manager()->splashSFX);
  else if (SFXString == "EXPLODE" && Manager()->explodeSFX)
    childAS->PlayOneShot(Manager()->explodeSFX);
}

void AudioManagerChild::VisitFields(engine::FieldVisitor& v) {
  v("childAS", childAS);
  v("playSFXOnEnable", playSFXOnEnable);
  v("SFXString", SFXString);
}
