#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(DeferredClip, IsMadeOnceWhenItsSamplesOrItsLengthAreFirstWantedAndItsCopiesShareThem) {
  int made = 0;
  const SharedClip clip = AudioClip::Deferred("beep", 8000, 1, [&made] {
    ++made;
    return AudioClip("beep", 8000, 1, std::vector<float>(4000, 0.25f));
  });
  const AudioClip copy = *clip;
  EXPECT_EQ(made, 0) << "nothing made before something wants it";
  EXPECT_EQ(clip->name, "beep");
  EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(clip->samples(), std::vector<float>(4000, 0.25f));
  EXPECT_EQ(copy.samples(), clip->samples());
  EXPECT_EQ(made, 1) << "made once, for the clip and its copies together";
}

TEST(DeferredClip, ThreadsAskingAtOnceGetTheSameSamplesMadeOnce) {
  int made = 0;
  const SharedClip clip = AudioClip::Deferred("hum", 44100, 2, [&made] {
    ++made;
    std::vector<float> samples(88200);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 7) / 7;
    return AudioClip("hum", 44100, 2, samples);
  });
  std::vector<const std::vector<float>*> seen(4, nullptr);
  std::vector<std::thread> askers;
  for (std::size_t i = 0; i < seen.size(); ++i)
    askers.emplace_back([&seen, &clip, i] { seen[i] = &clip->samples(); });
  for (std::thread& asker : askers) asker.join();
  EXPECT_EQ(made, 1);
  for (const auto* samples : seen) EXPECT_EQ(samples, &clip->samples());
  EXPECT_DOUBLE_EQ(clip->Length(), 1.0);
}

TEST(AudioClip, AClipOfSamplesHasThemAtOnceAndALengthOfItsFrames) {
  const AudioClip stereo("tick", 100, 2, std::vector<float>(50, 0.5f));
  EXPECT_EQ(stereo.samples().size(), 50u);
  EXPECT_DOUBLE_EQ(stereo.Length(), 0.25);
  EXPECT_DOUBLE_EQ(AudioClip().Length(), 0.0);
}

}  // namespace
}  // namespace engine
