/*
 * Sums playing voices into a stereo float buffer and keeps the fixed table those voices live in.
 * Play fills a slot, Mix hands the table to MixVoices, and MixOne advances one voice, its result
 * deciding whether `playing` stays set. Stopping or ending a voice only clears that flag: its clip
 * and samples stay in the slot until TakeEndedClips moves them out or Play reuses it. A voice
 * started without samples is silent until Attach supplies them.
 */
#include "app/desktop/mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine::desktop {
namespace {

// NaN and infinities become 0, as do negatives, which Voice::appliedVolume reserves to mean "not
// mixed yet". There is no upper limit, so 2.0 stays 2.0.
float Sanitize(float volume) {
  return std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f;
}

bool Playable(const AudioClip* clip) {
  return clip != nullptr && (clip->channels == 1 || clip->channels == 2) && clip->sampleRate > 0;
}

// Requires at least one whole frame, so the clip length MixOne passes to fmod is never zero.
bool Mixable(const AudioClip* clip, const Pcm* pcm) {
  return Playable(clip) && pcm != nullptr && pcm->size() >= static_cast<std::size_t>(clip->channels);
}

// Adds one voice into the buffer; returns false once it has ended.
bool MixOne(Voice& voice, std::span<float> out, int outputRate, float master) {
  const AudioClip* clip = voice.clip.get();
  if (Playable(clip) && !voice.pcm) return true;  // its samples are still being made
  if (!Mixable(clip, voice.pcm.get())) return false;
  const std::size_t channels = static_cast<std::size_t>(clip->channels);
  const std::size_t frames = voice.pcm->size() / channels;
  const double length = static_cast<double>(frames);
  // Clip frames advanced per output frame: a 22050 Hz clip at 44100 Hz output gives 0.5, so each
  // clip frame spans two output frames.
  const double step = static_cast<double>(clip->sampleRate) / outputRate;
  const float target = Sanitize(voice.volume);
  float volume = voice.appliedVolume < 0.0f ? target : voice.appliedVolume;
  // Largest volume change per output frame: at 48000 Hz the glide is 240 frames, so 1/240. A
  // change from 0 to 1 takes all 240, a smaller one ends sooner.
  const float glideStep = static_cast<float>(1.0 / (kVolumeGlideSeconds * outputRate));
  const std::int16_t* samples = voice.pcm->data();
  double position = voice.position;
  if (position < 0.0 || !std::isfinite(position)) position = 0.0;

  // Testing frame + 1 keeps both sides inside the buffer when its size is odd or zero.
  for (std::size_t frame = 0; frame + 1 < out.size(); frame += 2) {
    if (position >= length) {
      if (!voice.loop) {
        voice.position = length;
        return false;
      }
      // A high step can pass the end by more than one length, so one subtraction would not do:
      // position 7.5 in a 3-frame clip becomes 1.5.
      position = std::fmod(position, length);
    }
    const std::size_t index = static_cast<std::size_t>(position);
    const float t = static_cast<float>(position - static_cast<double>(index));
    // The sample after the last is the first when looping and silence otherwise.
    const std::size_t following = index + 1 < frames ? index + 1 : 0;
    const bool hasFollowing = index + 1 < frames || voice.loop;
    if (volume != target) volume += std::clamp(target - volume, -glideStep, glideStep);
    const float gain = volume * master;
    for (std::size_t side = 0; side < 2; ++side) {
      const std::size_t channel = channels == 1 ? 0 : side;
      const float a = SampleLevel(samples[index * channels + channel]);
      const float b = hasFollowing ? SampleLevel(samples[following * channels + channel]) : 0.0f;
      // Linear blend of neighbouring frames: at position 2.25, t is 0.25 and the level is 0.75 of
      // frame 2 plus 0.25 of frame 3. It adds, so earlier voices are kept.
      out[frame + side] += (a + (b - a) * t) * gain;
    }
    position += step;
  }
  voice.appliedVolume = volume;
  // A clip that runs out exactly at the buffer's end is reported now, not one mix later. Looping
  // positions are stored already wrapped.
  if (position >= length && !voice.loop) {
    voice.position = length;
    return false;
  }
  voice.position = voice.loop && position >= length ? std::fmod(position, length) : position;
  return true;
}

}  // namespace

void MixVoices(std::span<Voice> voices, std::span<float> stereoOut, int outputRate,
               float masterVolume) {
  // Clearing comes before the rate check, so an unusable rate yields silence rather than stale
  // samples.
  std::fill(stereoOut.begin(), stereoOut.end(), 0.0f);
  if (outputRate <= 0) return;
  const float master = Sanitize(masterVolume);
  for (Voice& voice : voices) {
    if (!voice.playing) continue;
    if (!MixOne(voice, stereoOut, outputRate, master)) voice.playing = false;
  }
  // Clamped once after all voices, so opposite signs can cancel first: 0.8 + 0.7 - 0.6 comes out
  // as 0.9.
  for (float& sample : stereoOut) sample = std::clamp(sample, -1.0f, 1.0f);
}

