#include "content/procedural/music.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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
constexpr int kStepsPerBar = 16;  // sixteenth notes

constexpr int kHold = 0;
constexpr int kRest = -1;

struct Bar {
  int root;  // MIDI note of the chord's root in the bass register
  bool minor;
};

struct Song {
  std::string name;
  double beatsPerMinute;
  std::vector<Bar> bars;
  std::vector<int> melody;  // one entry per eighth note: a MIDI note, kHold or kRest
  std::string bass;         // 16 steps per bar: R root, 5 fifth, O octave, '.' nothing
  std::string kick;         // 16 steps, 'x' hits
  std::string snare;
  std::string hats;          // 'x' closed, 'o' open
  std::string lastBarSnare;  // a fill for the last bar
  float leadGain, bassGain, arpGain, kickGain, snareGain, hatGain;
};

double StepSeconds(const Song& song) {
  return 60.0 / song.beatsPerMinute / 4.0;
}

// Renders a voice into the mix at `start`, cut to end by the loop's end with its own release, so
// no tail is left hanging over the loop point.
template <typename Voice>
void Place(Mix& mix, std::size_t start, double seconds, float gain, Voice voice) {
  if (start >= mix.Size()) return;
  const double room = static_cast<double>(mix.Size() - start) * kDt;
  const double length = std::min(seconds, room);
  std::vector<float> out(SamplesFor(length));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) * kDt;
    out[i] = voice(t) * Envelope(t, 0.0, length, std::min(0.02, length * 0.5));
  }
  mix.Add(out, start, gain);
}

void AddMelody(Mix& mix, const Song& song) {
  const double eighth = StepSeconds(song) * 2.0;
  for (std::size_t i = 0; i < song.melody.size(); ++i) {
    const int note = song.melody[i];
    if (note <= 0) continue;
    std::size_t held = 1;
    while (i + held < song.melody.size() && song.melody[i + held] == kHold) ++held;
    const double seconds = eighth * static_cast<double>(held) * 0.92;
    Oscillator square(Wave::kSquare, 0.25f);
    Oscillator lfo(Wave::kSine);
    const float frequency = NoteFrequency(note);
    Place(mix, SamplesFor(eighth * static_cast<double>(i)), seconds, song.leadGain, [&](double t) {
      // Vibrato only on notes held long enough to sing.
      const float vibrato = t > 0.18 ? 1.0f + 0.01f * lfo.Next(5.5f) : 1.0f;
      const float level = 0.55f + 0.45f * Pluck(t, 0.004, 0.12);
      return square.Next(frequency * vibrato) * level * Envelope(t, 0.004, 1e9, 0.0);
    });
  }
}

void AddBassAndArpeggio(Mix& mix, const Song& song) {
  const double step = StepSeconds(song);
  for (std::size_t b = 0; b < song.bars.size(); ++b) {
    const Bar& bar = song.bars[b];
    const std::size_t barStart = b * kStepsPerBar;
    for (int s = 0; s < kStepsPerBar; ++s) {
      const char c = song.bass[static_cast<std::size_t>(s)];
      if (c == '.') continue;
      int length = 1;
      while (s + length < kStepsPerBar && song.bass[static_cast<std::size_t>(s + length)] == '.')
        ++length;
      const int note = bar.root + (c == '5' ? 7 : c == 'O' ? 12 : 0);
      Oscillator triangle(Wave::kTriangle);
      const float frequency = NoteFrequency(note);
      Place(mix, SamplesFor(step * static_cast<double>(barStart + static_cast<std::size_t>(s))),
            step * length * 0.9, song.bassGain, [&](double t) {
              return triangle.Next(frequency) * (0.5f + 0.5f * Pluck(t, 0.003, 0.1));
            });
    }
    // The arpeggio walks up the chord an octave above the melody's floor.
    const int chord[] = {0, bar.minor ? 3 : 4, 7, 12};
    for (int s = 0; s < kStepsPerBar; ++s) {
      Oscillator pulse(Wave::kSquare, 0.125f);
      const float frequency = NoteFrequency(bar.root + 24 + chord[s % 4]);
      Place(mix, SamplesFor(step * static_cast<double>(barStart + static_cast<std::size_t>(s))),
            step * 0.9, song.arpGain,
            [&](double t) { return pulse.Next(frequency) * Pluck(t, 0.002, 0.05); });
    }
  }
}

