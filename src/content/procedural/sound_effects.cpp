#include "content/procedural/sound_effects.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "content/procedural/random.h"
#include "content/procedural/synth.h"

namespace content::procedural {
namespace {

using synth::Envelope;
using synth::HighPass;
using synth::LowPass;
using synth::Mix;
using synth::NoteFrequency;
using synth::Oscillator;
using synth::Pluck;
using synth::SamplesFor;
using synth::Wave;

constexpr double kDt = 1.0 / synth::kSampleRate;

double Time(std::size_t i) {
  return static_cast<double>(i) * kDt;
}

// Exponential glide from `from` to `to` hertz over `seconds`, then held.
float Glide(double t, float from, float to, double seconds) {
  const double x = std::min(t / seconds, 1.0);
  return from * static_cast<float>(std::pow(static_cast<double>(to / from), x));
}

// A plucked tone of `wave` at a fixed pitch.
std::vector<float> Tone(Wave wave, float frequency, double seconds, double attack, double decay,
                        float duty = 0.5f) {
  std::vector<float> out(SamplesFor(seconds));
  Oscillator osc(wave, duty);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] =
        osc.Next(frequency) * Pluck(Time(i), attack, decay) * Envelope(Time(i), 0.0, seconds, 0.01);
  }
  return out;
}

// A burst of filtered noise.
std::vector<float> NoiseBurst(double seconds, float lowCut, float highCut, double decay,
                              std::uint64_t seed) {
  std::vector<float> out(SamplesFor(seconds));
  Oscillator noise(Wave::kNoise, 0.5f, seed);
  LowPass low;
  HighPass high;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float n = noise.Next(synth::kSampleRate * 0.5f);
    out[i] = high.Next(low.Next(n, highCut), lowCut) * Pluck(Time(i), 0.001, decay) *
             Envelope(Time(i), 0.0, seconds, 0.01);
  }
  return out;
}

// The rubbery body of a bump: a sine that drops in pitch and wobbles as it settles.
std::vector<float> Boing(float from, float to, double seconds) {
  std::vector<float> out(SamplesFor(seconds));
  Oscillator osc(Wave::kSine);
  Oscillator wobble(Wave::kSine);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i);
    const float shake = 1.0f + 0.12f * wobble.Next(28.0f) * static_cast<float>(std::exp(-t / 0.1));
    out[i] = osc.Next(Glide(t, from, to, seconds * 0.45) * shake) * Pluck(t, 0.002, seconds * 0.3) *
             Envelope(t, 0.0, seconds, 0.02);
  }
  return out;
}

// A short melodic phrase: (midi note, start beat, length in beats).
struct PhraseNote {
  int note;
  double start;
  double length;
};

void Play(Mix& mix, const std::vector<PhraseNote>& phrase, double beatSeconds, Wave wave,
          float duty, float gain, double decay, bool vibrato) {
  for (const PhraseNote& n : phrase) {
    const double seconds = n.length * beatSeconds;
    std::vector<float> out(SamplesFor(seconds));
    Oscillator osc(wave, duty);
    Oscillator lfo(Wave::kSine);
    const float frequency = NoteFrequency(n.note);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = Time(i);
      const float wobble = vibrato && t > 0.12 ? 1.0f + 0.012f * lfo.Next(6.0f) : 1.0f;
      out[i] = osc.Next(frequency * wobble) * Pluck(t, 0.004, decay) *
               Envelope(t, 0.0, seconds, std::min(0.05, seconds * 0.3));
    }
    mix.Add(out, SamplesFor(n.start * beatSeconds), gain);
  }
}

}  // namespace

engine::AudioClip Bump() {
  Mix mix(0.3);
  mix.Add(Boing(230.0f, 105.0f, 0.3), 0, 1.0f);
  mix.Add(NoiseBurst(0.06, 60.0f, 500.0f, 0.015, 3), 0, 0.6f);
  return mix.Finish("bump", 0.85f);
}

