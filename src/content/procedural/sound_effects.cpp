/*
 * Synthesises the game's sounds by rendering layers of samples and summing them in a Mix whose
 * length is fixed in seconds. The helpers render one kind of layer each, while sounds whose pitch
 * or filter has to move in their own way run a loop of their own. A layer is added at a sample
 * offset with a gain, and Finish turns the sum into a named clip. Oscillators and filters carry
 * state from one sample to the next, so a layer owns its own and steps them once per sample, in
 * order. Noise and random seeds are constants, which makes a sound come out the same on every run.
 */
#include "content/procedural/sound_effects.h"

#include <cmath>
#include <string>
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

// Seconds per sample, in double: at 44100 Hz one step is about 22.7 microseconds.
constexpr double kDt = 1.0 / synth::kSampleRate;

// Works the time out from the index instead of adding up steps, so rounding error does not build
// up over a long layer.
double Time(std::size_t i) {
  return static_cast<double>(i) * kDt;
}

// Exponential glide from `from` to `to` hertz over `seconds`, then held.
float Glide(double t, float from, float to, double seconds) {
  // Capping x at 1 is what holds the final pitch. `seconds` must be above zero, since the first
  // sample would otherwise divide 0 by 0.
  const double x = std::min(t / seconds, 1.0);
  // Equal times give equal musical intervals, not equal steps in hertz: halfway from 500 to 1500
  // the result is 500 * sqrt(3), about 866, not 1000. `from` is a divisor, so both ends must be
  // positive.
  return from * static_cast<float>(std::pow(static_cast<double>(to / from), x));
}

// A plucked tone of `wave` at a fixed pitch.
std::vector<float> Tone(Wave wave, float frequency, double seconds, double attack, double decay,
                        float duty = 0.5f) {
  std::vector<float> out(SamplesFor(seconds));
  Oscillator osc(wave, duty);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Pluck sets how the tone dies away, and Envelope is given the full length so that the tone
    // still closes when the decay outlasts it, as in the first note of Coin: decay 0.5 in a layer
    // of 0.075 s.
    out[i] =
        osc.Next(frequency) * Pluck(Time(i), attack, decay) * Envelope(Time(i), 0.0, seconds, 0.01);
  }
  return out;
}

// A burst of filtered noise.
std::vector<float> NoiseBurst(double seconds, float lowCut, float highCut, double decay,
                              std::uint64_t seed) {
  std::vector<float> out(SamplesFor(seconds));
  // The seed picks the noise pattern, so bursts layered or repeated with different seeds do not
  // line up sample for sample.
  Oscillator noise(Wave::kNoise, 0.5f, seed);
  LowPass low;
  HighPass high;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float n = noise.Next(synth::kSampleRate * 0.5f);
    // The cuts name the ends of the band that is kept: the low-pass stops at `highCut` and the
    // high-pass starts at `lowCut`. Keep lowCut below highCut, or little is left to hear.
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
    // The wobble swings the pitch by 12% at 28 Hz and fades with a time constant of 0.1 s, so
    // after 0.1 s it is down to about 4.4%. It scales the frequency, not the samples, so the ear
    // hears a spring and not a tremolo.
    const float shake = 1.0f + 0.12f * wobble.Next(28.0f) * static_cast<float>(std::exp(-t / 0.1));
    // The glide is over at 45% of the length and the rest rings at `to`: for 0.3 s the pitch
    // settles at 0.135 s.
    out[i] = osc.Next(Glide(t, from, to, seconds * 0.45) * shake) * Pluck(t, 0.002, seconds * 0.3) *
             Envelope(t, 0.0, seconds, 0.02);
  }
  return out;
}

// A sine that leaps up in pitch as it dies away: a cork, a bubble, a panel popping in.
std::vector<float> PopUp(float from, float to, double seconds, double decay) {
  std::vector<float> out(SamplesFor(seconds));
  Oscillator sine(Wave::kSine);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i);
    // There is no Envelope here, so the decay alone has to quieten the end. Keep it short against
    // the length; the callers use 0.04 in 0.15 s and 0.03 in 0.12 s.
    out[i] = sine.Next(Glide(t, from, to, seconds * 0.4)) * Pluck(t, 0.001, decay);
  }
  return out;
}

