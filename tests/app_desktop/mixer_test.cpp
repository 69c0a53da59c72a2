/*
 * Checks how playing clips become sound, at two levels. The MixVolume and Mixer cases hand Voice
 * values to MixVoices, which writes interleaved stereo floats and moves position and playing on
 * inside each voice, so a second call carries on where the first stopped. The VoiceTable cases
 * work through ids instead: Play hands one out, Mix renders, and TakeEndedClips gives back what
 * ended voices held. Many clips are constant levels or short ramps, so the expected output can be
 * worked out by hand, with kStep allowing for 16-bit rounding.
 */
#include "app/desktop/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/procedural/music.h"

namespace engine::desktop {
namespace {

// The clips hold 16-bit samples: a level comes back to within one step of them.
constexpr float kStep = 1.0f / kPcmFullScale;

// Samples are given as interleaved levels, so a two-channel clip lists left and right by turns and
// four values make two frames. The defaults match the 48 kHz mix: one clip frame per mixed frame,
// with no resampling.
SharedClip Clip(std::vector<float> samples, int channels = 1, int rate = 48000) {
  return std::make_shared<const AudioClip>("test", rate, channels, std::move(samples));
}

// A voice as it stands when its samples are ready. Acquire has to run before the clip is moved
// into the voice, as the pointer is null afterwards. A null clip gives a voice without samples
// that still claims to be playing, which the malformed-clip test needs.
Voice Playing(SharedClip clip, float volume = 1.0f, bool loop = false) {
  Voice voice;
  voice.pcm = clip ? clip->Acquire() : nullptr;
  voice.clip = std::move(clip);
  voice.id = 1;
  voice.volume = volume;
  voice.loop = loop;
  voice.playing = true;
  return voice;
}

// Mixes `frames` stereo frames at 48 kHz and returns the left channel.
std::vector<float> MixLeft(std::vector<Voice>& voices, std::size_t frames, float master = 1.0f) {
  // Two floats per frame, left then right.
  std::vector<float> out(frames * 2, 123.0f);  // garbage: the mix must overwrite it
  // The voices are passed by reference: position, playing and the volume glide survive the call,
  // so tests call this helper twice to look at the next buffer.
  MixVoices(voices, out, 48000, master);
  std::vector<float> left;
  for (std::size_t i = 0; i < frames; ++i) left.push_back(out[i * 2]);
  return left;
}

// The expected level is sample * volume * master, as in 0.5 * 0.5 * 0.8 = 0.2, except that a
// negative volume or a NaN master counts as zero.
struct VolumeCase {
  float sample;
  float volume;
  float master;
  float expected;
};

class MixVolume : public ::testing::TestWithParam<VolumeCase> {};

// The eight floats of output are four stereo frames, and the loop checks left and right alike: a
// mono clip must reach both sides at the same level.
TEST_P(MixVolume, ScalesBySourceAndMasterVolumeOnBothSides) {
  const VolumeCase& c = GetParam();
  std::vector<Voice> voices{Playing(Clip(std::vector<float>(8, c.sample)), c.volume, true)};
  std::vector<float> out(8, 0.0f);
  MixVoices(voices, out, 48000, c.master);
  for (float sample : out) EXPECT_NEAR(sample, c.expected, kStep);
}

// The last two rows are the guards. A volume of -2 simply multiplied in would give -1.0, and a NaN
// master would turn every output sample into NaN; both must give silence instead.
INSTANTIATE_TEST_SUITE_P(Table, MixVolume,
                         ::testing::Values(VolumeCase{0.5f, 1.0f, 1.0f, 0.5f},
                                           VolumeCase{0.5f, 0.5f, 0.8f, 0.2f},
                                           VolumeCase{-0.4f, 0.5f, 1.0f, -0.2f},
                                           VolumeCase{0.5f, 0.0f, 1.0f, 0.0f},
                                           VolumeCase{0.5f, 1.0f, 0.0f, 0.0f},
                                           VolumeCase{0.5f, -2.0f, 1.0f, 0.0f},  // no inversion
                                           VolumeCase{0.5f, 1.0f, NAN, 0.0f}));

// Four samples in two channels are two frames. Opposite signs and different sizes show up a swap
// of the sides as well as a blend of them.
TEST(Mixer, StereoClipKeepsItsSidesApart) {
  std::vector<Voice> voices{Playing(Clip({0.25f, -0.5f, 0.25f, -0.5f}, 2), 1.0f, true)};
  std::vector<float> out(4, 0.0f);
  MixVoices(voices, out, 48000, 1.0f);
  EXPECT_NEAR(out[0], 0.25f, kStep);
  EXPECT_NEAR(out[1], -0.5f, kStep);
  EXPECT_NEAR(out[2], 0.25f, kStep);
  EXPECT_NEAR(out[3], -0.5f, kStep);
}

// Clipping applies to the sum: 0.8 + 0.7 = 1.5 comes out as 1.0. The single voice at -0.9 with
// volume 2 reaches -1.8 and comes out as -1.0, which also shows that a volume above 1 amplifies,
// since a volume held at 1 would leave -0.9.
TEST(Mixer, VoicesAddUpAndTheSumIsClipped) {
  std::vector<Voice> voices{Playing(Clip(std::vector<float>(4, 0.3f)), 1.0f, true),
                            Playing(Clip(std::vector<float>(4, 0.2f)), 1.0f, true)};
  EXPECT_NEAR(MixLeft(voices, 4)[0], 0.5f, kStep);

  std::vector<Voice> loud{Playing(Clip(std::vector<float>(4, 0.8f)), 1.0f, true),
                          Playing(Clip(std::vector<float>(4, 0.7f)), 1.0f, true)};
  for (float sample : MixLeft(loud, 4)) EXPECT_NEAR(sample, 1.0f, kStep);
  std::vector<Voice> low{Playing(Clip(std::vector<float>(4, -0.9f)), 2.0f, true)};
  for (float sample : MixLeft(low, 4)) EXPECT_NEAR(sample, -1.0f, kStep);
}

// Ten frames from a four-frame clip are two full rounds and two frames more, so the position ends
// at 2.0 inside the clip instead of growing to 10, and the next frame mixed is the third, 0.3.
TEST(Mixer, LoopingVoiceWrapsToItsStartAndKeepsPlaying) {
  std::vector<Voice> voices{Playing(Clip({0.1f, 0.2f, 0.3f, 0.4f}), 1.0f, true)};
  const std::vector<float> left = MixLeft(voices, 10);
  const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f};
  for (std::size_t i = 0; i < 10; ++i) EXPECT_NEAR(left[i], expected[i], kStep) << "frame " << i;
  EXPECT_TRUE(voices[0].playing);
  EXPECT_DOUBLE_EQ(voices[0].position, 2.0);
  // The next buffer carries on where this one stopped.
  EXPECT_NEAR(MixLeft(voices, 1)[0], 0.3f, kStep);
}

// The buffer is twice as long as the clip. The frames after its end must be written as silence,
// because MixLeft fills the buffer with 123 beforehand.
TEST(Mixer, OneShotEndsAfterItsLastFrameAndLeavesSilence) {
  std::vector<Voice> voices{Playing(Clip({0.1f, 0.2f, 0.3f, 0.4f}))};
  const std::vector<float> left = MixLeft(voices, 8);
  const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.0f, 0.0f, 0.0f, 0.0f};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_NEAR(left[i], expected[i], kStep) << "frame " << i;
  EXPECT_FALSE(voices[0].playing);
  EXPECT_TRUE(voices[0].clip)
      << "the mixer must not drop the clip (it would free on the audio thread)";
}

