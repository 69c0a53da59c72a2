/*
 * Keeps playback as flags, start times and counters, and works out from the clock whether
 * something still plays. Animator and particles follow game time, audio sources unscaled time.
 */
#include "platform/components/media_components.h"

#include "platform/core/time.h"

namespace engine {

void Animator::Play(const std::string& stateName) {
  currentState_ = stateName;
  stateStartTime_ = Time::time();
  ++playCount_;
}

// Starting with the current play count means an event added during play 3 first runs in play 4.
Event<>& Animator::AddStateEvent(std::string stateName, double atSeconds) {
  stateEvents_.push_back({std::move(stateName), atSeconds, {}, playCount_});
  return stateEvents_.back().call;
}

void Animator::Update() {
  // By index: a call may add events or play another state.
  for (std::size_t i = 0; i < stateEvents_.size(); ++i) {
    StateEvent& e = stateEvents_[i];
    if (e.firedForPlay == playCount_ || e.state != currentState_) continue;
    if (Time::time() - stateStartTime_ < e.atSeconds) continue;
    // Marked before the call, because the call may itself play a state; marking afterwards would
    // use up the new play's event.
    e.firedForPlay = playCount_;
    e.call.Invoke();
  }
}

void Animator::VisitFields(FieldVisitor& v) {
  v("currentState", currentState_);
  for (std::size_t i = 0; i < stateEvents_.size(); ++i)
    stateEvents_[i].call.VisitFields(v, "stateEvent" + std::to_string(i));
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
  // Stopping a source that is not playing leaves the generation alone.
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

// A 2-second clip at pitch 2 counts as playing for 1 second; a pitch of zero or below is timed as
// 1. One-shots are not considered.
bool AudioSource::isPlaying() const {
  if (!playing_ || !clip) return false;
  if (loop) return true;
  return Time::unscaledTime() - playStartTime_ < clip->Length() / (pitch > 0.f ? pitch : 1.f);
}

}  // namespace engine