// A short melodic phrase: (midi note, start beat, length in beats).
struct PhraseNote {
  int note;
  // Counted from the start of the mix, not from the previous note, so notes with equal starts make
  // a chord and gaps make rests.
  double start;
  double length;
};

// Renders each note in a buffer of its own and adds it at its beat. Nothing here compares the
// phrase with the length of the mix, so the caller must leave room: in LevelUp the chord ends at
// beat 13, 13 * 0.09 = 1.17 s, inside 1.3 s.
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
      // The lfo advances only once the vibrato is on, so it starts its cycle there and not part
      // way through. Notes of 0.12 s or less stay straight even with `vibrato` set: in CameraIntro
      // the 0.1 s notes do, and the held 0.6 s note wobbles.
      const float wobble = vibrato && t > 0.12 ? 1.0f + 0.012f * lfo.Next(6.0f) : 1.0f;
      // The release shrinks with short notes so that it never takes more than 30% of one: a 0.09 s
      // note gets 0.027 s, a long one 0.05 s.
      out[i] = osc.Next(frequency * wobble) * Pluck(t, 0.004, decay) *
               Envelope(t, 0.0, seconds, std::min(0.05, seconds * 0.3));
    }
    // The gain applies per note, so a chord of three puts three times that gain into the mix.
    mix.Add(out, SamplesFor(n.start * beatSeconds), gain);
  }
}

}  // namespace

engine::AudioClip Bump() { return BumpAt(1.0f, "bump"); }

// Pitch scales the body and the top of the knock's band but not the timing or the 60 Hz lower cut.
// At 0.8 the body falls from 184 to 84 Hz and the knock reaches 400 Hz. It must be positive,
// because Glide divides by the starting frequency.
engine::AudioClip BumpAt(float pitch, std::string name) {
  Mix mix(0.3);
  mix.Add(Boing(230.0f * pitch, 105.0f * pitch, 0.3), 0, 1.0f);
  mix.Add(NoiseBurst(0.06, 60.0f, 500.0f * pitch, 0.015, 3), 0, 0.6f);
  return mix.Finish(std::move(name), 0.85f);
}

engine::AudioClip CriticalHit() {
  Mix mix(0.6);
  // Starts and ends lower than Bump and lasts longer, which gives the hit its weight; the bright
  // noise above 1800 Hz leaves that low range clear.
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
  // The layers are staggered by 10 and 30 ms, so the thud comes first and the bright parts follow
  // it without being heard as separate sounds.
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
    // The cutoff stops falling at 0.6 s, so the last third of the wash stays at 500 Hz.
    wash[i] = low.Next(noise.Next(synth::kSampleRate * 0.5f), cutoff) * Pluck(t, 0.008, 0.22) *
              Envelope(t, 0.0, kLength, 0.05);
  }
  mix.Add(wash, 0, 1.0f);
  // The loop draws the start before the pitch. Swapping or adding draws changes every later
  // bubble, though the seed stays the same.
  Random random(5);
  for (int b = 0; b < 6; ++b) {
    // Starts lie between 0.08 and 0.58 s, so even the latest bubble, 0.07 s long, is done by 0.65
    // s of the 0.9 s clip.
    const double start = 0.08 + random.Range(0.0f, 0.5f);
    const float pitch = random.Range(350.0f, 700.0f);
    std::vector<float> bubble(SamplesFor(0.07));
    Oscillator osc(Wave::kSine);
    for (std::size_t i = 0; i < bubble.size(); ++i) {
      const double t = Time(i);
      // The pitch climbs for the whole bubble, from 350 to 770 Hz at the lowest draw.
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
    // No Pluck: the whistle keeps its level while it falls and goes quiet only in the closing
    // envelope. Halfway, at 0.6 s, the pitch is about 624 Hz.
    whistle[i] =
        osc.Next(Glide(t, 1500.0f, 260.0f, kLength) * vibrato) * Envelope(t, 0.03, kLength, 0.2);
  }
  mix.Add(whistle, 0, 1.0f);
  return mix.Finish("fall", 0.6f);
}

engine::AudioClip Click() { return ClickAt(1800.0f, "click"); }

