#pragma once
// PCM sound as the game synthesises it and the sound device mixes it.
// Samples are kept as 16-bit PCM: half the memory of floats (the music alone is tens of
// megabytes as floats), and a step of 1/32767 lies far below anything a player can hear.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

using Pcm = std::vector<std::int16_t>;
using SharedPcm = std::shared_ptr<const Pcm>;

inline constexpr float kPcmFullScale = 32767.0f;

// -1..1 to the nearest PCM step (beyond full scale clamped, not a number silent).
std::int16_t QuantiseSample(float level);
// A PCM sample as a level in -1..1.
inline float SampleLevel(std::int16_t sample) {
  return static_cast<float>(sample) / kPcmFullScale;
}
Pcm QuantiseSamples(const std::vector<float>& levels);

struct AudioClip {
  // What a deferred clip does with its samples once nothing plays it.
  enum class Keep {
    kOnceMade,     // keeps them: the short sounds, played often and over each other
    kWhilePlayed,  // lets them go and makes them again when next played: the long music loops,
                   // of which one or two play at a time
  };

  AudioClip() = default;
  AudioClip(std::string clipName, int rate, int channelCount, Pcm clipSamples);
  // Quantised on the way in.
  AudioClip(std::string clipName, int rate, int channelCount, const std::vector<float>& levels);

  // A clip whose samples `make` produces the first time they or the clip's length are wanted,
  // from whichever thread asks first: a run that never plays the clip (nothing drains a
  // headless run's sounds) never pays for making it. `make` must give a clip of this rate and
  // channel count.
  static std::shared_ptr<const AudioClip> Deferred(std::string name, int sampleRate, int channels,
                                                   std::function<AudioClip()> make,
                                                   Keep keep = Keep::kOnceMade);

  std::string name;
  int sampleRate = 44100;
  int channels = 1;  // 1 mono, 2 interleaved stereo

  // The samples, made if need be and kept from then on whatever the clip's Keep.
  const Pcm& samples() const;
  // The samples for as long as the pointer is held: what a voice holds while it plays. A clip
  // made while played makes them again if every holder has let go.
  SharedPcm Acquire() const;
  // The samples if they are there now, without making them or waiting for their making: none
  // while they are still to be made.
  SharedPcm AcquireIfMade() const;

  std::size_t SampleCount() const;  // all channels; made once to be known, then remembered
  double Length() const {
    return channels > 0 && sampleRate > 0
               ? static_cast<double>(SampleCount()) / channels / sampleRate
               : 0.0;
  }

 private:
  // Shared by the copies of a deferred clip, so they make the samples once between them.
  struct Pending {
    std::mutex mutex;
    std::function<AudioClip()> make;
    Keep keep = Keep::kOnceMade;
    SharedPcm kept;               // held for good: a kOnceMade clip, or samples() was asked
    std::weak_ptr<const Pcm> lent;  // what the players of a kWhilePlayed clip hold
    std::size_t count = 0;
    bool counted = false;
  };
  SharedPcm samples_ = std::make_shared<const Pcm>();
  std::shared_ptr<Pending> pending_;
};

using SharedClip = std::shared_ptr<const AudioClip>;

}  // namespace engine
