/*
 * Checks how clips hold their samples and how sound levels become 16-bit steps. Deferred clips get
 * a maker function that counts its own runs, so the tests can tell when samples are made, shared,
 * dropped and made again. Samples are reached through samples(), which hands out a reference, or
 * through Acquire and AcquireIfMade, which hand out shared holders whose lifetime matters for
 * clips kept only while played. The Quantise tests cover the conversion with a table of chosen
 * levels and with a sweep over the whole range.
 */
#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include "support/table_cases.h"

namespace engine {
namespace {

using testsupport::PrintTo;  // table cases print as their names

TEST(DeferredClip, IsMadeOnceWhenItsSamplesOrItsLengthAreFirstWantedAndItsCopiesShareThem) {
  int made = 0;
  const SharedClip clip = AudioClip::Deferred("beep", 8000, 1, [&made] {
    ++made;
    return AudioClip("beep", 8000, 1, std::vector<float>(4000, 0.25f));
  });
  // Copied before anything is made, so the copy has to share the later result and not a snapshot
  // of an empty clip.
  const AudioClip copy = *clip;
  EXPECT_EQ(made, 0) << "nothing made before something wants it";
  EXPECT_EQ(clip->name, "beep");
  // Asking for the length is what triggers the maker here: 4000 samples on one channel at 8000 a
  // second give 0.5 s.
  EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(clip->samples(), Pcm(4000, QuantiseSample(0.25f)));
  EXPECT_EQ(copy.samples(), clip->samples());
  // The holder points at the very buffer samples() refers to, not at an equal copy.
  EXPECT_EQ(clip->Acquire().get(), &clip->samples());
  EXPECT_EQ(made, 1) << "made once, for the clip and its copies together";
}

TEST(DeferredClip, ThreadsAskingAtOnceGetTheSameSamplesMadeOnce) {
  // A plain int is enough: the maker must run only once, and the count is read after the threads
  // are joined.
  int made = 0;
  const SharedClip clip = AudioClip::Deferred("hum", 44100, 2, [&made] {
    ++made;
    std::vector<float> samples(88200);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 7) / 7;
    return AudioClip("hum", 44100, 2, samples);
  });
  // Sized before the threads start, so each writes its own element and the vector never
  // reallocates under them.
  std::vector<const Pcm*> seen(4, nullptr);
  std::vector<std::thread> askers;
  for (std::size_t i = 0; i < seen.size(); ++i)
    askers.emplace_back([&seen, &clip, i] { seen[i] = &clip->samples(); });
  for (std::thread& asker : askers) asker.join();
  EXPECT_EQ(made, 1);
  for (const auto* samples : seen) EXPECT_EQ(samples, &clip->samples());
  // 88200 samples over 2 channels are 44100 frames, one second at this rate.
  EXPECT_DOUBLE_EQ(clip->Length(), 1.0);
}

TEST(DeferredClip, AClipMadeWhilePlayedLetsItsSamplesGoWhenTheLastHolderDoes) {
  int made = 0;
  // With kWhilePlayed the clip itself does not keep the samples alive; only the holders given out
  // by Acquire do.
  const SharedClip clip = AudioClip::Deferred(
      "song", 100, 1,
      [&made] {
        ++made;
        return AudioClip("song", 100, 1, std::vector<float>(300, -0.5f));
      },
      AudioClip::Keep::kWhilePlayed);
  EXPECT_EQ(clip->AcquireIfMade(), nullptr) << "not made by asking whether it is";
  SharedPcm first = clip->Acquire();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->size(), 300u);
  // The holder returned here is a temporary that dies with the statement, so it does not disturb
  // the count of holders below.
  EXPECT_EQ(clip->AcquireIfMade(), first);
  SharedPcm second = clip->Acquire();
  EXPECT_EQ(second, first) << "two players of one song share its samples";
  EXPECT_EQ(made, 1);

  // A weak pointer watches the buffer without holding it. Both first and second must be reset
  // before it can expire.
  const std::weak_ptr<const Pcm> watch = first;
  first.reset();
  second.reset();
  EXPECT_TRUE(watch.expired()) << "nothing plays it: its samples are gone";
  EXPECT_EQ(clip->AcquireIfMade(), nullptr);
  // 300 samples at 100 a second are 3 s; the count of makings below stays at 1.
  EXPECT_DOUBLE_EQ(clip->Length(), 3.0) << "its length is remembered without making it again";
  EXPECT_EQ(made, 1);

  const SharedPcm again = clip->Acquire();
  EXPECT_EQ(made, 2);
  EXPECT_EQ(*again, Pcm(300, QuantiseSample(-0.5f))) << "made again the same";
}

TEST(AudioClip, AClipOfSamplesHasThemAtOnceAndALengthOfItsFrames) {
  const AudioClip stereo("tick", 100, 2, std::vector<float>(50, 0.5f));
  EXPECT_EQ(stereo.samples().size(), 50u);
  EXPECT_NE(stereo.AcquireIfMade(), nullptr);
  // Length counts frames, not samples: 50 samples over 2 channels are 25 frames, and 25 / 100 is
  // 0.25 s.
  EXPECT_DOUBLE_EQ(stereo.Length(), 0.25);
  EXPECT_DOUBLE_EQ(AudioClip().Length(), 0.0);
}

struct QuantiseCase {
  const char* name;
  float level;
  std::int16_t sample;
};

class Quantise : public ::testing::TestWithParam<QuantiseCase> {};

TEST_P(Quantise, TakesALevelToTheNearestStepAndClampsWhatLiesBeyond) {
  EXPECT_EQ(QuantiseSample(GetParam().level), GetParam().sample);
}

// Levels are scaled by 32767 on both sides of zero, so -1 gives -32767 and not -32768. Half gives
// 16383.5, which rounds to 16384; minus a quarter gives -8191.75, which rounds to -8192. Finite
// levels beyond the range clamp to its ends, but infinity and not-a-number become silence.
INSTANTIATE_TEST_SUITE_P(
    Table, Quantise,
    ::testing::Values(QuantiseCase{"silence", 0.0f, 0}, QuantiseCase{"full scale", 1.0f, 32767},
                      QuantiseCase{"full scale below", -1.0f, -32767},
                      QuantiseCase{"half rounds up", 0.5f, 16384},
                      QuantiseCase{"quarter below", -0.25f, -8192},
                      QuantiseCase{"one step", 1.0f / 32767.0f, 1},
                      QuantiseCase{"under half a step", 0.4f / 32767.0f, 0},
                      QuantiseCase{"beyond full scale", 3.0f, 32767},
                      QuantiseCase{"beyond full scale below", -7.0f, -32767},
                      QuantiseCase{"not a number", std::numeric_limits<float>::quiet_NaN(), 0},
                      QuantiseCase{"infinite", std::numeric_limits<float>::infinity(), 0}),
    testsupport::CaseName());

TEST(Quantise, EveryLevelComesBackWithinHalfAStep) {
  float worst = 0.0f;
  // Levels lie 0.00001 apart, about three to each step of 1/32767, so some fall close to the
  // midpoint between two steps, where the error is largest.
  for (int i = -100000; i <= 100000; ++i) {
    const float level = static_cast<float>(i) / 100000.0f;
    worst = std::max(worst, std::abs(SampleLevel(QuantiseSample(level)) - level));
  }
  // The factor 1.01 leaves one percent for float rounding on top of the half step.
  EXPECT_LE(worst, 0.5f / kPcmFullScale * 1.01f);
  // An error of exactly zero would mean that the round trip never quantised anything.
  EXPECT_GT(worst, 0.0f);
}

}  // namespace
}  // namespace engine
