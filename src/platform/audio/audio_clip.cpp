#include "platform/audio/audio_clip.h"

#include <utility>

namespace engine {

AudioClip::AudioClip(std::string clipName, int rate, int channelCount,
                     std::vector<float> clipSamples)
    : name(std::move(clipName)),
      sampleRate(rate),
      channels(channelCount),
      samples_(std::move(clipSamples)) {}

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, int sampleRate,
                                                     int channels,
                                                     std::function<AudioClip()> make) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = sampleRate;
  clip->channels = channels;
  clip->pending_ = std::make_shared<Pending>();
  clip->pending_->make = std::move(make);
  return clip;
}

const std::vector<float>& AudioClip::samples() const {
  if (!pending_) return samples_;
  Pending& pending = *pending_;
  std::call_once(pending.made, [&pending] {
    if (!pending.make) return;
    const AudioClip made = pending.make();
    pending.samples = made.samples();
    pending.make = nullptr;  // what it captured is no longer needed
  });
  return pending.samples;
}

}  // namespace engine