engine::AudioClip CriticalHit() {
  Mix mix(0.6);
  mix.Add(Boing(170.0f, 55.0f, 0.5), 0, 1.0f);
  mix.Add(NoiseBurst(0.2, 1800.0f, 12000.0f, 0.035, 7), 0, 0.8f);
  // A rising chirp and a ringing ping make it feel like more than a bump.
  std::vector<float> chirp(SamplesFor(0.18));
  Oscillator square(Wave::kSquare, 0.25f);
  for (std::size_t i = 0; i < chirp.size(); ++i) {
    const double t = Time(i);
    chirp[i] = square.Next(Glide(t, 500.0f, 1500.0f, 0.15)) * Pluck(t, 0.003, 0.06) *
               Envelope(t, 0.0, 0.18, 0.02);
  }
  mix.Add(chirp, SamplesFor(0.01), 0.35f);
  mix.Add(Tone(Wave::kTriangle, 1318.5f, 0.5, 0.002, 0.15), SamplesFor(0.03), 0.35f);
  return mix.Finish("critical_hit", 0.9f);
}

engine::AudioClip Splash() {
  constexpr double kLength = 0.9;
  Mix mix(kLength);
  std::vector<float> wash(SamplesFor(kLength));
  Oscillator noise(Wave::kNoise, 0.5f, 11);
  LowPass low;
  for (std::size_t i = 0; i < wash.size(); ++i) {
    const double t = Time(i);
    // The water closes over: the noise darkens as it fades.
    const float cutoff = Glide(t, 4000.0f, 500.0f, 0.6);
    wash[i] = low.Next(noise.Next(synth::kSampleRate * 0.5f), cutoff) * Pluck(t, 0.008, 0.22) *
              Envelope(t, 0.0, kLength, 0.05);
  }
  mix.Add(wash, 0, 1.0f);
  Random random(5);
  for (int b = 0; b < 6; ++b) {
    const double start = 0.08 + random.Range(0.0f, 0.5f);
    const float pitch = random.Range(350.0f, 700.0f);
    std::vector<float> bubble(SamplesFor(0.07));
    Oscillator osc(Wave::kSine);
    for (std::size_t i = 0; i < bubble.size(); ++i) {
      const double t = Time(i);
      bubble[i] = osc.Next(Glide(t, pitch, pitch * 2.2f, 0.07)) * Envelope(t, 0.005, 0.07, 0.03);
    }
    mix.Add(bubble, SamplesFor(start), 0.25f);
  }
  return mix.Finish("splash", 0.8f);
}

engine::AudioClip Fall() {
  constexpr double kLength = 1.2;
  Mix mix(kLength);
  std::vector<float> whistle(SamplesFor(kLength));
  Oscillator osc(Wave::kSine);
  Oscillator lfo(Wave::kSine);
  for (std::size_t i = 0; i < whistle.size(); ++i) {
    const double t = Time(i);
    const float vibrato = 1.0f + 0.015f * lfo.Next(7.0f);
    whistle[i] =
        osc.Next(Glide(t, 1500.0f, 260.0f, kLength) * vibrato) * Envelope(t, 0.03, kLength, 0.2);
  }
  mix.Add(whistle, 0, 1.0f);
  return mix.Finish("fall", 0.6f);
}

engine::AudioClip Click() {
  Mix mix(0.05);
  mix.Add(Tone(Wave::kSquare, 1800.0f, 0.05, 0.0005, 0.008), 0, 1.0f);
  mix.Add(NoiseBurst(0.02, 2000.0f, 10000.0f, 0.004, 2), 0, 0.3f);
  // A click is over in a few milliseconds, so its fade must be shorter still.
  return mix.Finish("click", 0.5f, 0.0005);
}

engine::AudioClip Coin() {
  Mix mix(0.45);
  // The classic two-step: B5 then E6.
  mix.Add(Tone(Wave::kSquare, NoteFrequency(83), 0.075, 0.002, 0.5, 0.25f), 0, 1.0f);
  mix.Add(Tone(Wave::kSquare, NoteFrequency(88), 0.37, 0.002, 0.12, 0.25f), SamplesFor(0.075),
          1.0f);
  return mix.Finish("coin", 0.6f);
}

