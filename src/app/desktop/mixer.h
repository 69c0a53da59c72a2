#pragma once
// The sound mixer: a fixed table of voices and the pure function that mixes them into a
// buffer. No device here, so every rule of the mix is testable; SoundDevice feeds it to SDL.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine::desktop {

using VoiceId = std::uint32_t;
inline constexpr VoiceId kNoVoice = 0;

struct Voice {
  SharedClip clip;  // kept after the voice ends; released by the game thread, never the mixer
  // The clip's samples, held while the voice plays them (a music loop lets go of its samples
  // when nothing holds them). None while they are still being made: the voice waits, silent.
  SharedPcm pcm;
  VoiceId id = kNoVoice;
  double position = 0.0;  // in clip frames, fractional when the rates differ
  float volume = 1.0f;
  // The volume being applied: it glides to `volume` over kVolumeGlideSeconds, so a change of
  // volume never jumps (a jump is a click). Below 0 until the voice is first mixed, which
  // starts it at `volume`.
  float appliedVolume = -1.0f;
  bool loop = false;
  bool playing = false;
};

inline constexpr double kVolumeGlideSeconds = 0.005;

// Writes the sum of every playing voice into `stereoOut` (interleaved left/right frames at
// outputRate): each voice times its (gliding) volume times masterVolume, mono clips on both sides,
// clips at other rates resampled linearly. The sum is clamped to -1..1. Looping voices wrap
// to their start; others stop (playing = false) after their last frame. A voice whose clip is
// missing or malformed stops at once; one whose samples are still being made (no pcm yet)
// waits without sound or moving on. Never allocates or frees, so the audio callback can call
// it.
void MixVoices(std::span<Voice> voices, std::span<float> stereoOut, int outputRate,
               float masterVolume);

// A fixed number of voices with ids. Not thread-safe: SoundDevice guards it.
class VoiceTable {
 public:
  explicit VoiceTable(std::size_t capacity);

  // Starts a voice; every call is a new voice over what already plays. When all are busy the
  // oldest non-looping voice gives way; when all loop, nothing starts (kNoVoice). A clip that
  // is missing or has no samples starts nothing. A clip whose samples are still to be made
  // starts a voice that waits for them (Waiting), never making them here.
  VoiceId Play(SharedClip clip, float volume, bool loop);
  bool Waiting(VoiceId id) const;
  // Gives a waiting voice its samples; it sounds from the next mix (or stops, if they are
  // empty). Nothing for a voice that has stopped meanwhile.
  void Attach(VoiceId id, SharedPcm samples);
  void Stop(VoiceId id);
  void StopAll();
  void SetVolume(VoiceId id, float volume);
  bool IsPlaying(VoiceId id) const;
  std::size_t PlayingCount() const;

  void SetMasterVolume(float volume);
  float MasterVolume() const { return master_; }

  void Mix(std::span<float> stereoOut, int outputRate);

  // Hands out the clips of voices that ended and the samples they held, so the caller can
  // drop them outside its lock.
  void TakeEndedClips(std::vector<SharedClip>& clips, std::vector<SharedPcm>& samples);

 private:
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;

  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  float master_ = 1.0f;
};

// A sine tone with short fades at both ends (no clicks), for tests and quick checks.
SharedClip TestTone(float frequency, double seconds, int sampleRate = 44100,
                    float amplitude = 0.5f);

}  // namespace engine::desktop