// The frequency moves only the tone; the noise tick under it stays the same at any pitch.
engine::AudioClip ClickAt(float frequency, std::string name) {
  Mix mix(0.05);
  mix.Add(Tone(Wave::kSquare, frequency, 0.05, 0.0005, 0.008), 0, 1.0f);
  mix.Add(NoiseBurst(0.02, 2000.0f, 10000.0f, 0.004, 2), 0, 0.3f);
  // A click is over in a few milliseconds, so its fade must be shorter still.
  return mix.Finish(std::move(name), 0.5f, 0.0005);
}

engine::AudioClip Coin() {
  Mix mix(0.45);
  // The classic two-step: B5 then E6.
  mix.Add(Tone(Wave::kSquare, NoteFrequency(83), 0.075, 0.002, 0.5, 0.25f), 0, 1.0f);
  // Starts just as the first note's 0.075 s run out, and ends at 0.445 s, inside the 0.45 s mix.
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
  // One more octave on top of the chord's root, at a low gain so that it adds sparkle and is not
  // heard as the tune.
  Play(mix, {{96, 5, 6}}, beat, Wave::kSquare, 0.125f, 0.12f, 0.3, true);
  return mix.Finish("level_up", 0.8f);
}

engine::AudioClip CountdownTick() {
  Mix mix(0.2);
  // Note 81 is also the middle one of the three octaves in Go, so the ticks lead into the final
  // signal in tune.
  mix.Add(Tone(Wave::kSquare, NoteFrequency(81), 0.2, 0.002, 0.05), 0, 1.0f);
  return mix.Finish("countdown_tick", 0.55f);
}

