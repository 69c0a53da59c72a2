#pragma once
// The desktop sound output: SDL audio fed by the voice mixer.
// Without a sound device (none present, or SDL refuses) it stays silent and every call is
// harmless; SDL_AUDIODRIVER=dummy gives a device that plays into nothing.
#include <memory>
#include <string>

#include "app/desktop/mixer.h"
#include "platform/audio/audio_clip.h"

namespace engine::desktop {

struct SoundDeviceOptions {
  int sampleRate = 48000;   // asked for; the device may pick another, which is then used
  int bufferFrames = 1024;  // per callback; lower is snappier, higher safer
  std::size_t voices = 48;  // sounds playing at once
};

class SoundDevice {
 public:
  explicit SoundDevice(const SoundDeviceOptions& options = {});
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  bool HasDevice() const;
  int SampleRate() const;                  // of the open device, 0 without one
  const std::string& DeviceError() const;  // why there is no device, if there is none

  // A new voice over whatever plays. kNoVoice without a device or for an empty clip.
  VoiceId Play(SharedClip clip, float volume = 1.0f, bool loop = false);
  void PlayOneShot(SharedClip clip, float volume = 1.0f) { Play(std::move(clip), volume, false); }
  void Stop(VoiceId voice);
  void StopAll();
  void SetVolume(VoiceId voice, float volume);
  bool IsPlaying(VoiceId voice) const;
  void SetMasterVolume(float volume);
  float MasterVolume() const;
  // Halts the output while the window is in the background; voices keep their places.
  void SetPaused(bool paused);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::desktop
