/*
 * These tests put the analytics, advert and result-screen components into a headless scene and
 * check what they pass on. InstallNative hands the engine a fake native side built from native_,
 * and the tests read the recorded calls and result handlers back from that same member. A test
 * plays the native side by calling a stored handler with a state number and then stepping a frame.
 * Tests that skip InstallNative cover how the components behave with no native side.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_native_sdk.h"
#include "platform/services/log.h"
#include "sdk/ads_controller.h"
#include "sdk/analytics_manager.h"
#include "sdk/result.h"
#include "sdk/sdk.h"
#include "support/game_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testsupport::FakeNativeSdk;

class SdkComponents : public testsupport::GameFixture {
 protected:
  void InstallNative(int channel) {
    native_.channel = channel;
    engine::NativeSdk::Install(std::make_unique<FakeNativeSdk>(native_));
  }
  // Channel queries are dropped because they come along with advert requests and would clutter the
  // expected lists; the remaining calls keep their order.
  std::vector<std::string> AdvertCalls() const {
    std::vector<std::string> calls;
    for (const std::string& c : native_.calls)
      if (c != "getChannel") calls.push_back(c);
    return calls;
  }
  FakeNativeSdk::Shared native_;
};

TEST_F(SdkComponents, AnalyticsSendsTheSixAdvertEventsByIndexAndNothingElse) {
  auto& manager = scene().CreateGameObject("Analytics").AddComponent<AnalyticsManager>();
  // Indices 0 to 5 give one event each, in list order, so 3 gives AD_BOOSTME; -1, 6 and 40 lie
  // outside the table and must add nothing.
  for (int index : {-1, 0, 1, 2, 3, 4, 5, 6, 40}) manager.AdWatchedFor(index);
  std::vector<std::string> names;
  for (const auto& e : analytics().pending) {
    names.push_back(e.name);
    EXPECT_TRUE(e.parameters.empty());
  }
  EXPECT_THAT(names, ElementsAre("AD_INTERSTITIAL", "AD_REVIVE", "AD_2XREWARD", "AD_BOOSTME",
                                 "AD_25GOLD", "AD_REFRESHDAILY"));
}

TEST_F(SdkComponents, AnalyticsFlushesWhatItHoldsWhenItGoesAway) {
  engine::GameObject& object = scene().CreateGameObject("Analytics");
  object.AddComponent<AnalyticsManager>().AdWatchedFor(3);
  engine::Log::Capture log;
  scene().DestroyImmediate(object);
  EXPECT_TRUE(log.Contains(engine::LogLevel::kInfo, "Flushing Analytics data..."));
  EXPECT_EQ(analytics().flushCount, 1);
  EXPECT_EQ(analytics().flushed.size(), 1u);
}

TEST_F(SdkComponents, ShowingAdsThroughTheControllerOnlyGivesPointerInputBack) {
  auto& ads = scene().CreateGameObject("Ads").AddComponent<AdsController>();
  // Any component with an enabled flag will do as the raycaster, so an AnalyticsManager takes that
  // role.
  auto& input = scene().CreateGameObject("Input").AddComponent<AnalyticsManager>();
  input.SetEnabled(false);
  ads.raycaster = &input;
  bool watched = false;
  EXPECT_TRUE(ads.ShowAds("rewarded", [&watched] { watched = true; }));
  EXPECT_TRUE(input.enabled());
  EXPECT_FALSE(watched);
}

TEST_F(SdkComponents, AResultScreenAsksForAnInterstitialAndTheBannerAfterIt) {
  struct Case {
    int channel;
    const char* interstitial;
  };
  for (const Case c : {Case{1, "showInter"}, Case{2, "showInterVideo"}}) {
    // Clears the calls and handlers of the previous channel's round; it must come before
    // InstallNative, which writes the channel into the same object.
    native_ = {};
    InstallNative(c.channel);
    engine::GameObject& screen = scene().CreateGameObject("ResultScreen");
    // Result is added while the object is inactive, so its request comes with the activation
    // below.
    screen.SetActive(false);
    screen.AddComponent<Result>();
    screen.SetActive(true);
    EXPECT_THAT(AdvertCalls(), ElementsAre(c.interstitial)) << c.channel;
    ASSERT_EQ(native_.handlers.size(), 1u);
    for (int state : {2, 4, 1}) native_.handlers[0](state);
    // A banner request that waited for the next frame would show up here, so the check cannot pass
    // merely by looking too early.
    runner().Step();
    EXPECT_THAT(AdvertCalls(), ElementsAre(c.interstitial)) << "only closing or failing brings "
                                                               "the banner";
    native_.handlers[0](3);
    runner().Step();
    EXPECT_THAT(AdvertCalls(), ElementsAre(c.interstitial, "showBanner"));
    // The same handler is called a second time, with another state, and must ask for the banner
    // again: it is not used up by the first answer.
    native_.handlers[0](0);
    runner().Step();
    EXPECT_THAT(AdvertCalls(), ElementsAre(c.interstitial, "showBanner", "showBanner"));
    screen.SetActive(false);
    EXPECT_THAT(AdvertCalls(),
                ElementsAre(c.interstitial, "showBanner", "showBanner", "hideInter", "hideBanner"));
    scene().DestroyImmediate(screen);
  }
}

TEST_F(SdkComponents, WithoutANativeSideAResultScreenChangesNothing) {
  engine::GameObject& screen = scene().CreateGameObject("ResultScreen");
  screen.AddComponent<Result>();
  screen.SetActive(false);
  EXPECT_THAT(native_.calls, IsEmpty());
}

}  // namespace