// The voice has to be marked as stopped by the same call that plays its fourth and last frame, not
// by the next one, which would find nothing left to play.
TEST(Mixer, OneShotEndingExactlyAtTheBufferEndStopsThere) {
  std::vector<Voice> voices{Playing(Clip({0.1f, 0.2f, 0.3f, 0.4f}))};
  MixLeft(voices, 4);
  EXPECT_FALSE(voices[0].playing);
}

TEST(Mixer, OneShotOverAPlayingLoopAddsOnlyWhileItLasts) {
  std::vector<Voice> voices{Playing(Clip(std::vector<float>(4, 0.25f)), 1.0f, true),
                            Playing(Clip({0.5f, 0.5f}))};
  const std::vector<float> left = MixLeft(voices, 4);
  EXPECT_NEAR(left[0], 0.75f, kStep);
  EXPECT_NEAR(left[1], 0.75f, kStep);
  EXPECT_NEAR(left[2], 0.25f, kStep);
  EXPECT_NEAR(left[3], 0.25f, kStep);
  EXPECT_TRUE(voices[0].playing);
  EXPECT_FALSE(voices[1].playing);
}

TEST(Mixer, ClipAtAnotherRateIsResampled) {
  // A 24 kHz clip into a 48 kHz mix: every clip frame spans two mixed frames.
  std::vector<Voice> voices{Playing(Clip({0.0f, 0.5f, 1.0f}, 1, 24000))};
  // The position moves by 0.5 per mixed frame, and levels between two clip frames are
  // interpolated: frame 1 lies half-way from 0.0 to 0.5 and gives 0.25. Frame 5, at position 2.5,
  // is past the last clip frame and fades towards silence, giving 0.5. Frame 6 reaches position 3,
  // the end of the clip, and the one-shot stops.
  const std::vector<float> left = MixLeft(voices, 7);
  const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.5f, 0.0f};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(left[i], expected[i], kStep) << "frame " << i;
  EXPECT_FALSE(voices[0].playing);
}

