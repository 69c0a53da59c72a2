#include "platform/components/media_components.h"

#include "platform/core/time.h"

namespace engine {

void Animator::Play(const std::string& stateName) {
  currentState_ = stateName;
  stateStartTime_ = Time::time();
  ++playCount_;
}

void ParticleSystem::Play() {
  playing_ = true;
  playStartTime_ = Time::time();
}

bool ParticleSystem::isPlaying() const {
  return playing_ && Time::time() - playStartTime_ < duration;
}

void AudioSource::Awake() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
  playing_ = true;
  playStartTime_ = Time::unscaledTime();
  ++playGeneration;
}

void AudioSource::Stop() {
  if (!playing_) return;
  playing_ = false;
  ++playGeneration;
}

void AudioSource::PlayOneShot(SharedClip oneShot, float volumeScale) {
  if (!oneShot) return;
  pendingOneShots.push_back({std::move(oneShot), volumeScale});
  // Headless nothing drains the queue; keep it from growing without bound.
  if (pendingOneShots.size() > 32) pendingOneShots.erase(pendingOneShots.begin());
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip) return false;
  if (loop) return true;
  return Time::unscaledTime() - playStartTime_ < clip->Length() / (pitch > 0.f ? pitch : 1.f);
}

}  // namespace engine
