/*
 * Tests the synthesiser from the bottom up: note pitches, oscillators, the low-pass filter,
 * envelopes, and the mix that turns float levels into a 16-bit clip. Oscillators and filters keep
 * state between calls to Next, so each measurement starts with fresh ones and feeds them sample by
 * sample. A mix is filled first and finished afterwards, which scales it to a chosen peak and
 * fades its ends. The window tests rest on this order, because a piece made in parts needs the
 * peak of the whole before any part can be finished.
 */
#include "content/procedural/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "support/table_cases.h"

namespace content::procedural::synth {
namespace {

using testsupport::PrintTo;  // table cases print as their names

// Notes are numbered in semitones with 69 at 440 Hz, and twelve steps double the pitch. Note 60
// lies nine below: 440 * 2^(-9/12) = 261.63.
TEST(NoteFrequency, IsTunedToConcertPitchInEqualTemperament) {
  EXPECT_FLOAT_EQ(NoteFrequency(69), 440.0f);
  EXPECT_FLOAT_EQ(NoteFrequency(81), 880.0f);
  EXPECT_FLOAT_EQ(NoteFrequency(57), 220.0f);
  EXPECT_NEAR(NoteFrequency(60), 261.63f, 0.01f);
}

// Runs an oscillator for one second and counts rising zero crossings: its frequency.
int RisingCrossings(Wave wave, float frequency, float duty = 0.5f) {
  Oscillator osc(wave, duty);
  // The first sample is drawn before the loop, which starts at 1, so exactly one second is
  // produced.
  float previous = osc.Next(frequency);
  int rising = 0;
  for (int i = 1; i < kSampleRate; ++i) {
    const float s = osc.Next(frequency);
    // Only upward crossings count, which gives one per cycle and so the frequency itself.
    if (previous < 0.0f && s >= 0.0f) ++rising;
    previous = s;
  }
  return rising;
}

struct WaveCase {
  std::string name;
  Wave wave;
  float duty;
};

class Oscillators : public ::testing::TestWithParam<WaveCase> {};

TEST_P(Oscillators, RunAtTheAskedFrequency) {
  for (const float frequency : {110.0f, 440.0f, 1000.0f}) {
    // Where the second starts and ends within a cycle can gain or lose a crossing, hence the
    // margin of 2.
    EXPECT_NEAR(RisingCrossings(GetParam().wave, frequency, GetParam().duty), frequency, 2.0f);
  }
}

TEST_P(Oscillators, StayWithinFullScaleAndCarryNoOffset) {
  Oscillator osc(GetParam().wave, GetParam().duty);
  double sum = 0.0;
  float peak = 0.0f;
  for (int i = 0; i < kSampleRate; ++i) {
    // At 441 Hz one second holds a whole number of cycles, so the mean isn't skewed by a cycle cut
    // short.
    const float s = osc.Next(441.0f);
    sum += s;
    peak = std::max(peak, std::abs(s));
  }
  EXPECT_LE(peak, 2.0f);  // a band-limited edge may overshoot a little, never far
  EXPECT_GT(peak, 0.5f);
  // A pulse that simply switched between +1 and -1 at a duty of 0.25 would average 0.25 - 0.75 =
  // -0.5. The narrow pulses therefore have to be shifted back around zero.
  EXPECT_NEAR(sum / kSampleRate, 0.0, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Waves, Oscillators,
                         ::testing::Values(WaveCase{"sine", Wave::kSine, 0.5f},
                                           WaveCase{"square", Wave::kSquare, 0.5f},
                                           WaveCase{"pulse_quarter", Wave::kSquare, 0.25f},
                                           WaveCase{"pulse_eighth", Wave::kSquare, 0.125f},
                                           WaveCase{"triangle", Wave::kTriangle, 0.5f},
                                           WaveCase{"saw", Wave::kSaw, 0.5f}),
                         testsupport::CaseName());

TEST(Oscillator, NoiseIsTheSameForTheSameSeedAndDiffersOtherwise) {
  Oscillator a(Wave::kNoise, 0.5f, 4), b(Wave::kNoise, 0.5f, 4), c(Wave::kNoise, 0.5f, 5);
  int different = 0;
  for (int i = 0; i < 1000; ++i) {
    const float x = a.Next(20000.0f);
    EXPECT_EQ(x, b.Next(20000.0f));
    // All three oscillators advance once per round, so equal positions in their sequences are
    // compared.
    different += x != c.Next(20000.0f) ? 1 : 0;
    EXPECT_LE(std::abs(x), 1.0f);
  }
  EXPECT_GT(different, 900);
}

TEST(LowPass, PassesSlowSignalsAndDampsFastOnes) {
  const auto gainAt = [](float frequency) {
    Oscillator osc(Wave::kSine);
    LowPass filter;
    float peak = 0.0f;
    for (int i = 0; i < kSampleRate / 2; ++i) {
      const float out = filter.Next(osc.Next(frequency), 500.0f);
      // The first quarter second is left out so that the filter has settled. The sine going in
      // peaks at 1, so the peak coming out is the gain.
      if (i > kSampleRate / 4) peak = std::max(peak, std::abs(out));
    }
    return peak;
  };
  // The cutoff is 500 Hz: 50 Hz is a tenth of it, 8000 Hz sixteen times it.
  EXPECT_GT(gainAt(50.0f), 0.9f);
  EXPECT_LT(gainAt(8000.0f), 0.1f);
}

// The arguments are time, attack, length and release, in seconds. An attack of 0.1 is halfway up
// at 0.05; a release of 0.2 begins at 0.8 and is halfway down at 0.9. Before the start and at the
// very end the level is 0.
TEST(Envelope, RisesHoldsAndReleasesInsideItsLength) {
  EXPECT_FLOAT_EQ(Envelope(-0.1, 0.1, 1.0, 0.2), 0.0f);
  EXPECT_FLOAT_EQ(Envelope(0.05, 0.1, 1.0, 0.2), 0.5f);
  EXPECT_FLOAT_EQ(Envelope(0.5, 0.1, 1.0, 0.2), 1.0f);
  EXPECT_NEAR(Envelope(0.9, 0.1, 1.0, 0.2), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(Envelope(1.0, 0.1, 1.0, 0.2), 0.0f);
  // With no attack, one decay time brings the level down to 1/e, about 0.37.
  EXPECT_NEAR(Pluck(0.3, 0.0, 0.3), std::exp(-1.0f), 1e-5f);
}

TEST(Mix, FinishScalesToThePeakAndFadesTheEnds) {
  Mix mix(0.5);
  // A constant level of 2 makes the result easy to foresee: a gain of 0.35 brings it to the peak
  // of 0.7 everywhere but in the faded ends.
  mix.Add(std::vector<float>(mix.Size(), 2.0f), 0);
  const engine::AudioClip clip = mix.Finish("loud", 0.7f, 0.01);
  ASSERT_EQ(clip.samples().size(), SamplesFor(0.5));
  EXPECT_EQ(clip.samples()[clip.samples().size() / 2], engine::QuantiseSample(0.7f));
  EXPECT_EQ(clip.samples().front(), 0);
  EXPECT_LT(engine::SampleLevel(clip.samples().back()), 0.01f);
  EXPECT_EQ(clip.sampleRate, kSampleRate);
}

// Every sound of the game is finished here: its 16-bit samples are the levels the mix comes
// to, each within half a step of 1/32767, over tones, noise and the faded ends alike.
TEST(Mix, FinishedSamplesAreTheMixedLevelsToWithinHalfAQuantisationStep) {
  Mix mix(0.4);
  Oscillator square(Wave::kSquare, 0.3f);
  Oscillator noise(Wave::kNoise, 0.5f, 9);
  for (std::size_t i = 0; i < mix.Size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    mix.At(i) = square.Next(330.0f) * Pluck(t, 0.002, 0.1) + 0.3f * noise.Next(4000.0f);
  }
  const engine::AudioClip clip = mix.Finish("tone", 0.8f, 0.01);
  // Read after Finish, so the comparison relies on Finish leaving the mix as it was.
  const std::vector<float> levels = mix.FinishedLevels(0.8f, 0.01);
  ASSERT_EQ(clip.samples().size(), levels.size());
  float worst = 0.0f;
  for (std::size_t i = 0; i < levels.size(); ++i)
    worst = std::max(worst, std::abs(engine::SampleLevel(clip.samples()[i]) - levels[i]));
  // Half a step is about 0.000015; the extra 1% allows for float rounding in the comparison
  // itself.
  EXPECT_LE(worst, 0.5f / engine::kPcmFullScale * 1.01f);
  EXPECT_GT(*std::max_element(levels.begin(), levels.end()), 0.7f) << "the mix is heard";
}

// A long piece is mixed a window at a time: sounds added across a window's edges land on the
// same samples, and the windows finished with the whole piece's loudest give the whole clip.
TEST(Mix, AMixMadeWindowByWindowFinishesToTheSameSamplesAsTheWholeMix) {
  constexpr std::size_t kLength = 1000;
  const auto addSounds = [](Mix& mix) {
    // With windows of 256 samples, the sound at 90 ends at 270 and so crosses an edge, as do those
    // at 250, 480 and 700. The one at 995 runs past the end of the piece.
    for (std::size_t start : {0u, 90u, 250u, 480u, 700u, 995u}) {
      std::vector<float> sound(180);
      for (std::size_t i = 0; i < sound.size(); ++i)
        sound[i] = std::sin(0.05f * static_cast<float>(i + start));
      if (mix.Reaches(start, sound.size())) mix.Add(sound, start, 0.5f + 0.001f * start);
    }
  };
  Mix whole(kLength);
  addSounds(whole);
  const engine::AudioClip expected = whole.Finish("whole", 0.8f, 0.001);

  float loudest = 0.0f;
  // A first pass only finds the loudest level. The windows are then mixed again for finishing, so
  // no more than one is held at a time. The last one, 768 to 1024, reaches beyond the piece.
  for (std::size_t begin = 0; begin < kLength; begin += 256) {
    Mix window(kLength, begin, begin + 256);
    addSounds(window);
    loudest = std::max(loudest, window.Loudest());
  }
  // Exact equality holds because each sample gets the same additions in the same order either way.
  EXPECT_EQ(loudest, whole.Loudest());
  engine::Pcm pcm(kLength);
  for (std::size_t begin = 0; begin < kLength; begin += 256) {
    Mix window(kLength, begin, begin + 256);
    // Size is the whole piece's length, not the window's.
    EXPECT_EQ(window.Size(), kLength);
    addSounds(window);
    window.FinishInto(pcm, loudest, 0.8f, 0.001);
  }
  EXPECT_EQ(pcm, expected.samples());

  const Mix window(kLength, 256, 512);
  // The window is [256, 512). A sound of 57 samples from 200 has its last one at 256, just inside.
  EXPECT_TRUE(window.Reaches(200, 57));
  EXPECT_FALSE(window.Reaches(200, 56)) << "ends just before the window";
  EXPECT_FALSE(window.Reaches(512, 10)) << "starts just after it";
}

TEST(Mix, SilenceStaysSilentAndBrokenSamplesAreDropped) {
  Mix silent(0.1);
  // The peak is 0 here, so scaling to 0.8 must not divide by it.
  const engine::AudioClip silence = silent.Finish("silence", 0.8f);
  for (const std::int16_t s : silence.samples()) EXPECT_EQ(s, 0);

  Mix broken(0.1);
  broken.At(100) = std::numeric_limits<float>::quiet_NaN();
  broken.At(200) = 0.5f;
  const engine::AudioClip clip = broken.Finish("broken", 0.8f);
  EXPECT_EQ(clip.samples()[100], 0);
  // The broken sample must not count towards the peak either: 0.5 is then the loudest and is
  // scaled up to 0.8.
  EXPECT_EQ(clip.samples()[200], engine::QuantiseSample(0.8f));
}

TEST(Mix, DropsWhatRunsPastTheEnd) {
  // The explicit type picks a length of ten samples; a plain double, as in the tests above, is a
  // length in seconds.
  Mix mix(std::size_t{10});
  // Covers samples 5 to 12, of which 5 to 9 exist. Sample 4 must stay untouched.
  mix.Add(std::vector<float>(8, 1.0f), 5, 0.5f);
  EXPECT_EQ(mix.Size(), 10u);
  EXPECT_FLOAT_EQ(mix.At(4), 0.0f);
  EXPECT_FLOAT_EQ(mix.At(9), 0.5f);
}

}  // namespace
}  // namespace content::procedural::synth