// Four clips that cannot be played: three channels, no samples, a rate of zero and no clip at all.
// Each voice is switched off rather than skipped, so it does not stay in the list as playing for
// ever.
TEST(Mixer, MalformedClipStopsItsVoiceWithoutSound) {
  std::vector<Voice> voices{Playing(Clip({0.5f, 0.5f, 0.5f}, 3)), Playing(Clip({}, 1)),
                            Playing(Clip({0.5f}, 1, 0)), Playing(nullptr)};
  for (float sample : MixLeft(voices, 4)) EXPECT_FLOAT_EQ(sample, 0.0f);
  for (const Voice& voice : voices) EXPECT_FALSE(voice.playing);
}

// The clip loops and still has samples, so the playing flag alone must keep it quiet.
TEST(Mixer, StoppedVoicesAreSilent) {
  std::vector<Voice> voices{Playing(Clip(std::vector<float>(4, 0.5f)), 1.0f, true)};
  voices[0].playing = false;
  for (float sample : MixLeft(voices, 4)) EXPECT_FLOAT_EQ(sample, 0.0f);
}

// ---- The voice table -------------------------------------------------------------------------

TEST(Mixer, AVolumeChangeGlidesOverAFewMillisecondsInsteadOfJumping) {
  std::vector<Voice> voices{Playing(Clip(std::vector<float>(48000, 0.5f)), 1.0f, true)};
  // The first mix gets the voice sounding at full volume. Without it the change would come before
  // the first frame, and a new voice starts at its own volume without a glide.
  MixLeft(voices, 64);
  voices[0].volume = 0.0f;
  const std::vector<float> left = MixLeft(voices, 480);
  const auto glideFrames = static_cast<std::size_t>(kVolumeGlideSeconds * 48000);
  float largestStep = 0.0f;
  for (std::size_t i = 1; i < left.size(); ++i)
    largestStep = std::max(largestStep, std::abs(left[i] - left[i - 1]));
  // A straight glide from 0.5 to 0 over glideFrames frames moves by 0.5 / glideFrames each time;
  // the extra one per cent is for float rounding. A jump would show as a single step of 0.5.
  EXPECT_LT(largestStep, 0.5f / static_cast<float>(glideFrames) * 1.01f) << "no jump";
  EXPECT_GT(left[glideFrames / 2], 0.1f) << "still on its way down half-way";
  EXPECT_FLOAT_EQ(left[glideFrames + 1], 0.0f) << "silent once the glide is over";
  EXPECT_FLOAT_EQ(left.back(), 0.0f);
}

