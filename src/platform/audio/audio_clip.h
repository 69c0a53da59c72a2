#pragma once
// PCM sound as the game synthesises it and the sound device mixes it.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  AudioClip() = default;
  AudioClip(std::string clipName, int rate, int channelCount, std::vector<float> clipSamples);

  // A clip whose samples `make` produces the first time they or the clip's length are wanted,
  // from whichever thread asks first: a run that never plays the clip (nothing drains a
  // headless run's sounds) never pays for making it. `make` must give a clip of this rate and
  // channel count.
  static std::shared_ptr<const AudioClip> Deferred(std::string name, int sampleRate, int channels,
                                                   std::function<AudioClip()> make);

  std::string name;
  int sampleRate = 44100;
  int channels = 1;  // 1 mono, 2 interleaved stereo

  const std::vector<float>& samples() const;  // -1..1

  double Length() const {
    return channels > 0 && sampleRate > 0
               ? static_cast<double>(samples().size()) / channels / sampleRate
               : 0.0;
  }

 private:
  // Shared by the copies of a deferred clip, so they make the samples once between them.
  struct Pending {
    std::once_flag made;
    std::function<AudioClip()> make;
    std::vector<float> samples;
  };
  std::vector<float> samples_;
  std::shared_ptr<Pending> pending_;
};

using SharedClip = std::shared_ptr<const AudioClip>;

}  // namespace engine
