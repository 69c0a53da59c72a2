#include "content/procedural/music.h"

#include <algorithm>
#include <cmath>
#include <string>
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
  // A note wholly outside the window being mixed is not rendered: each note has its own
  // oscillators, so leaving one out changes nothing in the others.
  if (!mix.Reaches(start, SamplesFor(length))) return;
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

void AddEverything(Mix& mix, const Song& song, std::uint64_t seed) {
  AddMelody(mix, song);
  AddBassAndArpeggio(mix, song);
  AddDrums(mix, song, seed);
}

// A song is tens of seconds: it is mixed a few seconds at a time, twice over (once to find its
// loudest sample, which sets the scale, then to write it out), so its samples never exist as
// floats all at once. Every sample comes out the same as from one mix of the whole song: each
// sums the same notes in the same order.
engine::AudioClip Render(const Song& song, std::uint64_t seed) {
  constexpr std::size_t kWindow = std::size_t{1} << 18;  // about 6 s
  constexpr float kPeak = 0.8f;
  constexpr double kFade = 0.005;
  const std::size_t steps = song.bars.size() * kStepsPerBar;
  const std::size_t length = SamplesFor(StepSeconds(song) * static_cast<double>(steps));
  float loudest = 0.0f;
  for (std::size_t begin = 0; begin < length; begin += kWindow) {
    Mix window(length, begin, begin + kWindow);
    AddEverything(window, song, seed);
    loudest = std::max(loudest, window.Loudest());
  }
  engine::Pcm pcm(length);
  for (std::size_t begin = 0; begin < length; begin += kWindow) {
    Mix window(length, begin, begin + kWindow);
    AddEverything(window, song, seed);
    window.FinishInto(pcm, loudest, kPeak, kFade);
  }
  return engine::AudioClip(song.name, synth::kSampleRate, 1, std::move(pcm));
}

// A melody over `bars` for one section: `rhythm` holds 8 eighth notes per bar ('x' a new
// note, '-' the note held on, '.' a rest), pitches walk the chord's tones an octave or two
// above the bass by small steps, and the section's last note lands on the chord's root.
std::vector<int> WalkedMelody(const std::vector<Bar>& bars, const std::string& rhythm,
                              std::uint64_t seed, int lift) {
  Random random(seed);
  std::vector<int> melody;
  int degree = 3;
  for (std::size_t b = 0; b < bars.size(); ++b) {
    const Bar& bar = bars[b];
    const int third = bar.minor ? 3 : 4;
    const int tones[] = {0, third, 7, 12, 12 + third, 19, 24};
    const int base = bar.root + lift;
    for (std::size_t s = 0; s < 8; ++s) {
      const char c = rhythm[(b * 8 + s) % rhythm.size()];
      const bool last = b + 1 == bars.size() && s == 6;
      if (last) {
        melody.push_back(base + 12);
      } else if (c == 'x') {
        degree += static_cast<int>(random.Range(-2.0f, 3.0f));
        degree = std::clamp(degree, 1, 6);
        melody.push_back(base + tones[degree]);
      } else if (c == '-' || (b + 1 == bars.size() && s == 7)) {
        melody.push_back(b + 1 == bars.size() && s == 7 ? kRest : kHold);
      } else {
        melody.push_back(kRest);
      }
    }
  }
  return melody;
}

// Sections played one after another: their bars and melodies joined, so the whole clip is
// one loop of several phrases.
void Arrange(Song& song, const std::vector<const Song*>& sections) {
  song.bars.clear();
  song.melody.clear();
  for (const Song* section : sections) {
    song.bars.insert(song.bars.end(), section->bars.begin(), section->bars.end());
    song.melody.insert(song.melody.end(), section->melody.begin(), section->melody.end());
  }
}

}  // namespace

engine::AudioClip MenuMusic() {
  Song verse;
  verse.bars = {{48, false}, {45, true}, {41, false}, {43, false}};  // C Am F G
  verse.melody = {76, 79, 84, 79, 81, 79, 76, kHold,                 //
                  72, 76, 81, 76, 79, 76, 72, kHold,                 //
                  69, 72, 77, 81, 79, 77, 72, 74,                    //
                  71, 74, 79, 77, 76, 74, 71, kRest};
  Song bridge;
  bridge.bars = {{41, false}, {43, false}, {40, true}, {45, true},  // F G Em Am
                 {41, false}, {43, false}, {48, false}, {43, false}};
  bridge.melody = WalkedMelody(bridge.bars, "x-x.x-x.x.x.x-x.", 21, 24);

  Song song;
  song.name = "menu_music";
  song.beatsPerMinute = 100.0;
  Arrange(song, {&verse, &verse, &bridge, &verse});  // 20 bars: 48 s
  song.bass = "R.....R.5...O.5.";
  song.kick = "x.......x.......";
  song.snare = "....x.......x...";
  song.hats = "x.x.x.x.x.x.x.o.";
  song.lastBarSnare = "....x.......x.xx";
  song.leadGain = 0.28f;
  song.bassGain = 0.42f;
  song.arpGain = 0.06f;
  song.kickGain = 0.5f;
  song.snareGain = 0.16f;
  song.hatGain = 0.06f;
  return Render(song, 3);
}