// A capacity of 0 still gives one slot.
VoiceTable::VoiceTable(std::size_t capacity) : voices_(std::max<std::size_t>(capacity, 1)) {}

VoiceId VoiceTable::Play(SharedClip clip, float volume, bool loop) {
  if (!Playable(clip.get())) return kNoVoice;
  SharedPcm pcm = clip->AcquireIfMade();
  // Null samples are accepted here and leave the voice waiting; samples too short for one frame
  // are refused.
  if (pcm && !Mixable(clip.get(), pcm.get())) return kNoVoice;
  Voice* slot = nullptr;
  for (Voice& voice : voices_) {
    if (!voice.playing) {
      slot = &voice;
      break;
    }
  }
  if (slot == nullptr) {
    for (Voice& voice : voices_) {
      // Ids are handed out in rising order, so the lowest marks the oldest voice.
      if (!voice.loop && (slot == nullptr || voice.id < slot->id)) slot = &voice;
    }
  }
  if (slot == nullptr) return kNoVoice;
  const VoiceId id = nextId_++;
  // The unsigned counter wraps to 0, which is kNoVoice and must not name a voice.
  if (nextId_ == kNoVoice) nextId_ = 1;
  slot->clip = std::move(clip);
  slot->pcm = std::move(pcm);
  slot->id = id;
  slot->position = 0.0;
  slot->volume = Sanitize(volume);
  slot->appliedVolume = -1.0f;  // a new sound starts at its volume, not from the last one
  slot->loop = loop;
  slot->playing = true;
  return id;
}

// Also finds voices that have ended, since a slot keeps its id until reused; callers that need a
// live one check `playing`. The early return matters because unused slots hold kNoVoice.
Voice* VoiceTable::Find(VoiceId id) {
  if (id == kNoVoice) return nullptr;
  for (Voice& voice : voices_) {
    if (voice.id == id) return &voice;
  }
  return nullptr;
}

const Voice* VoiceTable::Find(VoiceId id) const {
  return const_cast<VoiceTable*>(this)->Find(id);
}

bool VoiceTable::Waiting(VoiceId id) const {
  const Voice* voice = Find(id);
  return voice != nullptr && voice->playing && !voice->pcm;
}

void VoiceTable::Attach(VoiceId id, SharedPcm samples) {
  Voice* voice = Find(id);
  // Samples already attached are never replaced, as `position` refers to them.
  if (voice == nullptr || !voice->playing || voice->pcm) return;
  voice->pcm = std::move(samples);
  if (!Mixable(voice->clip.get(), voice->pcm.get())) voice->playing = false;
}

void VoiceTable::Stop(VoiceId id) {
  if (Voice* voice = Find(id)) voice->playing = false;
}

void VoiceTable::StopAll() {
  for (Voice& voice : voices_) voice.playing = false;
}

void VoiceTable::SetVolume(VoiceId id, float volume) {
  // Only the target changes; MixOne glides towards it from the volume in use.
  if (Voice* voice = Find(id)) voice->volume = Sanitize(volume);
}

bool VoiceTable::IsPlaying(VoiceId id) const {
  const Voice* voice = Find(id);
  return voice != nullptr && voice->playing;
}

std::size_t VoiceTable::PlayingCount() const {
  return static_cast<std::size_t>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.playing; }));
}

void VoiceTable::SetMasterVolume(float volume) {
  master_ = Sanitize(volume);
}

void VoiceTable::Mix(std::span<float> stereoOut, int outputRate) {
  MixVoices(voices_, stereoOut, outputRate, master_);
}

void VoiceTable::TakeEndedClips(std::vector<SharedClip>& clips, std::vector<SharedPcm>& samples) {
  for (Voice& voice : voices_) {
    // Waiting voices count as playing, so their clips stay. Moving leaves the slot's pointers
    // empty, so a later call does not hand out the same ones again.
    if (voice.playing) continue;
    if (voice.clip) clips.push_back(std::move(voice.clip));
    if (voice.pcm) samples.push_back(std::move(voice.pcm));
  }
}

SharedClip TestTone(float frequency, double seconds, int sampleRate, float amplitude) {
  const int rate = sampleRate > 0 ? sampleRate : 44100;
  const double duration = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 60.0) : 0.0;
  const std::size_t count = static_cast<std::size_t>(duration * rate);
  // Fade length in samples, at most half the tone: 220.5 at 44100 Hz, but 50 for a 100-sample
  // tone, so the two ramps never overlap.
  const double fade = std::min(0.005 * rate, count / 2.0);
  std::vector<float> samples(count);  // quantised by the clip
  constexpr double kTwoPi = 6.283185307179586;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    double envelope = 1.0;
    if (fade > 0.0) {
      // The smallest of full level, fade-in and fade-out wins; the first and last samples are both
      // 0.
      envelope =
          std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(count - 1 - i) / fade});
    }
    samples[i] = static_cast<float>(amplitude * envelope * std::sin(kTwoPi * frequency * t));
  }
  return std::make_shared<const AudioClip>("test tone", rate, 1, std::move(samples));
}

}  // namespace engine::desktop
