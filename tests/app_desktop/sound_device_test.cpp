#include "app/desktop/sound_device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace engine::desktop {
namespace {

// SDL picks its audio driver when the audio subsystem starts, so each test sets it first.
class SoundDeviceTest : public ::testing::Test {
 protected:
  void UseDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SoundDeviceTest, DummyDevicePlaysStopsAndTracksVoices) {
  UseDriver("dummy");
  SoundDevice device;
  ASSERT_TRUE(device.HasDevice()) << device.DeviceError();
  EXPECT_GT(device.SampleRate(), 0);
  const VoiceId music = device.Play(TestTone(220.0f, 1.0), 0.5f, true);
  ASSERT_NE(music, kNoVoice);
  EXPECT_TRUE(device.IsPlaying(music));
  device.PlayOneShot(TestTone(880.0f, 0.1), 1.0f);
  EXPECT_TRUE(device.IsPlaying(music)) << "a one-shot plays over the music";
  device.SetVolume(music, 0.1f);
  device.SetMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(device.MasterVolume(), 0.5f);
  device.SetPaused(true);
  EXPECT_TRUE(device.IsPlaying(music)) << "pausing keeps the voice";
  device.SetPaused(false);
  device.Stop(music);
  EXPECT_FALSE(device.IsPlaying(music));
}

// A music loop is made off the game thread when it is first played and let go once it stops.
TEST_F(SoundDeviceTest, AMusicLoopIsMadeWhenPlayedAndLetGoWhenItStops) {
  UseDriver("dummy");
  SoundDevice device;
  ASSERT_TRUE(device.HasDevice()) << device.DeviceError();
  std::atomic<int> made = 0;
  const SharedClip song = AudioClip::Deferred(
      "song", 44100, 1,
      [&made] {
        ++made;
        return *TestTone(330.0f, 2.0, 44100);
      },
      AudioClip::Keep::kWhilePlayed);
  const VoiceId voice = device.Play(song, 1.0f, true);
  ASSERT_NE(voice, kNoVoice);
  EXPECT_TRUE(device.IsPlaying(voice));
  // Made in the background: wait for it (a generous bound, not a measure of speed).
  for (int i = 0; i < 1000 && made.load() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(made.load(), 1);
  device.Stop(voice);
  // The maker may still hold the samples a moment after handing them over.
  for (int i = 0; i < 1000 && song->AcquireIfMade() != nullptr; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(song->AcquireIfMade(), nullptr) << "nothing plays the song: its samples are gone";
}

TEST_F(SoundDeviceTest, WithoutADeviceEverythingIsSilentAndHarmless) {
  UseDriver("no-such-driver");
  SoundDevice device;
  EXPECT_FALSE(device.HasDevice());
  EXPECT_FALSE(device.DeviceError().empty());
  EXPECT_EQ(device.SampleRate(), 0);
  const VoiceId voice = device.Play(TestTone(440.0f, 0.1));
  EXPECT_EQ(voice, kNoVoice);
  EXPECT_FALSE(device.IsPlaying(voice));
  device.Stop(voice);
  device.StopAll();
  device.SetPaused(true);
}

}  // namespace
}  // namespace engine::desktop
