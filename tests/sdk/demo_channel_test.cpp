// The desktop advert demo: it answers like a native SDK, from a thread of its own, and the
// game's overlay shows its advert with a countdown and a close button after five seconds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/main_thread_queue.h"
#include "platform/sdk/demo_native_sdk.h"
#include "sdk/advert_overlay.h"
#include "sdk/sdk.h"
#include "content/scene_parts.h"
#include "support/game_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs the real Sdk calls and the real overlay on top of the demo. The demo reports from its
// worker thread, the report waits in a queue, and the next runner step passes it to the callback,
// which adds it to answers_.
class DemoChannel : public testsupport::GameFixture {
 protected:
  void SetUp() override {
    auto demo = std::make_unique<engine::DemoNativeSdk>();
    // The pointer is taken before ownership moves to NativeSdk. It doesn't own the demo and is
    // valid only while that one stays installed.
    demo_ = demo.get();
    engine::NativeSdk::Install(std::move(demo));
    content::BuildAdvertOverlay(scene());
    overlay_ = scene().FindObjectOfType<AdvertOverlay>();
    ASSERT_NE(overlay_, nullptr);
  }
  AdResultCallback Recorder() {
    return [this](AdState s) {
      answers_.push_back(s);
      // Counts calls that arrive on a wrong thread; a test can then check for 0 at its end.
      if (!engine::MainThreadQueue::IsMainThread()) ++offMainThread_;
    };
  }
  // Lets the demo's worker report, then runs the frame that delivers its reports.
  void Deliver() {
    // The order matters: a step taken before the worker has reported would find nothing to
    // deliver.
    demo_->WaitForReports();
    runner().Step();
  }
  engine::DemoNativeSdk* demo_ = nullptr;
  AdvertOverlay* overlay_ = nullptr;
  std::vector<AdState> answers_;
  int offMainThread_ = 0;
};

TEST_F(DemoChannel, ARewardedVideoWatchedToItsEndIsShownThenEarnedThenClosed) {
  EXPECT_EQ(Sdk::getChannel(), Channel::MI);
  Sdk::showVideo(Recorder());
  EXPECT_THAT(answers_, IsEmpty()) << "a channel answers later";
  runner().Step();
  EXPECT_TRUE(overlay_->advertPanel->activeSelf());
  EXPECT_FALSE(overlay_->closeButton->activeSelf());
  Deliver();
  EXPECT_THAT(answers_, ElementsAre(AdState::SHOW));
  // Just past the five seconds after which the button appears, but before the video ends.
  runner().RunFor(5.1);
  EXPECT_TRUE(overlay_->closeButton->activeSelf()) << "the close button after five seconds";
  EXPECT_THAT(answers_, ElementsAre(AdState::SHOW));
  // Now more than 8.1 seconds in all. The video ends by itself without a press on the button, and
  // SUCC comes before CLOSE.
  runner().RunFor(3.0);
  Deliver();
  EXPECT_THAT(answers_, ElementsAre(AdState::SHOW, AdState::SUCC, AdState::CLOSE));
  EXPECT_FALSE(overlay_->advertPanel->activeSelf());
  EXPECT_EQ(offMainThread_, 0);
}

TEST_F(DemoChannel, ClosingARewardedVideoEarlyEarnsNothing) {
  Sdk::showVideo(Recorder());
  runner().Step();
  overlay_->OnCloseButton();  // no button yet: nothing happens
  // Late enough for the button and too early for the end of the video, so closing gives CLOSE
  // without SUCC.
  runner().RunFor(5.5);
  overlay_->OnCloseButton();
  Deliver();
  EXPECT_THAT(answers_, ElementsAre(AdState::SHOW, AdState::CLOSE));
  EXPECT_FALSE(overlay_->advertPanel->activeSelf());
}

TEST_F(DemoChannel, AnInterstitialClosesOnlyWhenItsButtonIsPressed) {
  Sdk::showInter(Recorder());
  // Longer than the 8.1 seconds after which a rewarded video has closed itself.
  runner().RunFor(10.0);
  EXPECT_TRUE(overlay_->advertPanel->activeSelf()) << "an interstitial waits for its close";
  overlay_->OnCloseButton();
  Deliver();
  EXPECT_THAT(answers_, ElementsAre(AdState::SHOW, AdState::CLOSE));
}

TEST_F(DemoChannel, ASecondFullScreenAdvertIsRefusedAndTheBannerComesAndGoes) {
  Sdk::showInter(Recorder());
  Sdk::showVideo(Recorder());
  Deliver();
  // The refused video gets ERROR while the interstitial gets SHOW; the test doesn't fix which
  // comes first.
  EXPECT_THAT(answers_, ::testing::UnorderedElementsAre(AdState::SHOW, AdState::ERROR));
  Sdk::hideInter();
  Sdk::showBanner();
  runner().Step();
  EXPECT_FALSE(overlay_->advertPanel->activeSelf()) << "hiding takes the interstitial away";
  EXPECT_TRUE(overlay_->bannerStrip->activeSelf());
  Sdk::hideBanner();
  runner().Step();
  EXPECT_FALSE(overlay_->bannerStrip->activeSelf());
}

TEST(DemoChannelWithoutTheGame, ReportsComeFromTheWorkerThreadAndNotTheCaller) {
  engine::DemoNativeSdk demo;
  std::thread::id reportedOn;
  demo.CallWithCallback("showVideo", [&reportedOn](int) { reportedOn = std::this_thread::get_id(); });
  // Waiting comes first, because the worker writes reportedOn.
  demo.WaitForReports();
  // A default id stands for no thread, so this proves that the callback ran at all.
  EXPECT_NE(reportedOn, std::thread::id());
  EXPECT_NE(reportedOn, std::this_thread::get_id());
  EXPECT_EQ(demo.CallInt("getChannel"), 1);
  // The constructor argument sets the channel; without one it is 1.
  EXPECT_EQ(engine::DemoNativeSdk(2).CallInt("getChannel"), 2);
}

}  // namespace
