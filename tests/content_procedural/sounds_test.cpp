/*
 * Synthesises the game's sound effects and music and judges the clips by measurement: length,
 * peak, loudness and a rough pitch from zero crossings. One table drives the rules that hold for
 * each clip and also feeds the pairwise comparison. Single sounds get tests of their own
 * character, such as falling or stepping up in pitch. The music runs through a second suite as
 * well, because it is repeated end to end and must stay audible across the join.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "content/procedural/music.h"
#include "content/procedural/sound_effects.h"
#include "content/procedural/sound_library.h"
#include "support/table_cases.h"

namespace content::procedural {
namespace {

using testsupport::PrintTo;  // table cases print as their names

// Both length limits are in seconds and inclusive. The factory lets each test synthesise its own
// clip.
struct ClipCase {
  std::string name;
  std::function<engine::AudioClip()> make;
  double minSeconds;
  double maxSeconds;
};

// Sample i of a clip as a level in -1..1.
float Level(const engine::AudioClip& clip, std::size_t i) {
  return engine::SampleLevel(clip.samples()[i]);
}

// Zero crossings per second over [from, to) seconds: a rough pitch.
double CrossingRate(const engine::AudioClip& clip, double from, double to) {
  const auto begin = static_cast<std::size_t>(from * clip.sampleRate);
  const auto end = std::min(clip.samples().size(), static_cast<std::size_t>(to * clip.sampleRate));
  int crossings = 0;
  // Starts one past the window's first sample because each step looks back at the one before.
  for (std::size_t i = begin + 1; i < end; ++i) {
    // Zero counts as positive, so a silent stretch adds no crossings.
    if ((clip.samples()[i - 1] < 0) != (clip.samples()[i] < 0)) ++crossings;
  }
  // A plain tone crosses zero twice per cycle, so 440 Hz reads as about 880. The tests only
  // compare such rates with each other and never read them as hertz.
  return crossings / (to - from);
}

// Root mean square level over [from, to) seconds: about 0.707 for a full-scale sine, 0 for
// silence. A window that holds no samples also gives 0 instead of dividing by zero.
double Rms(const engine::AudioClip& clip, double from, double to) {
  const auto begin = static_cast<std::size_t>(from * clip.sampleRate);
  const auto end = std::min(clip.samples().size(), static_cast<std::size_t>(to * clip.sampleRate));
  double sum = 0.0;
  for (std::size_t i = begin; i < end; ++i)
    sum += static_cast<double>(Level(clip, i)) * Level(clip, i);
  return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

class Clips : public ::testing::TestWithParam<ClipCase> {};

TEST_P(Clips, AreMono44100WithTheRightLength) {
  const engine::AudioClip clip = GetParam().make();
  EXPECT_EQ(clip.sampleRate, 44100);
  EXPECT_EQ(clip.channels, 1);
  EXPECT_FALSE(clip.name.empty());
  EXPECT_GE(clip.Length(), GetParam().minSeconds);
  EXPECT_LE(clip.Length(), GetParam().maxSeconds);
}

// The upper limit leaves headroom below full scale; the lower one catches a clip that is
// technically present but too faint to hear.
TEST_P(Clips, AreAudibleAndStayBelowClipping) {
  const engine::AudioClip clip = GetParam().make();
  float peak = 0.0f;
  for (const std::int16_t s : clip.samples()) peak = std::max(peak, std::abs(engine::SampleLevel(s)));
  EXPECT_LE(peak, 0.95f);
  EXPECT_GT(peak, 0.2f);
}

TEST_P(Clips, StartAndEndAtRestSoTheyNeverClick) {
  const engine::AudioClip clip = GetParam().make();
  // Must stop the test here: on an empty clip size() - 1 would wrap round to a huge index.
  ASSERT_FALSE(clip.samples().empty());
  EXPECT_LT(std::abs(Level(clip, 0)), 1e-3f);
  EXPECT_LT(std::abs(Level(clip, clip.samples().size() - 1)), 1e-3f);
  // And the first and last milliseconds ease in and out rather than jumping.
  for (std::size_t i = 0; i < 44; ++i) {
    // The allowance grows by 0.05 per sample: 0.05 at the first, 0.5 at the tenth, 1.0 at the
    // twentieth. After that it no longer limits anything, so the ramp really governs the first 20
    // samples of the millisecond.
    EXPECT_LT(std::abs(Level(clip, i)), 0.05f * static_cast<float>(i + 1));
    EXPECT_LT(std::abs(Level(clip, clip.samples().size() - 1 - i)),
              0.05f * static_cast<float>(i + 1));
  }
}

TEST_P(Clips, AreDeterministic) {
  // Two separate syntheses must agree sample for sample, so any noise in a clip has to come from a
  // fixed seed.
  EXPECT_EQ(GetParam().make().samples(), GetParam().make().samples());
}

// Built on the first call and shared by the parameterised suite and the pairwise test. A sound
// listed here has to satisfy both, and listing the same one twice fails the pairwise test.
const std::vector<ClipCase>& AllClips() {
  static const std::vector<ClipCase> clips = {
      {"bump", Bump, 0.1, 0.5},
      {"critical_hit", CriticalHit, 0.2, 1.0},
      {"splash", Splash, 0.4, 1.5},
      {"fall", Fall, 0.6, 2.0},
      {"click", Click, 0.01, 0.1},
      {"coin", Coin, 0.2, 0.8},
      {"level_up", LevelUp, 0.6, 2.0},
      {"countdown_tick", CountdownTick, 0.05, 0.4},
      {"go", Go, 0.3, 1.2},
      {"win", Win, 1.0, 4.0},
      {"lose", Lose, 1.0, 4.0},
      {"camera_intro", CameraIntro, 0.5, 2.0},
      {"play_button", PlayButton, 0.1, 0.6},
      {"close_button", CloseButton, 0.05, 0.5},
      {"mushroom_bump", MushroomBump, 0.2, 0.8},
      {"grow", Grow, 0.3, 1.2},
      {"coin_jingle", CoinJingle, 0.3, 1.5},
      {"pop", Pop, 0.05, 0.4},
      {"notice", Notice, 0.2, 1.0},
      {"sparkle", Sparkle, 0.3, 1.5},
      {"swish", Swish, 0.1, 0.5},
      {"cash_register", CashRegister, 0.4, 1.5},
      {"rattle", Rattle, 0.2, 1.0},
      {"lid_pop", LidPop, 0.3, 1.5},
      {"double_reward", DoubleReward, 0.5, 2.0},
      {"explosion", Explosion, 0.3, 1.5},
      {"bump_high", [] { return BumpAt(1.25f, "bump_high"); }, 0.1, 0.5},
      {"click_high", [] { return ClickAt(2400.0f, "click_high"); }, 0.01, 0.1},
      {"menu_music", MenuMusic, 30.0, 60.0},
      {"map_music_0", [] { return MapMusic(0); }, 30.0, 60.0},
      {"map_music_1", [] { return MapMusic(1); }, 30.0, 60.0},
      {"map_music_2", [] { return MapMusic(2); }, 30.0, 60.0},
      {"map_music_3", [] { return MapMusic(3); }, 30.0, 60.0},
      {"map_music_4", [] { return MapMusic(4); }, 30.0, 60.0},
  };
  return clips;
}

INSTANTIATE_TEST_SUITE_P(Sounds, Clips, ::testing::ValuesIn(AllClips()),
                         testsupport::CaseName());

TEST(Sounds, AreAllDifferentAndNamedApart) {
  std::vector<engine::AudioClip> clips;
  // Each clip is made once up front, since the music runs for 30 seconds or more and each clip
  // takes part in many comparisons.
  for (const ClipCase& c : AllClips()) clips.push_back(c.make());
  for (std::size_t i = 0; i < clips.size(); ++i) {
    for (std::size_t j = i + 1; j < clips.size(); ++j) {
      // Compares the names stored in the clips, not the table's, so two factories that label their
      // clips alike are caught.
      EXPECT_NE(clips[i].name, clips[j].name);
      EXPECT_NE(clips[i].samples(), clips[j].samples()) << clips[i].name << " vs " << clips[j].name;
    }
  }
}

TEST(Sounds, FallWhistlesDownwards) {
  const engine::AudioClip fall = Fall();
  // Rates are per second, so windows of different length compare fairly. A factor of two means the
  // whistle drops by at least an octave.
  EXPECT_GT(CrossingRate(fall, 0.05, 0.3), 2.0 * CrossingRate(fall, 0.8, 1.0));
}

TEST(Sounds, CoinStepsUp) {
  const engine::AudioClip coin = Coin();
  // Nothing is measured between 0.07 and 0.1 s, so the step may fall anywhere in that gap. A ratio
  // of 1.2 is about three semitones.
  EXPECT_GT(CrossingRate(coin, 0.1, 0.2), CrossingRate(coin, 0.005, 0.07) * 1.2);
}

TEST(Sounds, GrowRisesAndThePitchedVariantsDiffer) {
  const engine::AudioClip grow = Grow();
  EXPECT_GT(CrossingRate(grow, 0.4, 0.55), 1.5 * CrossingRate(grow, 0.03, 0.15));
  // Only the order is asked for, not a ratio of 1.25.
  EXPECT_GT(CrossingRate(BumpAt(1.25f, "b"), 0.0, 0.1), CrossingRate(Bump(), 0.0, 0.1));
}

// Looks sounds up by name, as opposed to calling their functions. In the loop only the clip's name
// is checked; the samples are checked for the clip requested with true.
TEST(Sounds, EveryNamedSoundOfTheLibraryIsMadeUnderItsName) {
  for (const std::string& name : SoundNames()) {
    const engine::SharedClip named = MakeSound(name, false);
    ASSERT_NE(named, nullptr) << name;
    EXPECT_EQ(named->name, name);
  }
  const engine::SharedClip pop = MakeSound("pop", true);
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->name, "pop");
  EXPECT_FALSE(pop->samples().empty());
  // Compares pointers, so the second request must return the very same clip and not an equal one.
  EXPECT_EQ(MakeSound("pop", true), pop) << "made once per run";
  // An unknown name is answered with null, and HasSound agrees with that.
  EXPECT_EQ(MakeSound("no_such_sound", true), nullptr);
  EXPECT_FALSE(HasSound("no_such_sound"));
}

TEST(Sounds, GoIsHigherAndLongerThanTheCountdownTick) {
  EXPECT_GT(Go().Length(), CountdownTick().Length());
  // The tick is an A5; Go has an A6 on top.
  EXPECT_GT(CrossingRate(Go(), 0.01, 0.1), CrossingRate(CountdownTick(), 0.01, 0.1));
}

// Rules for clips that are played in a loop. They are kept apart from Clips because a one-shot
// effect may well die away before its end.
class MusicLoops : public ::testing::TestWithParam<ClipCase> {};

TEST_P(MusicLoops, JoinWithoutAJumpOrAGap) {
  const engine::AudioClip loop = GetParam().make();
  // Repeating the clip puts its last sample right before its first.
  EXPECT_LT(std::abs(Level(loop, loop.samples().size() - 1) - Level(loop, 0)), 0.01f);
  // The music keeps going up to the loop point: no dead air either side of it.
  EXPECT_GT(Rms(loop, loop.Length() - 0.25, loop.Length()), 0.005);
  // The opening must be louder than the closing quarter second, whose limit of 0.005 leaves room
  // for the last notes to fade.
  EXPECT_GT(Rms(loop, 0.0, 0.25), 0.02);
}

TEST_P(MusicLoops, PlayThroughoutWithoutSilences) {
  const engine::AudioClip loop = GetParam().make();
  // Steps through whole half-second windows and leaves out a shorter rest: a clip of 30.3 s is
  // checked up to 30.0. Steps of 0.5 are exact in binary, so t doesn't drift.
  for (double t = 0.0; t + 0.5 <= loop.Length(); t += 0.5) {
    EXPECT_GT(Rms(loop, t, t + 0.5), 0.03) << "quiet at " << t << " s";
  }
}

// The length limits are there only because ClipCase has them; the loop tests read nothing but the
// factory.
INSTANTIATE_TEST_SUITE_P(Music, MusicLoops,
                         ::testing::Values(ClipCase{"menu", MenuMusic, 30.0, 60.0},
                                           ClipCase{"map0", [] { return MapMusic(0); }, 30.0, 60.0},
                                           ClipCase{"map1", [] { return MapMusic(1); }, 30.0, 60.0},
                                           ClipCase{"map2", [] { return MapMusic(2); }, 30.0, 60.0},
                                           ClipCase{"map3", [] { return MapMusic(3); }, 30.0, 60.0},
                                           ClipCase{"map4", [] { return MapMusic(4); }, 30.0, 60.0}),
                         testsupport::CaseName());

}  // namespace
}  // namespace content::procedural
