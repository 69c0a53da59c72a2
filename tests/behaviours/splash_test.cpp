// The splash scene: it hands over to the next scene after its delay whatever its sound does,
// and its animation plays the splash sound once, at the player's sound volume.
#include <gtest/gtest.h>

#include "behaviours/splash_scene_manager.h"
#include "content/main_scene.h"
#include "platform/components/media_components.h"
#include "platform/core/time.h"
#include "platform/services/player_prefs.h"
#include "support/game_fixture.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;

// Loads the splash scene through its builder and steps the runner, then checks which scene is
// active or what the audio source has queued as one-shots. The fixture's constructor registers a
// scene named Next holding a single object, so it is known before a test loads the splash that
// hands over to it. LoadSplash registers the builder with the wanted delay, loads the scene at
// once and returns its manager. That manager is part of the loaded scene, so a test may use it
// only until Next takes over.
enum class Sound { kClip, kNoClip, kNoPlayer };

struct SplashCase {
  const char* name;
  float delay;
  Sound sound;
};

class SplashTest : public testsupport::GameFixture {
 protected:
  SplashTest() {
    scene().RegisterSceneBuilder("Next", [](engine::Scene& s) { s.CreateGameObject("NextScene"); });
  }
  SplashSceneManager& LoadSplash(float delay) {
    scene().RegisterSceneBuilder(
        "Splash", [delay](engine::Scene& s) { content::BuildSplashScene(s, "Next", delay); });
    scene().LoadSceneNow("Splash");
    auto* splash = scene().FindObjectOfType<SplashSceneManager>();
    EXPECT_NE(splash, nullptr);
    return *splash;
  }
  engine::AudioSource& Player(SplashSceneManager& splash) {
    EXPECT_TRUE(splash.audioSource);
    return *splash.audioSource;
  }
};

// Adds the parameter on top of SplashTest, so the sound tests below run once each on the plain
// fixture.
class SplashDelayTest : public SplashTest, public ::testing::WithParamInterface<SplashCase> {};

TEST_P(SplashDelayTest, LoadsTheNextSceneAfterItsDelay) {
  const SplashCase& c = GetParam();
  SplashSceneManager& splash = LoadSplash(c.delay);
  // The sound is taken away after loading but before any frame is stepped, so the whole delay runs
  // without it.
  if (c.sound == Sound::kNoClip) splash.splashClip = nullptr;
  if (c.sound == Sound::kNoPlayer) splash.audioSource = nullptr;
  // The two runs bracket the delay by 50 ms on each side: for 3 s the checks fall at about 2.95 s
  // and 3.05 s.
  runner().RunFor(c.delay - 0.05);
  EXPECT_EQ(scene().activeSceneName(), "Splash");
  EXPECT_EQ(scene().FindPath("/NextScene"), nullptr);
  runner().RunFor(0.1);
  EXPECT_EQ(scene().activeSceneName(), "Next");
  EXPECT_NE(scene().FindPath("/NextScene"), nullptr);
  EXPECT_EQ(scene().FindObjectOfType<SplashSceneManager>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Delays, SplashDelayTest,
                         ::testing::Values(SplashCase{"ThreeSecondsWithItsSound", 3.f, Sound::kClip},
                                           SplashCase{"ThreeSecondsWithoutAClip", 3.f, Sound::kNoClip},
                                           SplashCase{"ThreeSecondsWithoutAPlayer", 3.f, Sound::kNoPlayer},
                                           SplashCase{"TheDesktopsShorterDelay", 1.5f, Sound::kClip}),
                         testsupport::CaseName());

TEST_F(SplashTest, PlaySoundPlaysTheClipOnceWhenThereIsOne) {
  SplashSceneManager& splash = LoadSplash(3.f);
  engine::AudioSource& player = Player(splash);
  // Emptied so that the single shot counted below comes from the direct call.
  player.pendingOneShots.clear();
  splash.PlaySound();
  ASSERT_EQ(player.pendingOneShots.size(), 1u);
  EXPECT_EQ(player.pendingOneShots.front().clip, splash.splashClip);

  player.pendingOneShots.clear();
  splash.splashClip = nullptr;
  splash.PlaySound();
  EXPECT_TRUE(player.pendingOneShots.empty());
  splash.audioSource = nullptr;
  splash.PlaySound();  // nothing to play it on: nothing happens
}

TEST_F(SplashTest, ItsAnimationPlaysTheSplashSoundOnceAsTheLogoAppears) {
  SplashSceneManager& splash = LoadSplash(3.f);
  engine::AudioSource& player = Player(splash);
  // Checked first, because two null clips would also compare equal further down.
  ASSERT_TRUE(splash.splashClip);
  EXPECT_TRUE(player.pendingOneShots.empty()) << "nothing plays before the first frame";
  runner().RunFor(0.5);
  ASSERT_EQ(player.pendingOneShots.size(), 1u);
  EXPECT_EQ(player.pendingOneShots.front().clip, splash.splashClip);
  // Brings the total to 2.5 s, still short of the 3 s delay, so the splash and its player are
  // still there to look at.
  runner().RunFor(2.0);
  EXPECT_EQ(player.pendingOneShots.size(), 1u) << "once per showing of the logo";
}

TEST_F(SplashTest, TheSplashSoundKeepsThePlayersSoundSwitch) {
  // Has to be stored before the scene loads: the volume is read back right after loading, with no
  // frame in between.
  engine::PlayerPrefs::SetString("audio", "0,1");
  EXPECT_FLOAT_EQ(Player(LoadSplash(3.f)).volume, 0.f);
}

TEST_F(SplashTest, TheSplashSoundPlaysAtFullVolumeOnAFirstStart) {
  EXPECT_FLOAT_EQ(Player(LoadSplash(3.f)).volume, 1.f);
}

}  // namespace
