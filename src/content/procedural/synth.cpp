#include "content/procedural/synth.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <utility>

namespace content::procedural::synth {
namespace {

constexpr double kDt = 1.0 / kSampleRate;

// Smooths the jump of a square or saw wave over the sample that contains it, which removes
// most of the aliasing whine of naive waves (the "polyBLEP" correction).
double BlepCorrection(double phase, double increment) {
  if (phase < increment) {
    const double t = phase / increment;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - increment) {
    const double t = (phase - 1.0) / increment;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

float NoteFrequency(int midiNote) {
  return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

std::size_t SamplesFor(double seconds) {
  return seconds > 0.0 ? static_cast<std::size_t>(std::llround(seconds * kSampleRate)) : 0;
}

Oscillator::Oscillator(Wave wave, float duty, std::uint64_t seed)
    : wave_(wave), duty_(std::clamp(duty, 0.05f, 0.95f)), noiseState_(seed * 2654435761u + 1u) {}

float Oscillator::Next(float frequency) {
  const double increment = std::clamp(static_cast<double>(frequency) * kDt, 0.0, 0.5);
  double value = 0.0;
  switch (wave_) {
    case Wave::kSine:
      value = std::sin(glm::two_pi<double>() * phase_);
      break;
    case Wave::kSaw:
      value = 2.0 * phase_ - 1.0 - BlepCorrection(phase_, increment);
      break;
    case Wave::kSquare: {
      value = phase_ < duty_ ? 1.0 : -1.0;
      value += BlepCorrection(phase_, increment);
      double shifted = phase_ + (1.0 - duty_);
      shifted -= std::floor(shifted);
      value -= BlepCorrection(shifted, increment);
      // A narrow pulse sits off centre; take its average out so it carries no DC offset.
      value -= 2.0 * duty_ - 1.0;
      break;
    }
    case Wave::kTriangle:
      // Its overtones fall off fast enough that the plain shape does not alias audibly.
      value = 1.0 - 4.0 * std::abs(phase_ - 0.5);
      break;
    case Wave::kNoise:
      break;
  }
  phase_ += increment;
  if (phase_ >= 1.0) {
    phase_ -= 1.0;
    if (wave_ == Wave::kNoise) {
      // xorshift: new random level once per cycle.
      noiseState_ ^= noiseState_ << 13;
      noiseState_ ^= noiseState_ >> 7;
      noiseState_ ^= noiseState_ << 17;
      held_ = static_cast<float>(noiseState_ >> 40) / static_cast<float>(1ull << 23) - 1.0f;
    }
  }
  if (wave_ == Wave::kNoise) return held_;
  return static_cast<float>(value);
}

float LowPass::Next(float input, float cutoff) {
  const float clamped = std::clamp(cutoff, 1.0f, kSampleRate * 0.45f);
  const float k = 1.0f - std::exp(-glm::two_pi<float>() * clamped / kSampleRate);
  state_ += k * (input - state_);
  return state_;
}

float HighPass::Next(float input, float cutoff) {
  return input - low_.Next(input, cutoff);
}

float Envelope(double t, double attack, double length, double release) {
  if (t < 0.0 || t >= length) return 0.0f;
  double level = 1.0;
  if (attack > 0.0 && t < attack) level = t / attack;
  const double left = length - t;
  if (release > 0.0 && left < release) level = std::min(level, left / release);
  return static_cast<float>(level);
}

float Pluck(double t, double attack, double decay) {
  if (t < 0.0) return 0.0f;
  const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
  return static_cast<float>(rise * std::exp(-t / std::max(decay, 1e-4)));
}

Mix::Mix(double seconds) : Mix(SamplesFor(seconds)) {}

Mix::Mix(std::size_t samples) : Mix(samples, 0, samples) {}

Mix::Mix(std::size_t samples, std::size_t begin, std::size_t end)
    : size_(samples),
      begin_(std::min(begin, samples)),
      samples_(std::min(end, samples) - std::min(begin, std::min(end, samples)), 0.0f) {}

void Mix::Add(const std::vector<float>& sound, std::size_t start, float gain) {
  const std::size_t from = std::max(start, begin_);
  const std::size_t to = std::min(start + sound.size(), End());
  for (std::size_t i = from; i < to; ++i) samples_[i - begin_] += sound[i - start] * gain;
}

namespace {

float Clean(float s) { return std::isfinite(s) ? s : 0.0f; }

}  // namespace

float Mix::Loudest() const {
  float loudest = 0.0f;
  for (const float s : samples_) loudest = std::max(loudest, std::abs(Clean(s)));
  return loudest;
}

// Calls put(i, level) with each finished level of the window: scaled to `peak` by the whole
// mix's `loudest` and faded at the whole mix's ends. Every form below goes through here, so
// the PCM is exactly the levels quantised, window by window or all at once.
template <typename Put>
void Mix::EachFinished(float loudest, float peak, double fade, Put put) const {
  const float scale = loudest > 0.0f ? std::clamp(peak, 0.0f, 1.0f) / loudest : 1.0f;
  const std::size_t fadeSamples = std::min(SamplesFor(fade), size_ / 2);
  for (std::size_t i = begin_; i < End(); ++i) {
    float level = Clean(samples_[i - begin_]);
    if (loudest > 0.0f) level *= scale;
    const std::size_t fromEdge = std::min(i, size_ - 1 - i);
    if (fromEdge < fadeSamples)
      level *= static_cast<float>(fromEdge) / static_cast<float>(fadeSamples);
    put(i, level);
  }
}

engine::AudioClip Mix::Finish(std::string name, float peak, double fade) const {
  engine::Pcm pcm(size_);
  FinishInto(pcm, Loudest(), peak, fade);
  return engine::AudioClip(std::move(name), kSampleRate, 1, std::move(pcm));
}

void Mix::FinishInto(engine::Pcm& pcm, float loudest, float peak, double fade) const {
  if (pcm.size() < End()) return;
  EachFinished(loudest, peak, fade, [&pcm](std::size_t i, float level) {
    pcm[i] = engine::QuantiseSample(level);
  });
}

std::vector<float> Mix::FinishedLevels(float peak, double fade) const {
  std::vector<float> levels(samples_.size());
  EachFinished(Loudest(), peak, fade,
               [&levels, this](std::size_t i, float level) { levels[i - begin_] = level; });
  return levels;
}

}  // namespace content::procedural::synth