// With one slot the second voice has to take over the slot of the first, which was mixed at volume
// 0. Were the glide's old level left behind there, the new voice would fade in from silence and
// out[0] would be near 0 instead of 0.5.
TEST(VoiceTable, ANewVoiceInAReusedSlotStartsAtItsOwnVolume) {
  VoiceTable table(1);
  const VoiceId first = table.Play(Clip(std::vector<float>(64, 0.5f)), 0.0f, true);
  std::vector<float> out(8, 0.0f);
  table.Mix(out, 48000);
  table.Stop(first);
  table.Play(Clip(std::vector<float>(64, 0.5f)), 1.0f, true);
  table.Mix(out, 48000);
  EXPECT_NEAR(out[0], 0.5f, kStep);
}

TEST(Mixer, TheMenuMusicRunsOverItsLoopPointWithoutAClickOrASilence) {
  const SharedClip music =
      std::make_shared<const AudioClip>(content::procedural::MenuMusic());
  constexpr int kRate = 48000;
  std::vector<Voice> voices{Playing(music, 1.0f, true)};
  // Start a second before the loop point, so the two-second window holds it in the middle.
  const double clipFrames = static_cast<double>(music->samples().size());
  // Positions count clip frames, not mixed ones, so one second back is the clip's own sample rate.
  voices[0].position = clipFrames - music->sampleRate;
  std::vector<float> out(static_cast<std::size_t>(2 * kRate) * 2, 0.0f);
  MixVoices(voices, out, kRate, 1.0f);

  double sum = 0.0;
  float largestJump = 0.0f;
  // Steps of two stay on the left channel, and starting at 2 leaves a frame before it to compare
  // with.
  for (std::size_t i = 2; i < out.size(); i += 2) {
    sum += static_cast<double>(out[i]) * out[i];
    largestJump = std::max(largestJump, std::abs(out[i] - out[i - 2]));
  }
  const double rms = std::sqrt(sum / (static_cast<double>(out.size()) / 2.0));
  EXPECT_GT(rms, 0.03) << "the music is heard";
  // Around the loop point itself nothing jumps more than the music does anywhere else.
  const std::size_t loopAt = static_cast<std::size_t>(kRate) * 2;
  float jumpAtLoop = 0.0f;
  // The indices count floats, so 200 of them are 100 frames, about 2 ms, on either side of the
  // loop point.
  for (std::size_t i = loopAt - 200; i < loopAt + 200; i += 2)
    jumpAtLoop = std::max(jumpAtLoop, std::abs(out[i] - out[i - 2]));
  constexpr float kClickThreshold = 0.1f;
  EXPECT_LT(jumpAtLoop, kClickThreshold);
  EXPECT_LE(jumpAtLoop, largestJump);
  EXPECT_TRUE(voices[0].playing);
}

TEST(VoiceTable, PlayStopAndVolumeByVoiceId) {
  VoiceTable table(4);
  const VoiceId loop = table.Play(Clip(std::vector<float>(4, 0.5f)), 1.0f, true);
  const VoiceId shot = table.Play(Clip(std::vector<float>(4, 0.25f)), 1.0f, false);
  ASSERT_NE(loop, kNoVoice);
  ASSERT_NE(shot, kNoVoice);
  EXPECT_NE(loop, shot);
  EXPECT_TRUE(table.IsPlaying(loop));
  EXPECT_EQ(table.PlayingCount(), 2u);

  // Set before the first mix, so there is no glide to wait for: the first frame is already 0.5 *
  // 0.5 = 0.25. The other voice adds nothing, as it was stopped before anything was mixed.
  table.SetVolume(loop, 0.5f);
  table.Stop(shot);
  EXPECT_FALSE(table.IsPlaying(shot));
  std::vector<float> out(2, 0.0f);
  table.Mix(out, 48000);
  EXPECT_NEAR(out[0], 0.25f, kStep);

  // A new master volume holds from the first frame of the next mix, unlike a voice's volume, which
  // glides: 0.5 * 0.5 * 0.5 = 0.125.
  table.SetMasterVolume(0.5f);
  table.Mix(out, 48000);
  EXPECT_NEAR(out[0], 0.125f, kStep);

  table.StopAll();
  EXPECT_EQ(table.PlayingCount(), 0u);
}