void AddDrums(Mix& mix, const Song& song, std::uint64_t seed) {
  const double step = StepSeconds(song);
  for (std::size_t b = 0; b < song.bars.size(); ++b) {
    const bool last = b + 1 == song.bars.size();
    const std::string& snare = last && !song.lastBarSnare.empty() ? song.lastBarSnare : song.snare;
    for (int s = 0; s < kStepsPerBar; ++s) {
      const auto index = static_cast<std::size_t>(s);
      const std::size_t start = SamplesFor(step * static_cast<double>(b * kStepsPerBar + index));
      if (song.kick[index] == 'x') {
        Oscillator sine(Wave::kSine);
        Place(mix, start, 0.22, song.kickGain, [&](double t) {
          const float pitch = 45.0f + 110.0f * static_cast<float>(std::exp(-t / 0.03));
          return sine.Next(pitch) * Pluck(t, 0.001, 0.09);
        });
      }
      if (snare[index] == 'x') {
        Oscillator noise(Wave::kNoise, 0.5f, seed + b * 31 + index);
        Oscillator body(Wave::kTriangle);
        HighPass high;
        Place(mix, start, 0.16, song.snareGain, [&](double t) {
          const float rattle = high.Next(noise.Next(synth::kSampleRate * 0.5f), 1200.0f);
          return (rattle * 0.8f + body.Next(190.0f) * 0.5f * Pluck(t, 0.001, 0.03)) *
                 Pluck(t, 0.001, 0.05);
        });
      }
      const char hat = song.hats[index];
      if (hat == 'x' || hat == 'o') {
        Oscillator noise(Wave::kNoise, 0.5f, seed * 7 + b * 17 + index);
        HighPass high;
        const double decay = hat == 'o' ? 0.08 : 0.02;
        Place(mix, start, decay * 4.0, song.hatGain, [&](double t) {
          return high.Next(noise.Next(synth::kSampleRate * 0.5f), 7000.0f) *
                 Pluck(t, 0.0005, decay);
        });
      }
    }
  }
}

engine::AudioClip Render(const Song& song, std::uint64_t seed) {
  const std::size_t steps = song.bars.size() * kStepsPerBar;
  Mix mix(SamplesFor(StepSeconds(song) * static_cast<double>(steps)));
  AddMelody(mix, song);
  AddBassAndArpeggio(mix, song);
  AddDrums(mix, song, seed);
  return mix.Finish(song.name, 0.8f, 0.005);
}

}  // namespace

engine::AudioClip MenuMusic() {
  Song song;
  song.name = "menu_music";
  song.beatsPerMinute = 100.0;
  song.bars = {{48, false}, {45, true}, {41, false}, {43, false}};  // C Am F G
  song.melody = {76, 79, 84, 79, 81, 79, 76, kHold,                 //
                 72, 76, 81, 76, 79, 76, 72, kHold,                 //
                 69, 72, 77, 81, 79, 77, 72, 74,                    //
                 71, 74, 79, 77, 76, 74, 71, kRest};
  song.bass = "R.....R.5...O.5.";
  song.kick = "x.......x.......";
  song.snare = "....x.......x...";
  song.hats = "x.x.x.x.x.x.x.o.";
  song.leadGain = 0.28f;
  song.bassGain = 0.42f;
  song.arpGain = 0.06f;
  song.kickGain = 0.5f;
  song.snareGain = 0.16f;
  song.hatGain = 0.06f;
  return Render(song, 3);
}

engine::AudioClip MatchMusic() {
  Song song;
  song.name = "match_music";
  song.beatsPerMinute = 150.0;
  song.bars = {{45, true}, {41, false}, {48, false}, {43, false},  // Am F C G
               {45, true}, {41, false}, {48, false}, {43, false}};
  song.melody = {69, 72,    76,    81,    79, 76,    72, 76,     //
                 77, 76,    72,    69,    72, 76,    77, 79,     //
                 76, 79,    84,    79,    76, 79,    84, 86,     //
                 83, 81,    79,    74,    79, 81,    83, kHold,  //
                 81, kHold, kHold, 76,    84, kHold, 83, 81,     //
                 81, kHold, 79,    77,    76, kHold, 72, kHold,  //
                 79, kHold, 76,    79,    84, kHold, 86, 88,     //
                 86, kHold, 83,    kHold, 79, 81,    83, kRest};
  song.bass = "R.O.R.O.R.O.R.5.";
  song.kick = "x...x...x...x...";
  song.snare = "....x.......x...";
  song.lastBarSnare = "....x.......xxxx";
  song.hats = "x.xxx.xxx.xxx.xo";
  song.leadGain = 0.26f;
  song.bassGain = 0.4f;
  song.arpGain = 0.07f;
  song.kickGain = 0.55f;
  song.snareGain = 0.2f;
  song.hatGain = 0.05f;
  return Render(song, 5);
}

}  // namespace content::procedural
