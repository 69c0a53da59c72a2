#pragma once
// The pieces the game's sounds are made of: band-limited oscillators, envelopes, simple
// filters and a buffer that notes are mixed into. Everything is deterministic (noise included).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace content::procedural::synth {

inline constexpr int kSampleRate = 44100;

enum class Wave { kSine, kSquare, kTriangle, kSaw, kNoise };

// Frequency in hertz of a MIDI note number (69 is the A at 440 Hz).
float NoteFrequency(int midiNote);

std::size_t SamplesFor(double seconds);

class Oscillator {
 public:
  // `duty` is the high share of a square wave's cycle; noise holds each random value for one
  // cycle of the frequency, which gives the pitched crunch of old sound chips.
  explicit Oscillator(Wave wave, float duty = 0.5f, std::uint64_t seed = 1);
  // One sample at `frequency`, advancing the phase.
  float Next(float frequency);

 private:
  Wave wave_;
  float duty_;
  double phase_ = 0.0;
  std::uint64_t noiseState_;
  float held_ = 0.0f;
};

// A one-pole low-pass; `cutoff` in hertz may change every sample.
class LowPass {
 public:
  float Next(float input, float cutoff);

 private:
  float state_ = 0.0f;
};

class HighPass {
 public:
  float Next(float input, float cutoff);

 private:
  LowPass low_;
};

// Attack, hold at full level, then release, over `length` seconds; 0 outside.
float Envelope(double t, double attack, double length, double release);
// A hit that decays by e every `decay` seconds after a short attack.
float Pluck(double t, double attack, double decay);

// A mono buffer of fixed length that sounds are mixed into, or a window onto part of one: a
// long piece is mixed a window at a time, so it never needs all its samples as floats at once.
class Mix {
 public:
  explicit Mix(double seconds);
  explicit Mix(std::size_t samples);
  // Samples [begin, end) of a mix `samples` long; what falls outside is dropped as it is added.
  Mix(std::size_t samples, std::size_t begin, std::size_t end);

  std::size_t Size() const { return size_; }  // of the whole mix
  std::size_t Begin() const { return begin_; }
  std::size_t End() const { return begin_ + samples_.size(); }
  // Whether `count` samples from `start` would land in the window.
  bool Reaches(std::size_t start, std::size_t count) const {
    return start < End() && start + count > begin_;
  }
  float& At(std::size_t i) { return samples_[i - begin_]; }  // i inside the window
  // Adds `sound` at sample `start` times `gain`; what would run past the end is dropped.
  void Add(const std::vector<float>& sound, std::size_t start, float gain = 1.0f);

  // The largest level in the window (not-a-number counts as silence).
  float Loudest() const;

  // Scales to `peak` (leaving silence silent), and fades the first and last `fade` seconds so
  // the clip starts and ends at rest: no click on play, stop or loop.
  // The clip holds them as 16-bit PCM.
  engine::AudioClip Finish(std::string name, float peak, double fade = 0.003) const;
  // The same levels before they are quantised.
  std::vector<float> FinishedLevels(float peak, double fade = 0.003) const;
  // The window's part of Finish: scaled by the whole mix's `loudest`, into `pcm` (Size() long).
  void FinishInto(engine::Pcm& pcm, float loudest, float peak, double fade) const;

 private:
  template <typename Put>
  void EachFinished(float loudest, float peak, double fade, Put put) const;

  std::size_t size_ = 0;
  std::size_t begin_ = 0;
  std::vector<float> samples_;
};

}  // namespace content::procedural::synth