// A refused Play returns kNoVoice and a kept id may outlive its voice, so callers can pass either
// on without asking first.
TEST(VoiceTable, UnknownIdsAreHarmless) {
  VoiceTable table(2);
  table.Stop(kNoVoice);
  table.Stop(999);
  table.SetVolume(999, 1.0f);
  EXPECT_FALSE(table.IsPlaying(kNoVoice));
  EXPECT_FALSE(table.IsPlaying(999));
}

// Play turns these clips down itself and takes no slot for them, so they do not get as far as a
// mix.
TEST(VoiceTable, EmptyOrMalformedClipStartsNothing) {
  VoiceTable table(2);
  EXPECT_EQ(table.Play(nullptr, 1.0f, false), kNoVoice);
  EXPECT_EQ(table.Play(Clip({}), 1.0f, false), kNoVoice);
  EXPECT_EQ(table.Play(Clip({0.1f, 0.2f, 0.3f}, 5), 1.0f, false), kNoVoice);
  EXPECT_EQ(table.PlayingCount(), 0u);
}

// Nothing is mixed here, so no voice ends by itself and each change comes from Play. The third
// one-shot takes the place of the first, the oldest. When both slots hold loops, the newcomer is
// refused and the loops play on.
TEST(VoiceTable, FullTableGivesUpItsOldestOneShotButNeverALoop) {
  VoiceTable table(2);
  const SharedClip clip = Clip(std::vector<float>(100, 0.1f));
  const VoiceId first = table.Play(clip, 1.0f, false);
  const VoiceId second = table.Play(clip, 1.0f, false);
  const VoiceId third = table.Play(clip, 1.0f, false);
  EXPECT_FALSE(table.IsPlaying(first));
  EXPECT_TRUE(table.IsPlaying(second));
  EXPECT_TRUE(table.IsPlaying(third));

  VoiceTable loops(2);
  loops.Play(clip, 1.0f, true);
  loops.Play(clip, 1.0f, true);
  EXPECT_EQ(loops.Play(clip, 1.0f, false), kNoVoice);
  EXPECT_EQ(loops.PlayingCount(), 2u);
}

TEST(VoiceTable, EndedVoicesHandTheirClipsBack) {
  VoiceTable table(2);
  SharedClip clip = Clip({0.1f, 0.2f});
  const std::weak_ptr<const AudioClip> watch = clip;
  // The clip is moved in, so the table's side holds the last reference and the weak pointer tells
  // when it goes.
  const VoiceId id = table.Play(std::move(clip), 1.0f, false);
  std::vector<float> out(8, 0.0f);
  table.Mix(out, 48000);
  EXPECT_FALSE(table.IsPlaying(id));
  EXPECT_FALSE(watch.expired()) << "the mix itself must not release the clip";
  std::vector<SharedClip> ended;
  std::vector<SharedPcm> samples;
  // Clips and samples move into the caller's lists, so that the memory is freed where those lists
  // are cleared and not inside Mix.
  table.TakeEndedClips(ended, samples);
  ASSERT_EQ(ended.size(), 1u);
  ASSERT_EQ(samples.size(), 1u);
  ended.clear();
  EXPECT_TRUE(watch.expired());
}

// The clips hold 16-bit samples: what comes out of the mix is the mix of the levels they
// were made from to within half a quantisation step times the gain, resampled or not.
TEST(Mixer, SixteenBitSamplesMixToTheLevelsTheyWereMadeFromWithinHalfAStep) {
  for (const int clipRate : {48000, 44100, 24000}) {
    std::vector<float> levels(4000);
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const double t = static_cast<double>(i) / clipRate;
      // The two amplitudes add up to 0.95 at most, so nothing is clipped and rounding is the error
      // left to measure.
      levels[i] = static_cast<float>(0.8 * std::sin(6.283185307179586 * 997.0 * t) +
                                     0.15 * std::sin(6.283185307179586 * 6100.0 * t));
    }
    constexpr float kGain = 0.7f;
    std::vector<Voice> voices{Playing(Clip(levels, 1, clipRate), kGain)};
    // Half as many frames as levels: even at 48 kHz, where the position moves fastest, index + 1
    // stays inside the list and the one-shot does not end.
    constexpr std::size_t kFrames = 2000;
    const std::vector<float> left = MixLeft(voices, kFrames);
    float worst = 0.0f;
    const double step = static_cast<double>(clipRate) / 48000.0;
    // Repeats the interpolation on the unrounded levels. At 24 kHz frame 3 has position 1.5, so
    // index is 1, t is 0.5 and the result is the mean of levels 1 and 2, times the gain.
    for (std::size_t frame = 0; frame < kFrames; ++frame) {
      const double position = static_cast<double>(frame) * step;
      const auto index = static_cast<std::size_t>(position);
      const float t = static_cast<float>(position - static_cast<double>(index));
      const float expected = (levels[index] + (levels[index + 1] - levels[index]) * t) * kGain;
      worst = std::max(worst, std::abs(left[frame] - expected));
    }
    // Rounding moves a sample by half a step at most. Interpolation is a weighted mean of two
    // samples and cannot enlarge that error, while the gain scales it; one per cent is left for
    // float arithmetic.
    EXPECT_LE(worst, 0.5f / kPcmFullScale * kGain * 1.01f) << clipRate << " Hz";
  }
}

