#pragma once
// Animation, effects, sound and video as state. Headless, the state is all there is; the
// desktop front end animates, draws and mixes from it.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/ui_event.h"

namespace engine {

// Plays named states. The desktop shows each state as a small procedural animation chosen by
// the state's name (pop, press, fade, slide, open, close...).
class Animator final : public Behaviour {
  ENGINE_COMPONENT(Animator)

 public:
  void Play(const std::string& stateName);
  const std::string& currentState() const { return currentState_; }
  double stateStartTime() const { return stateStartTime_; }
  std::uint32_t playCount() const { return playCount_; }
  float speed = 1.f;
  // A call at a moment of a state, as an animation's event (the splash's chime as its logo
  // appears): it runs once each time the state plays, in the first frame at or after
  // `atSeconds` of game time into it. The call is bound on the event returned.
  Event<>& AddStateEvent(std::string stateName, double atSeconds);
  void Update() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  struct StateEvent {
    std::string state;
    double atSeconds = 0.0;
    Event<> call;
    std::uint32_t firedForPlay = 0;  // the play of the state it last ran for
  };
  std::string currentState_;
  double stateStartTime_ = 0.0;
  std::uint32_t playCount_ = 0;
  // A deque, so an event handed out stays where it is when more are added.
  std::deque<StateEvent> stateEvents_;
};

class ParticleSystem final : public Behaviour {
  ENGINE_COMPONENT(ParticleSystem)

 public:
  // Bursts whenever its object becomes active (an effect switched on where it is needed).
  bool playOnAwake = true;
  void OnEnable() override {
    if (playOnAwake) Play();
  }
  void Play();
  void Stop() { playing_ = false; }
  bool isPlaying() const;
  double playStartTime() const { return playStartTime_; }
  float duration = 0.6f;
  int burstCount = 16;
  float startSpeed = 3.f;
  float startSize = 0.15f;
  Color startColor = Color::White();
  void VisitFields(FieldVisitor& v) override {
    v("duration", duration);
    v("burstCount", burstCount);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startColor", startColor);
    v("playOnAwake", playOnAwake);
  }

 private:
  bool playing_ = false;
  double playStartTime_ = 0.0;
};

class AudioSource final : public Behaviour {
  ENGINE_COMPONENT(AudioSource)

 public:
  SharedClip clip;
  float volume = 1.f;
  float pitch = 1.f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;

  void Play();
  void Stop();
  // Plays over whatever this source plays; does not change `clip`.
  void PlayOneShot(SharedClip oneShot, float volumeScale = 1.f);
  bool isPlaying() const;

  // Requests for the sound device, consumed by it each frame.
  struct OneShot {
    SharedClip clip;
    float volumeScale;
  };
  std::vector<OneShot> pendingOneShots;
  std::uint32_t playGeneration = 0;  // bumps on every Play/Stop

  void Awake() override;
  void OnDisable() override { Stop(); }
  void VisitFields(FieldVisitor& v) override {
    v("volume", volume);
    v("pitch", pitch);
    v("loop", loop);
    v("mute", mute);
    v("playOnAwake", playOnAwake);
  }

 private:
  bool playing_ = false;
  double playStartTime_ = 0.0;
};

class AudioListener final : public Behaviour {
  ENGINE_COMPONENT(AudioListener)
};

class VideoPlayer final : public Behaviour {
  ENGINE_COMPONENT(VideoPlayer)

 public:
  std::string clipName;
  // Headless there is no decoder: preparing succeeds at once when a clip is named.
  void Prepare() { isPrepared_ = !clipName.empty(); ++prepareCount_; }
  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }
  bool isPrepared() const { return isPrepared_; }
  bool isPlaying() const { return playing_; }
  int prepareCount() const { return prepareCount_; }
  void VisitFields(FieldVisitor& v) override { v("clipName", clipName); }

 private:
  bool isPrepared_ = false;
  bool playing_ = false;
  int prepareCount_ = 0;
};

}  // namespace engine