engine::AudioClip LevelUp() {
  Mix mix(1.3);
  const double beat = 0.09;
  Play(mix, {{72, 0, 1}, {76, 1, 1}, {79, 2, 1}, {84, 3, 1}, {88, 4, 1}}, beat, Wave::kSquare,
       0.25f, 0.5f, 0.2, false);
  // The final chord rings out with a little vibrato.
  Play(mix, {{84, 5, 8}, {88, 5, 8}, {91, 5, 8}}, beat, Wave::kTriangle, 0.5f, 0.45f, 0.4, true);
  Play(mix, {{96, 5, 6}}, beat, Wave::kSquare, 0.125f, 0.12f, 0.3, true);
  return mix.Finish("level_up", 0.8f);
}

engine::AudioClip CountdownTick() {
  Mix mix(0.2);
  mix.Add(Tone(Wave::kSquare, NoteFrequency(81), 0.2, 0.002, 0.05), 0, 1.0f);
  return mix.Finish("countdown_tick", 0.55f);
}

engine::AudioClip Go() {
  Mix mix(0.7);
  mix.Add(Tone(Wave::kSquare, NoteFrequency(93), 0.7, 0.002, 0.22), 0, 0.6f);
  mix.Add(Tone(Wave::kSquare, NoteFrequency(81), 0.7, 0.002, 0.25, 0.25f), 0, 0.6f);
  mix.Add(Tone(Wave::kTriangle, NoteFrequency(69), 0.7, 0.002, 0.3), 0, 0.8f);
  return mix.Finish("go", 0.75f);
}

engine::AudioClip Win() {
  Mix mix(2.3);
  const double beat = 0.12;
  Play(mix, {{67, 0, 1}, {72, 1, 1}, {76, 2, 1}, {79, 3, 2}, {76, 5, 1}, {79, 6, 1}}, beat,
       Wave::kSquare, 0.25f, 0.45f, 0.3, false);
  Play(mix, {{84, 7, 10}, {88, 7, 10}, {79, 7, 10}}, beat, Wave::kSquare, 0.5f, 0.22f, 0.8, true);
  Play(mix, {{48, 0, 3}, {55, 3, 4}, {48, 7, 10}}, beat, Wave::kTriangle, 0.5f, 0.6f, 0.6, false);
  // A cymbal-like wash on the last chord.
  mix.Add(NoiseBurst(1.0, 5000.0f, 16000.0f, 0.3, 9), SamplesFor(7 * beat), 0.15f);
  return mix.Finish("win", 0.8f);
}

engine::AudioClip Lose() {
  constexpr double kLength = 2.1;
  Mix mix(kLength);
  // Three falling steps, then a long note that sags and wobbles.
  const int notes[] = {67, 66, 65};
  for (int n = 0; n < 3; ++n) {
    std::vector<float> step(SamplesFor(0.36));
    Oscillator osc(Wave::kSaw);
    LowPass low;
    for (std::size_t i = 0; i < step.size(); ++i) {
      const double t = Time(i);
      // The filter opens and closes: the "wah".
      const float cutoff =
          400.0f + 1400.0f * static_cast<float>(std::sin(glm::pi<double>() * t / 0.36));
      step[i] = low.Next(osc.Next(NoteFrequency(notes[n])), cutoff) * Envelope(t, 0.02, 0.36, 0.06);
    }
    mix.Add(step, SamplesFor(0.4 * n), 0.8f);
  }
  std::vector<float> last(SamplesFor(0.85));
  Oscillator osc(Wave::kSaw);
  Oscillator lfo(Wave::kSine);
  LowPass low;
  for (std::size_t i = 0; i < last.size(); ++i) {
    const double t = Time(i);
    const float pitch =
        Glide(t, NoteFrequency(64), NoteFrequency(62), 0.85) *
        (1.0f + 0.02f * lfo.Next(5.0f) * static_cast<float>(std::min(t / 0.3, 1.0)));
    const float cutoff = 1500.0f - 1000.0f * static_cast<float>(t / 0.85);
    last[i] = low.Next(osc.Next(pitch), cutoff) * Envelope(t, 0.03, 0.85, 0.3);
  }
  mix.Add(last, SamplesFor(1.2), 0.9f);
  return mix.Finish("lose", 0.75f);
}

}  // namespace content::procedural
