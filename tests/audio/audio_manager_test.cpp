/*
 * Runs the audio manager in a small scene and reads its effects from the players, the switches and
 * the saved "audio" text. A record goes from storage into the player volumes and the two switches;
 * flipping a switch changes volumes at once, and closing the settings panel writes them back. The
 * fixtures build the managers but leave Initialize or LoadData to be called afterwards, so a test
 * can put a record in place first. Fades and panel closing advance with the frames the runner
 * steps, which lets tests measure them in frames or seconds. Two table-driven suites cover the
 * forms of the record and the clip and player of the play operations.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/audio_manager_child.h"
#include "audio_fixture.h"
#include "content/cat_template.h"
#include "platform/core/input.h"
#include "platform/services/application.h"
#include "platform/services/log.h"
#include "platform/ui/text.h"
#include "sdk/fake_native_sdk.h"
#include "support/table_cases.h"

namespace {

using testsupport::PrintTo;

class Audio : public testsupport::AudioFixture {
 protected:
  // Initialize is left out on purpose: a test that needs a stored record, or needs to see that
  // none exists, must act between building and initialising.
  void SetUp() override { BuildManagers(); }
};

// With no record stored, the manager has to create one itself, so this covers the default path:
// both volumes 1, both switches on, music already playing. The missing record is expected at info
// level; the error level is kept for records that exist but cannot be read.
TEST_F(Audio, TheFirstStartWritesFullVolumesAndPlaysTheGameMusic) {
  ASSERT_FALSE(engine::PlayerPrefs::HasKey("audio"));
  engine::Log::Capture log;
  audio->Initialize();
  EXPECT_EQ(Record(), "1,1");
  EXPECT_TRUE(log.Contains(engine::LogLevel::kInfo, "audio")) << "says the record was missing";
  EXPECT_EQ(ClipName(audio->bgmPlayer.get()), "menu_music");
  EXPECT_TRUE(audio->bgmPlayer->isPlaying());
  EXPECT_FLOAT_EQ(audio->bgmPlayer->volume, 1.f);
  EXPECT_FLOAT_EQ(audio->sfxPlayer->volume, 1.f);
  EXPECT_FLOAT_EQ(audio->loopSFXPlayer->volume, 1.f);
  EXPECT_TRUE(audio->soundToggle->isOn());
  EXPECT_TRUE(audio->musicToggle->isOn());
  EXPECT_EQ(audio->versionText->text, "v" + std::string(engine::Application::version()) + " (1)");
}

// One stored text and what it must turn into. The first number drives sfx and loop, the second bgm
// and stinger, and damaged says whether an error must be logged.
struct RecordCase {
  std::string name;
  std::string record;
  float sfx, loop, bgm, stinger;
  bool soundOn, musicOn;
  bool damaged;
};

class AudioRecord : public testsupport::AudioFixture,
                    public ::testing::WithParamInterface<RecordCase> {
 protected:
  void SetUp() override { BuildManagers(); }
};

// LoadData is called directly, without the rest of Initialize, so the volumes and switches seen
// here come from the record alone.
TEST_P(AudioRecord, IsReadIntoThePlayersAndTheSwitches) {
  const RecordCase& c = GetParam();
  engine::PlayerPrefs::SetString("audio", c.record);
  engine::Log::Capture log;
  audio->LoadData();
  EXPECT_FLOAT_EQ(audio->sfxPlayer->volume, c.sfx);
  EXPECT_FLOAT_EQ(audio->loopSFXPlayer->volume, c.loop);
  EXPECT_FLOAT_EQ(audio->bgmPlayer->volume, c.bgm);
  EXPECT_FLOAT_EQ(audio->stingerPlayer->volume, c.stinger);
  EXPECT_EQ(audio->GetSoundToggle(), c.soundOn);
  EXPECT_EQ(audio->GetMusicToggle(), c.musicOn);
  // The comparison works both ways: a damaged record must log an error naming the key in quotes,
  // and a readable one must not.
  EXPECT_EQ(log.Contains(engine::LogLevel::kError, "\"audio\""), c.damaged);
  EXPECT_EQ(Record(), c.record) << "reading never rewrites a record that exists";
}

// Empty pieces are dropped before counting, so ",0,,1" reads as 0 and 1. A record is taken whole
// or not at all: "0,x" leaves the sound at 1 although its first piece is a valid 0. "0,5;1" splits
// at the comma into "0" and "5;1", and the second piece is not a number, so both volumes fall back
// to 1. A volume of 0.5 still counts as switched on.
INSTANTIATE_TEST_SUITE_P(
    Forms, AudioRecord,
    ::testing::Values(
        RecordCase{"BothOn", "1,1", 1, 1, 1, 1, true, true, false},
        RecordCase{"SoundOff", "0,1", 0, 0, 1, 1, false, true, false},
        // The music switch turning off raises its handler, which silences the stingers too.
        RecordCase{"MusicOff", "1,0", 1, 1, 0, 0, true, false, false},
        RecordCase{"HalfSound", "0.5,1", 0.5f, 0.5f, 1, 1, true, true, false},
        RecordCase{"TrailingSeparator", "0,1,", 0, 0, 1, 1, false, true, false},
        RecordCase{"EmptyPiecesDropped", ",0,,1", 0, 0, 1, 1, false, true, false},
        RecordCase{"OnePiece", "1", 1, 1, 1, 1, true, true, true},
        RecordCase{"NotNumbers", "loud,quiet", 1, 1, 1, 1, true, true, true},
        RecordCase{"SecondNotANumber", "0,x", 1, 1, 1, 1, true, true, true},
        RecordCase{"DecimalComma", "0,5;1", 1, 1, 1, 1, true, true, true}),
    testsupport::CaseName());

// Sound covers the effect and loop players, music covers the background and stinger players. Each
// group is checked after the sound switch goes off, so a handler that reached into the other group
// would fail here.
TEST_F(Audio, TheSwitchesSetTheirPlayersAndLeaveTheOthers) {
  audio->Initialize();
  audio->soundToggle->SetIsOn(false);
  EXPECT_FLOAT_EQ(audio->sfxPlayer->volume, 0.f);
  EXPECT_FLOAT_EQ(audio->loopSFXPlayer->volume, 0.f);
  EXPECT_FLOAT_EQ(audio->bgmPlayer->volume, 1.f);
  EXPECT_FLOAT_EQ(audio->stingerPlayer->volume, 1.f);
  audio->musicToggle->SetIsOn(false);
  EXPECT_FLOAT_EQ(audio->bgmPlayer->volume, 0.f);
  EXPECT_FLOAT_EQ(audio->stingerPlayer->volume, 0.f);
  EXPECT_EQ(Record(), "1,1") << "flipping a switch saves nothing";
  audio->soundToggle->SetIsOn(true);
  EXPECT_FLOAT_EQ(audio->sfxPlayer->volume, 1.f);
}

// A bot has an audio source of its own, outside the manager's players, so flipping the switch is
// not expected to reach it directly. FactoryReset is where it takes over the current volume, which
// is why a reset follows each flip before the volume is read.
TEST_F(Audio, ABotsOwnPlayerFollowsTheSoundSwitchWhenTheCatIsReset) {
  Bonkling& bot = content::BuildCatTemplate(
      scene(), {.id = "BAL_0", .catName = "Bot", .look = {}, .withMeshes = false}, nullptr);
  bot.isEnemy = true;
  ASSERT_TRUE(bot.catAS);
  audio->Initialize();
  audio->soundToggle->SetIsOn(false);
  bot.FactoryReset();
  EXPECT_FLOAT_EQ(bot.catAS->volume, 0.f);
  audio->soundToggle->SetIsOn(true);
  bot.FactoryReset();
  EXPECT_FLOAT_EQ(bot.catAS->volume, audio->sfxMaxVol);
}

// Frames until the fade has switched clips and until it is back at full volume.
struct FadeTiming {
  int outFrames = 0;
  int inFrames = 0;
};

class AudioFade : public testsupport::AudioFixture {
 protected:
  void SetUp() override {
    BuildManagers();
    audio->Initialize();
  }
  // Counts frames in two stretches: until the player holds the new clip, then until the volume is
  // back at its maximum. The target must differ from the clip already playing, or the first count
  // stays 0. The limit of 1000 frames ends the loop when a fade never finishes, so the test fails
  // on its numbers instead of hanging.
  FadeTiming Fade(engine::SharedClip to, float time) {
    FadeTiming timing;
    audio->ChangeBgmWithFade(to, time);
    while (audio->bgmPlayer->clip != to && timing.outFrames < 1000) {
      runner().Step();
      ++timing.outFrames;
    }
    while (audio->bgmPlayer->volume < audio->bgmMaxVol && timing.inFrames < 1000) {
      runner().Step();
      ++timing.inFrames;
    }
    return timing;
  }
};

// The time applies to each half, not to the whole fade: a time of 1 gives about 60 frames down and
// 60 up, two seconds in all. The margin of 2 frames leaves room for rounding in the summed steps
// and for the frame in which the clip changes.
TEST_F(AudioFade, ATimeOfOneTakesAboutASecondOutAndASecondInAt60Fps) {
  const FadeTiming t = Fade(audio->mapBGM[0], 1.f);
  EXPECT_NEAR(t.outFrames, 60, 2);
  EXPECT_NEAR(t.inFrames, 60, 2);
  EXPECT_EQ(ClipName(audio->bgmPlayer.get()), "map_music_0");
  EXPECT_TRUE(audio->bgmPlayer->isPlaying());
  EXPECT_FLOAT_EQ(audio->bgmPlayer->volume, 1.f) << "ends at exactly the music volume";
}

TEST_F(AudioFade, HalfTheTimeTakesHalfAsLong) {
  const FadeTiming t = Fade(audio->mapBGM[1], 0.5f);
  EXPECT_NEAR(t.outFrames, 30, 2);
  EXPECT_NEAR(t.inFrames, 30, 2);
}

TEST_F(AudioFade, WithMusicOffTheFadeIsSkippedAndTheClipKept) {
  audio->musicToggle->SetIsOn(false);
  audio->ChangeBgmWithFade(audio->mapBGM[0], 1.f);
  // Three seconds outlast the two that a fade with time 1 would take, so a clip change that was
  // merely delayed would be caught as well.
  runner().RunFor(3.0);
  EXPECT_EQ(ClipName(audio->bgmPlayer.get()), "menu_music");
  EXPECT_FLOAT_EQ(audio->bgmPlayer->volume, 0.f);
  audio->musicToggle->SetIsOn(true);
  EXPECT_FLOAT_EQ(audio->bgmPlayer->volume, 1.f) << "back at once, no fade";
  EXPECT_EQ(ClipName(audio->bgmPlayer.get()), "menu_music");
}

// Fading to no music still runs both halves. The volume must return to 1 although nothing plays,
// otherwise the next clip started without a fade would be silent.
TEST_F(AudioFade, AFadeToNoMusicLeavesThePlayerSilentAtFullVolume) {
  Fade(audio->noBGM, 1.f);
  EXPECT_EQ(audio->bgmPlayer->clip, nullptr);
  EXPECT_FALSE(audio->bgmPlayer->isPlaying());
  EXPECT_FLOAT_EQ(audio->bgmPlayer->volume, 1.f);
}

TEST_F(AudioFade, TwoFadesAtOnceBothMoveTheVolume) {
  audio->ChangeBgmWithFade(audio->mapBGM[0], 1.f);
  audio->ChangeBgmWithFade(audio->mapBGM[1], 1.f);
  // Read after both fades have been started, so a step taken on starting is not counted. Over 10
  // frames each fade lowers the volume by 10/60, together about 0.333. Starting from full volume
  // keeps the sum well clear of zero, where the two steps could no longer be told apart.
  const float before = audio->bgmPlayer->volume;
  runner().Step(10);
  EXPECT_NEAR(before - audio->bgmPlayer->volume, 2.f * 10.f / 60.f, 1e-3f)
      << "each fade takes its own step every frame";
}

TEST_F(Audio, TheSettingsPanelOpensInSettingsAndClosesHalfASecondAfterSaving) {
  audio->Initialize();
  audio->ToggleAudioUI(true);
  EXPECT_EQ(gm->currentScene, "SETTINGS");
  EXPECT_TRUE(audio->audioSettingsUI->activeSelf());
  EXPECT_EQ(audio->audioSettingAnim->currentState(), "Open");

  audio->soundToggle->SetIsOn(false);
  EXPECT_EQ(Record(), "1,1");
  audio->ToggleAudioUI(false);
  EXPECT_EQ(Record(), "0,1") << "written as the panel closes";
  EXPECT_EQ(gm->currentScene, "MAINMENU") << "at the start of the closing";
  EXPECT_EQ(audio->audioSettingAnim->currentState(), "Close");
  // The two waits bracket the half second: the panel must still be there at 0.45 s and be gone by
  // 0.55 s.
  runner().RunFor(0.45);
  EXPECT_TRUE(audio->audioSettingsUI->activeSelf());
  runner().RunFor(0.1);
  EXPECT_FALSE(audio->audioSettingsUI->activeSelf());
}

TEST_F(Audio, OpeningAndClosingWithoutTouchingASwitchStillRewritesTheRecord) {
  engine::PlayerPrefs::SetString("audio", "0.5,1");
  audio->Initialize();
  // The stored text is replaced after loading, so "0.5,1" can come back only from what the manager
  // holds. It also shows that the volume itself is saved: writing the switch states would turn the
  // 0.5 into 1.
  engine::PlayerPrefs::SetString("audio", "");
  audio->ToggleAudioUI(true);
  audio->ToggleAudioUI(false);
  EXPECT_EQ(Record(), "0.5,1");
}

TEST_F(Audio, TheGearOpensThePanelAndTheBackKeyClosesIt) {
  audio->Initialize();
  // The fixture switches the game manager off; here it has to run, because the Escape key is
  // handled while frames are stepped. The scene name is then set by hand, so the test does not
  // wait for start-up to reach the menu.
  gm->SetEnabled(true);
  gm->currentScene = "MAINMENU";
  engine::GameObject* gear = scene().FindPath("/Menu/SettingsButton");
  ASSERT_NE(gear, nullptr);
  gear->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(gm->currentScene, "SETTINGS");
  engine::Input::QueueKey("Escape", true);
  runner().Step();
  engine::Input::QueueKey("Escape", false);
  runner().Step();
  EXPECT_EQ(gm->currentScene, "MAINMENU");
  runner().RunFor(0.6);
  EXPECT_FALSE(audio->audioSettingsUI->activeSelf());
}

// Which player each operation plays on, and which clip.
struct CatalogueCase {
  std::string name;
  // The operation, player and clip are pointers to members because the table is built before any
  // scene exists. The test applies them to the manager of its own fixture.
  void (AudioManager::*play)();
  engine::Ref<engine::AudioSource> AudioManager::*player;
  engine::SharedClip AudioManager::*clip;
};

class AudioCatalogue : public testsupport::AudioFixture,
                       public ::testing::WithParamInterface<CatalogueCase> {
 protected:
  void SetUp() override { BuildManagers(); }
};

TEST_P(AudioCatalogue, PlaysItsClipOnceOnItsPlayer) {
  const CatalogueCase& c = GetParam();
  (audio->*c.play)();
  const engine::AudioSource& player = *(audio->*c.player);
  ASSERT_EQ(player.pendingOneShots.size(), 1u);
  EXPECT_EQ(player.pendingOneShots[0].clip, audio->*c.clip);
  // Looking at the other players too catches an operation that plays its clip twice, once on the
  // right player and once on a wrong one.
  for (auto* other : {audio->bgmPlayer.get(), audio->stingerPlayer.get(), audio->sfxPlayer.get(),
                      audio->loopSFXPlayer.get()}) {
    if (other != &player) {
      EXPECT_TRUE(other->pendingOneShots.empty());
    }
  }
}

using AM = AudioManager;
// The three stingers belong on the stinger player and the remaining operations on the effect
// player. The member pointers tie each row to real names, so a renamed operation or clip stops the
// build instead of slipping through.
INSTANTIATE_TEST_SUITE_P(
    Operations, AudioCatalogue,
    ::testing::Values(
        CatalogueCase{"CamIntro", &AM::PlayCamIntroStinger, &AM::stingerPlayer, &AM::camIntroStinger},
        CatalogueCase{"Win", &AM::PlayWinStinger, &AM::stingerPlayer, &AM::winStinger},
        CatalogueCase{"Lose", &AM::PlayLoseStinger, &AM::stingerPlayer, &AM::loseStinger},
        CatalogueCase{"PlayButton", &AM::PlayPlayButtonSFX, &AM::sfxPlayer, &AM::playButtonSFX},
        CatalogueCase{"Close", &AM::PlayButtonCloseSFX, &AM::sfxPlayer, &AM::buttonCloseSFX},
        CatalogueCase{"Countdown", &AM::PlayCountdownSFX, &AM::sfxPlayer, &AM::countdownSFX},
        CatalogueCase{"Go", &AM::PlayGoSFX, &AM::sfxPlayer, &AM::goSFX},
        CatalogueCase{"Mushroom", &AM::PlayMushroomBumpSFX, &AM::sfxPlayer, &AM::mushroomBumpSFX},
        CatalogueCase{"Crit", &AM::PlayCritSFX, &AM::sfxPlayer, &AM::critSFX},
        CatalogueCase{"Die", &AM::PlayDieSFX, &AM::sfxPlayer, &AM::dieSFX},
        CatalogueCase{"Grow", &AM::PlayGrowSFX, &AM::sfxPlayer, &AM::growSFX},
        CatalogueCase{"CoinSpawn", &AM::PlayCoinSpawnSFX, &AM::sfxPlayer, &AM::coinSpawnSFX},
        CatalogueCase{"CoinEnd", &AM::PlayCoinEndSFX, &AM::sfxPlayer, &AM::coinEndSFX},
        CatalogueCase{"UIPop", &AM::PlayUIPopSFX, &AM::sfxPlayer, &AM::uiPopSFX},
        CatalogueCase{"Noti", &AM::PlayNotiSFX, &AM::sfxPlayer, &AM::notiSFX},
        CatalogueCase{"RankUp", &AM::PlayRankUpSFX, &AM::sfxPlayer, &AM::rankUpSFX},
        CatalogueCase{"Rate", &AM::PlayRateSFX, &AM::sfxPlayer, &AM::rateSFX},
        CatalogueCase{"SkinScroll", &AM::PlaySkinScrollSFX, &AM::sfxPlayer, &AM::skinScrollSFX},
        CatalogueCase{"BuyCat", &AM::PlayBuyCatSFX, &AM::sfxPlayer, &AM::buyCatSFX},
        CatalogueCase{"DailyCollect", &AM::PlayDailyCollectSFX, &AM::sfxPlayer,
                      &AM::dailyCollectSFX},
        CatalogueCase{"DailyShake", &AM::PlayDailyShakeSFX, &AM::sfxPlayer, &AM::dailyShakeSFX},
        CatalogueCase{"DailyTopOpen", &AM::PlayDailyTopOpenSFX, &AM::sfxPlayer,
                      &AM::dailyTopOpenSFX},
        CatalogueCase{"DoubleReward", &AM::PlayDoubleRewardSFX, &AM::sfxPlayer,
                      &AM::doubleRewardSFX},
        CatalogueCase{"BotBump", &AM::PlayBotBumpSFX, &AM::sfxPlayer, &AM::botBumpSFX},
        CatalogueCase{"BotCrit", &AM::PlayBotCritSFX, &AM::sfxPlayer, &AM::botCritSFX},
        CatalogueCase{"Splash", &AM::PlaySplashSFX, &AM::sfxPlayer, &AM::splashSFX},
        CatalogueCase{"Explode", &AM::PlayExplodeSFX, &AM::sfxPlayer, &AM::explodeSFX}),
    testsupport::CaseName());

TEST_F(Audio, TheButtonAndBumpListsPlayOneOfTheirClips) {
  audio->PlayButtonSFX();
  audio->PlaySelectedButtonSFX(1);
  audio->PlaySelectedButtonSFX(7);  // no such clip: nothing
  audio->PlayBumpSFX();
  const auto& shots = audio->sfxPlayer->pendingOneShots;
  ASSERT_EQ(shots.size(), 3u);
  // Either of the first two button clips is accepted because the operation chooses for itself; the
  // selected form below must give exactly index 1. Four calls leave three shots, since index 7
  // adds none.
  EXPECT_TRUE(shots[0].clip == audio->buttonSFX[0] || shots[0].clip == audio->buttonSFX[1]);
  EXPECT_EQ(shots[1].clip, audio->buttonSFX[1]);
  EXPECT_EQ(shots[2].clip, audio->bumpSFX[0]);
}

TEST_F(Audio, AnAnimatedObjectPlaysItsSoundOnItsOwnPlayerAtTheSoundSwitchsVolume) {
  audio->Initialize();
  audio->soundToggle->SetIsOn(false);
  struct Case {
    const char* sfx;
    engine::SharedClip expected;
  };
  for (const Case& c : {Case{"SPLASH", audio->splashSFX}, Case{"EXPLODE", audio->explodeSFX},
                        Case{"BOOM", nullptr}}) {
    engine::GameObject& object = scene().CreateGameObject(c.sfx);
    // The object is inactive while its component is added and filled in, so the enable step first
    // runs at SetActive(true), with the player and the sound name in place. Without this it would
    // run before childAS is set.
    object.SetActive(false);
    auto& child = object.AddComponent<AudioManagerChild>();
    child.childAS = &object.AddComponent<engine::AudioSource>();
    child.playSFXOnEnable = true;
    child.SFXString = c.sfx;
    object.SetActive(true);
    EXPECT_FLOAT_EQ(child.childAS->volume, 0.f) << c.sfx;
    if (c.expected) {
      ASSERT_EQ(child.childAS->pendingOneShots.size(), 1u) << c.sfx;
      EXPECT_EQ(child.childAS->pendingOneShots[0].clip, c.expected);
    } else {
      EXPECT_TRUE(child.childAS->pendingOneShots.empty());
    }
  }
  // This child has no game object or player of its own, which shows that these two operations go
  // through the shared manager. The count of 2 also proves that the objects above put nothing on
  // the shared effect player.
  AudioManagerChild child;
  child.ChildPlayGoSFX();
  child.ChildPlayDailyOpenSFX();
  ASSERT_EQ(audio->sfxPlayer->pendingOneShots.size(), 2u);
  EXPECT_EQ(audio->sfxPlayer->pendingOneShots[0].clip, audio->goSFX);
  EXPECT_EQ(audio->sfxPlayer->pendingOneShots[1].clip, audio->dailyTopOpenSFX);
}

// The fake SDK must be installed before the managers are built, because the advert is requested
// while they are being built. A fixture that builds in SetUp would be too late, so a local class
// opens up BuildManagers and the test body calls it; the empty TestBody is needed to create the
// fixture by hand.
TEST(AudioStartUpAdvert, AnInterstitialWhenEnabledAndTheBannerOnceItIsGone) {
  class Fixture : public testsupport::AudioFixture {
   public:
    void TestBody() override {}
    using AudioFixture::BuildManagers;
    using AudioFixture::audio;
    using AudioFixture::runner;
  };
  Fixture f;
  // Kept by the test and shared with the installed fake, so calls and handlers can still be read,
  // and handlers invoked, after ownership of the fake has passed to the SDK.
  testsupport::FakeNativeSdk::Shared native;
  native.channel = 1;
  engine::NativeSdk::Install(std::make_unique<testsupport::FakeNativeSdk>(native));
  f.BuildManagers();
  std::vector<std::string> calls;
  for (const auto& c : native.calls)
    if (c != "getChannel") calls.push_back(c);
  EXPECT_THAT(calls, ::testing::ElementsAre("showInter"));
  ASSERT_EQ(native.handlers.size(), 1u);
  native.handlers[0](2);
  native.handlers[0](3);
  f.runner().Step();
  EXPECT_EQ(native.calls.back(), "showBanner");
  f.audio->gameObject().SetActive(false);
  // Only the last two calls are compared. Two are certain to exist here, because showInter and
  // showBanner were recorded before the manager was deactivated.
  EXPECT_THAT(std::vector<std::string>(native.calls.end() - 2, native.calls.end()),
              ::testing::ElementsAre("hideInter", "hideBanner"));
}

}  // namespace