engine::AudioClip Go() {
  Mix mix(0.7);
  // Notes 93, 81 and 69 are the same pitch in three octaves. The lower ones decay more slowly, so
  // the sound grows darker as it rings.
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
  // The chord starts at beat 7, 0.84 s, where the tune's last note ends, and rings for 1.2 s. The
  // bass and the wash come in on the same beat, so moving it means changing all three.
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
  // Steps last 0.36 s and start 0.4 s apart, leaving 0.04 s of silence between them. Oscillator
  // and filter are new for each step, so nothing carries over from the one before.
  for (int n = 0; n < 3; ++n) {
    std::vector<float> step(SamplesFor(0.36));
    Oscillator osc(Wave::kSaw);
    LowPass low;
    for (std::size_t i = 0; i < step.size(); ++i) {
      const double t = Time(i);
      // The filter opens and closes: the "wah".
      const float cutoff =
          400.0f + 1400.0f * static_cast<float>(std::sin(glm::pi<double>() * t / 0.36));
      // Half a sine over the step moves the cutoff from 400 Hz up to 1800 at 0.18 s and back to
      // 400.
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
    // The note sags two semitones, and the wobble grows to its full 2% over the first 0.3 s, so
    // the note starts steady.
    const float pitch =
        Glide(t, NoteFrequency(64), NoteFrequency(62), 0.85) *
        (1.0f + 0.02f * lfo.Next(5.0f) * static_cast<float>(std::min(t / 0.3, 1.0)));
    // Falls in a straight line from 1500 to 500 Hz. It stays positive only because t ends at 0.85,
    // so the divisor has to follow the buffer's length.
    const float cutoff = 1500.0f - 1000.0f * static_cast<float>(t / 0.85);
    last[i] = low.Next(osc.Next(pitch), cutoff) * Envelope(t, 0.03, 0.85, 0.3);
  }
  // 1.2 s is the slot a fourth step would take at 0.4 s each, and the note ends at 2.05 s of 2.1.
  mix.Add(last, SamplesFor(1.2), 0.9f);
  return mix.Finish("lose", 0.75f);
}

engine::AudioClip CameraIntro() {
  Mix mix(1.1);
  const double beat = 0.1;
  Play(mix, {{67, 0, 1}, {71, 1, 1}, {74, 2, 1}, {79, 3, 6}}, beat, Wave::kSquare, 0.25f, 0.45f,
       0.25, true);
  Play(mix, {{43, 0, 3}, {55, 3, 6}}, beat, Wave::kTriangle, 0.5f, 0.6f, 0.4, false);
  // Comes in with the held top note at beat 3, 0.3 s.
  mix.Add(NoiseBurst(0.5, 4000.0f, 14000.0f, 0.15, 13), SamplesFor(3 * beat), 0.12f);
  return mix.Finish("camera_intro", 0.8f);
}

engine::AudioClip PlayButton() {
  Mix mix(0.35);
  const double beat = 0.07;
  Play(mix, {{79, 0, 1}, {86, 1, 3}}, beat, Wave::kSquare, 0.25f, 0.6f, 0.1, false);
  return mix.Finish("play_button", 0.6f);
}

engine::AudioClip CloseButton() {
  Mix mix(0.2);
  const double beat = 0.06;
  Play(mix, {{84, 0, 1}, {77, 1, 2}}, beat, Wave::kSquare, 0.5f, 0.5f, 0.05, false);
  return mix.Finish("close_button", 0.5f);
}

engine::AudioClip MushroomBump() {
  // The other boings fall in pitch; this one rises, which makes it sound like a throw and not a
  // thud.
  Mix mix(0.45);
  // A springier, higher boing than two rings: the bumper gives a lot back.
  mix.Add(Boing(420.0f, 620.0f, 0.4), 0, 1.0f);
  mix.Add(Tone(Wave::kTriangle, 880.0f, 0.3, 0.002, 0.08), SamplesFor(0.02), 0.25f);
  return mix.Finish("mushroom_bump", 0.8f);
}

engine::AudioClip Grow() {
  constexpr double kLength = 0.7;
  Mix mix(kLength);
  std::vector<float> rise(SamplesFor(kLength));
  Oscillator square(Wave::kSquare, 0.25f);
  Oscillator lfo(Wave::kSine);
  for (std::size_t i = 0; i < rise.size(); ++i) {
    const double t = Time(i);
    // A rising sweep with a fast wobble, like something inflating.
    const float pitch = Glide(t, 220.0f, 990.0f, kLength) * (1.0f + 0.04f * lfo.Next(18.0f));
    // Without a Pluck the sweep stays loud until its release, so the rise is heard to the top.
    rise[i] = square.Next(pitch) * Envelope(t, 0.02, kLength, 0.12);
  }
  mix.Add(rise, 0, 0.8f);
  mix.Add(Tone(Wave::kTriangle, NoteFrequency(88), 0.3, 0.002, 0.1), SamplesFor(0.45), 0.35f);
  return mix.Finish("grow", 0.75f);
}

engine::AudioClip CoinJingle() {
  Mix mix(0.9);
  const double beat = 0.06;
  // Alternates the two notes of Coin, 83 and 88, then lands on 95 at beat 4, where the noise joins
  // it.
  Play(mix, {{83, 0, 1}, {88, 1, 1}, {83, 2, 1}, {88, 3, 1}, {95, 4, 6}}, beat, Wave::kSquare,
       0.25f, 0.5f, 0.12, false);
  mix.Add(NoiseBurst(0.4, 6000.0f, 16000.0f, 0.1, 17), SamplesFor(4 * beat), 0.1f);
  return mix.Finish("coin_jingle", 0.7f);
}

engine::AudioClip Pop() {
  Mix mix(0.15);
  mix.Add(PopUp(300.0f, 1200.0f, 0.15, 0.04), 0, 1.0f);
  return mix.Finish("pop", 0.7f);
}

engine::AudioClip Notice() {
  Mix mix(0.6);
  const double beat = 0.11;
  Play(mix, {{81, 0, 1}, {88, 1, 4}}, beat, Wave::kTriangle, 0.5f, 0.7f, 0.2, false);
  Play(mix, {{93, 1, 3}}, beat, Wave::kSquare, 0.125f, 0.12f, 0.15, false);
  return mix.Finish("notice", 0.65f);
}

engine::AudioClip Sparkle() {
  Mix mix(0.9);
  Random random(23);
  for (int n = 0; n < 7; ++n) {
    // The cast drops the fraction of a value in [0, 12), so the notes run from 88 to 99.
    const int note = 88 + static_cast<int>(random.Range(0.0f, 12.0f));
    // Each tone lasts 0.25 s but the next starts after 0.08 s, so about three overlap at a time.
    // The last ends at 0.73 s.
    mix.Add(Tone(Wave::kTriangle, NoteFrequency(note), 0.25, 0.001, 0.06),
            SamplesFor(0.08 * n), 0.5f);
  }
  return mix.Finish("sparkle", 0.6f);
}

engine::AudioClip Swish() {
  Mix mix(0.22);
  std::vector<float> air(SamplesFor(0.22));
  Oscillator noise(Wave::kNoise, 0.5f, 29);
  LowPass low;
  for (std::size_t i = 0; i < air.size(); ++i) {
    const double t = Time(i);
    // The reverse of Splash: the filter opens, from 800 to 6000 Hz in 0.12 s, so the air seems to
    // rush closer before the tick at 0.15 s.
    const float cutoff = Glide(t, 800.0f, 6000.0f, 0.12);
    air[i] = low.Next(noise.Next(synth::kSampleRate * 0.5f), cutoff) * Envelope(t, 0.04, 0.22, 0.12);
  }
  mix.Add(air, 0, 1.0f);
  mix.Add(Tone(Wave::kSquare, 2400.0f, 0.03, 0.0005, 0.006), SamplesFor(0.15), 0.25f);
  return mix.Finish("swish", 0.55f);
}

engine::AudioClip CashRegister() {
  Mix mix(1.0);
  mix.Add(NoiseBurst(0.08, 1500.0f, 9000.0f, 0.02, 31), 0, 0.6f);
  const double beat = 0.07;
  // The tune waits one beat, 0.07 s, to let the mechanical burst be heard first. The bass enters
  // with the last note, on beat 4.
  Play(mix, {{84, 1, 1}, {88, 2, 1}, {91, 3, 1}, {96, 4, 7}}, beat, Wave::kSquare, 0.25f, 0.45f,
       0.2, false);
  Play(mix, {{48, 4, 7}}, beat, Wave::kTriangle, 0.5f, 0.5f, 0.3, false);
  return mix.Finish("cash_register", 0.75f);
}

engine::AudioClip Rattle() {
  Mix mix(0.5);
  // A different seed per knock, 37 to 41, keeps the five from being the same burst repeated.
  for (int n = 0; n < 5; ++n)
    mix.Add(NoiseBurst(0.05, 300.0f, 3000.0f, 0.012, 37 + static_cast<std::uint64_t>(n)),
            SamplesFor(0.09 * n), 0.8f);
  mix.Add(Boing(160.0f, 120.0f, 0.45), 0, 0.3f);
  return mix.Finish("rattle", 0.6f);
}

engine::AudioClip LidPop() {
  Mix mix(0.9);
  mix.Add(PopUp(180.0f, 700.0f, 0.12, 0.03), 0, 1.0f);
  // The first note starts at 0.07 s, under the tail of the pop. Only the last note, 0.35 s long,
  // is long enough for the vibrato.
  Play(mix, {{84, 1, 1}, {91, 2, 1}, {96, 3, 5}}, 0.07, Wave::kTriangle, 0.5f, 0.5f, 0.15, true);
  return mix.Finish("lid_pop", 0.7f);
}

engine::AudioClip DoubleReward() {
  Mix mix(1.2);
  const double beat = 0.08;
  // The same three notes come twice, and the second time go on to 88. Tune and bass both end at
  // beat 13, 1.04 s.
  Play(mix, {{76, 0, 1}, {79, 1, 1}, {84, 2, 2}, {76, 4, 1}, {79, 5, 1}, {84, 6, 1}, {88, 7, 6}},
       beat, Wave::kSquare, 0.25f, 0.45f, 0.15, false);
  Play(mix, {{48, 0, 4}, {55, 4, 9}}, beat, Wave::kTriangle, 0.5f, 0.55f, 0.3, false);
  return mix.Finish("double_reward", 0.75f);
}

engine::AudioClip Explosion() {
  Mix mix(0.9);
  // The band stops at 2500 Hz, which keeps the boom dull and soft; the falling boing beneath gives
  // it a pitch.
  mix.Add(NoiseBurst(0.9, 40.0f, 2500.0f, 0.2, 41), 0, 1.0f);
  mix.Add(Boing(120.0f, 40.0f, 0.6), 0, 0.7f);
  return mix.Finish("explosion", 0.85f);
}

}  // namespace content::procedural