namespace {

// One arena's character: its tempo, its chords and the feel of its drums and tune.
struct MapStyle {
  const char* name;
  double beatsPerMinute;
  std::vector<Bar> verse;   // 4 bars
  std::vector<Bar> chorus;  // 4 bars
  const char* verseRhythm;
  const char* chorusRhythm;
  const char* bass;
  const char* kick;
  const char* hats;
};

const std::vector<MapStyle>& MapStyles() {
  static const std::vector<MapStyle> styles = {
      {"map_music_0", 150.0, {{45, true}, {41, false}, {48, false}, {43, false}},
       {{41, false}, {43, false}, {45, true}, {45, true}}, "x.xxx.xxx.x.x-x.",
       "x-x-x.xxx-x-xxx.", "R.O.R.O.R.O.R.5.", "x...x...x...x...", "x.xxx.xxx.xxx.xo"},
      {"map_music_1", 132.0, {{48, false}, {43, false}, {45, true}, {41, false}},
       {{41, false}, {48, false}, {43, false}, {43, false}}, "x.x.xx.xx-x.xx..",
       "xx.xxx.xx-x-x...", "R..5R..5R..OR.5.", "x..x..x.x..x..x.", "x.x.x.x.x.x.x.xo"},
      {"map_music_2", 160.0, {{40, true}, {48, false}, {43, false}, {50, false}},
       {{45, true}, {40, true}, {48, false}, {47, false}}, "xxx.xxx.x-x-xxx.",
       "x.x.x.x.xxxxx-x.", "RORORORORORORO5O", "x.x.x.x.x.x.x.x.", "xxxxxxxxxxxxxxxo"},
      {"map_music_3", 120.0, {{50, false}, {47, true}, {43, false}, {45, false}},
       {{43, false}, {45, false}, {50, false}, {50, false}}, "x-.xx-.xx.x.x-..",
       "x.xx.xx.x-x-x...", "R...5...R...5.O.", "x.....x.x.......", "x.xxx.xxx.xxx.xx"},
      {"map_music_4", 140.0, {{43, false}, {40, true}, {48, false}, {50, false}},
       {{48, false}, {50, false}, {43, false}, {43, false}}, "x.x.xxx.x.x.xx-.",
       "xx-xx-x.xx-xx-x.", "R.R.5.O.R.R.5.O.", "x...x...x...x.x.", "x.xox.xox.xox.xo"},
  };
  return styles;
}

}  // namespace

int MapMusicCount() { return static_cast<int>(MapStyles().size()); }

engine::AudioClip MapMusic(int mapIndex) {
  const auto& styles = MapStyles();
  const MapStyle& style =
      styles[static_cast<std::size_t>(std::clamp(mapIndex, 0, MapMusicCount() - 1))];
  const auto seed = static_cast<std::uint64_t>(mapIndex) * 97 + 11;
  Song verse;
  verse.bars = style.verse;
  verse.melody = WalkedMelody(verse.bars, style.verseRhythm, seed, 24);
  Song chorus;
  chorus.bars = style.chorus;
  chorus.melody = WalkedMelody(chorus.bars, style.chorusRhythm, seed + 5, 24);
  Song answer;
  answer.bars = style.verse;
  answer.melody = WalkedMelody(answer.bars, style.verseRhythm, seed + 9, 24);

  Song song;
  song.name = style.name;
  song.beatsPerMinute = style.beatsPerMinute;
  // Enough phrases for at least half a minute before the loop comes round.
  const double barSeconds = 240.0 / style.beatsPerMinute;
  std::vector<const Song*> order = {&verse, &verse, &chorus, &answer};
  while (static_cast<double>(order.size() * 4) * barSeconds < 32.0) {
    order.push_back(&chorus);
    order.push_back(&answer);
  }
  Arrange(song, order);
  song.bass = style.bass;
  song.kick = style.kick;
  song.snare = "....x.......x...";
  song.lastBarSnare = "....x.......xxxx";
  song.hats = style.hats;
  song.leadGain = 0.26f;
  song.bassGain = 0.4f;
  song.arpGain = 0.07f;
  song.kickGain = 0.55f;
  song.snareGain = 0.2f;
  song.hatGain = 0.05f;
  return Render(song, 5 + static_cast<std::uint64_t>(mapIndex));
}

}  // namespace content::procedural