TEST(VoiceTable, AVoiceWhoseSamplesAreStillBeingMadeWaitsSilentlyThenPlaysFromItsStart) {
  const SharedClip song = AudioClip::Deferred(
      "song", 48000, 1, [] { return AudioClip("song", 48000, 1, std::vector<float>(64, 0.5f)); },
      AudioClip::Keep::kWhilePlayed);
  VoiceTable table(2);
  const VoiceId voice = table.Play(song, 1.0f, true);
  ASSERT_NE(voice, kNoVoice);
  EXPECT_TRUE(table.Waiting(voice));
  EXPECT_EQ(song->AcquireIfMade(), nullptr) << "the table never makes samples itself";
  std::vector<float> out(8, 1.0f);
  // The buffer starts at 1.0, so a waiting voice must still have silence written over it.
  table.Mix(out, 48000);
  for (float sample : out) EXPECT_FLOAT_EQ(sample, 0.0f);
  EXPECT_TRUE(table.IsPlaying(voice));

  // Acquire runs the maker here, on the calling thread, and Attach hands the result to the waiting
  // voice, which then sounds at full level from its first frame.
  table.Attach(voice, song->Acquire());
  EXPECT_FALSE(table.Waiting(voice));
  table.Mix(out, 48000);
  for (float sample : out) EXPECT_NEAR(sample, 0.5f, 1e-4f);

  // The looping voice still holds the samples, so the song counts as made and a second voice needs
  // no Attach.
  const VoiceId stopped = table.Play(song, 1.0f, false);
  EXPECT_FALSE(table.Waiting(stopped)) << "made now: it plays at once";
  table.Stop(stopped);
  // Samples can arrive after their voice was stopped; the late Attach must not bring it back.
  table.Attach(stopped, song->Acquire());
  EXPECT_FALSE(table.IsPlaying(stopped)) << "samples for a stopped voice start nothing";
}

TEST(TestTone, HasTheAskedLengthPitchAndLevelWithQuietEnds) {
  const SharedClip tone = TestTone(441.0f, 0.5, 44100, 0.5f);
  ASSERT_TRUE(tone);
  EXPECT_EQ(tone->channels, 1);
  EXPECT_NEAR(tone->Length(), 0.5, 1e-3);
  float peak = 0.0f;
  int crossings = 0;
  for (std::size_t i = 1; i < tone->samples().size(); ++i) {
    peak = std::max(peak, std::abs(SampleLevel(tone->samples()[i])));
    // Counts changes of sign, with zero taken as positive. Half a second at 441 Hz is 220.5
    // periods, hence about 441 crossings.
    if ((tone->samples()[i - 1] < 0) != (tone->samples()[i] < 0)) ++crossings;
  }
  EXPECT_NEAR(peak, 0.5f, 0.01f);
  EXPECT_NEAR(crossings, 441, 3);  // two per period
  // Both ends lie near zero so that the tone starts and stops without a click.
  EXPECT_LT(std::abs(SampleLevel(tone->samples().front())), 0.01f);
  EXPECT_LT(std::abs(SampleLevel(tone->samples().back())), 0.01f);
}

}  // namespace
}  // namespace engine::desktop
