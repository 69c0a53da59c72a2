/*
 * Converts float levels to 16-bit samples and manages clips whose samples are made on demand. A
 * clip with a pending record is deferred, and its copies share that record and its mutex; other
 * clips simply hand out their samples.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

std::int16_t QuantiseSample(float level) {
  if (!std::isfinite(level)) return 0;
  return static_cast<std::int16_t>(std::lround(std::clamp(level, -1.0f, 1.0f) * kPcmFullScale));
}

Pcm QuantiseSamples(const std::vector<float>& levels) {
  Pcm pcm(levels.size());
  std::transform(levels.begin(), levels.end(), pcm.begin(), QuantiseSample);
  return pcm;
}

AudioClip::AudioClip(std::string clipName, int rate, int channelCount, Pcm clipSamples)
    : name(std::move(clipName)),
      sampleRate(rate),
      channels(channelCount),
      samples_(std::make_shared<const Pcm>(std::move(clipSamples))) {}

AudioClip::AudioClip(std::string clipName, int rate, int channelCount,
                     const std::vector<float>& levels)
    : AudioClip(std::move(clipName), rate, channelCount, QuantiseSamples(levels)) {}

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, int sampleRate,
                                                     int channels,
                                                     std::function<AudioClip()> make,
                                                     Keep keep) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = sampleRate;
  clip->channels = channels;
  clip->pending_ = std::make_shared<Pending>();
  clip->pending_->make = std::move(make);
  clip->pending_->keep = keep;
  return clip;
}

// The mutex stays held while the samples are made, so a second thread waits and shares the result.
// The maker must therefore not ask this same clip for its samples.
SharedPcm AudioClip::Acquire() const {
  if (!pending_) return samples_;
  Pending& pending = *pending_;
  std::lock_guard lock(pending.mutex);
  if (pending.kept) return pending.kept;
  if (SharedPcm lent = pending.lent.lock()) return lent;
  SharedPcm made = pending.make ? pending.make().samples_ : std::make_shared<const Pcm>();
  // Remembered apart from the samples, so the length stays known after a lent buffer is gone.
  pending.count = made->size();
  pending.counted = true;
  if (pending.keep == Keep::kOnceMade) {
    pending.kept = made;
    pending.make = nullptr;  // what it captured is no longer needed
  } else {
    pending.lent = made;
  }
  return made;
}

SharedPcm AudioClip::AcquireIfMade() const {
  if (!pending_) return samples_;
  std::unique_lock lock(pending_->mutex, std::try_to_lock);
  if (!lock.owns_lock()) return nullptr;  // being made right now
  return pending_->kept ? pending_->kept : pending_->lent.lock();
}

const Pcm& AudioClip::samples() const {
  if (!pending_) return *samples_;
  SharedPcm samples = Acquire();
  // Acquire() has released the mutex, so another thread may have stored its samples meanwhile;
  // those then win. Once set, the kept pointer is not replaced, so the returned reference lasts as
  // long as the shared record.
  std::lock_guard lock(pending_->mutex);
  if (!pending_->kept) pending_->kept = std::move(samples);
  return *pending_->kept;
}

std::size_t AudioClip::SampleCount() const {
  if (!pending_) return samples_->size();
  {
    // Scoped so the mutex is free again before Acquire() locks it.
    std::lock_guard lock(pending_->mutex);
    if (pending_->counted) return pending_->count;
  }
  return Acquire()->size();
}

}  // namespace engine
