/*
 * Checks the bridge between the game's advert calls and a native side, which is played by a
 * recording fake. A request passes from Sdk to the fake, which keeps its handler; calling the
 * handler queues the result, and the next frame hands it to the game's callback on the main
 * thread. A table covers which requests get that far for each channel and what is answered at once
 * otherwise. The remaining tests cover the calls that ignore the channel, the change of threads,
 * the release of callbacks and the filtering of result codes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "fake_native_sdk.h"
#include "platform/core/main_thread_queue.h"
#include "sdk/native_callback.h"
#include "sdk/sdk.h"
#include "support/game_fixture.h"
#include "support/table_cases.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testsupport::FakeNativeSdk;
using testsupport::PrintTo;

enum class Request { kVideo, kInter, kInterVideo, kBanner };

// Turns a table value into the matching Sdk call, so one test body can cover the four requests.
void Ask(Request request, AdResultCallback callback) {
  switch (request) {
    case Request::kVideo: Sdk::showVideo(std::move(callback)); break;
    case Request::kInter: Sdk::showInter(std::move(callback)); break;
    case Request::kInterVideo: Sdk::showInterVideo(std::move(callback)); break;
    case Request::kBanner: Sdk::showBanner(std::move(callback)); break;
  }
}

// The method name under which the fake records each request.
const char* MethodOf(Request request) {
  switch (request) {
    case Request::kVideo: return "showVideo";
    case Request::kInter: return "showInter";
    case Request::kInterVideo: return "showInterVideo";
    case Request::kBanner: return "showBanner";
  }
  // Reached only by a value outside the enum; it gives the function a result on every path.
  return "";
}

// nativeChannel -1: no native side at all (the desktop).
struct GuardCase {
  std::string name;
  int nativeChannel;
  Request request;
  bool reachesNative;
  // Empty when the native side gets the request, because then no answer comes until its handler is
  // called.
  std::optional<AdState> answeredAtOnce;
};

// Combines six sides with four requests into 24 cases. "Vivo3Video", for example, has channel 3,
// so it must not reach the native side and is answered with SUCC at once.
std::vector<GuardCase> GuardCases() {
  std::vector<GuardCase> cases;
  const std::pair<const char*, Request> requests[] = {{"Video", Request::kVideo},
                                                      {"Inter", Request::kInter},
                                                      {"InterVideo", Request::kInterVideo},
                                                      {"Banner", Request::kBanner}};
  const std::pair<const char*, int> sides[] = {{"NoNativeSide", -1}, {"Channel0", 0},
                                               {"Mi", 1},           {"Oppo", 2},
                                               {"Vivo3", 3},        {"Channel9", 9}};
  for (const auto& [sideName, channel] : sides) {
    for (const auto& [requestName, request] : requests) {
      const bool present = channel == 1 || channel == 2;
      std::optional<AdState> atOnce;
      // Without a usable channel only the plain video counts as watched; the interstitial, the
      // interstitial video and the banner get ERROR.
      if (!present) atOnce = request == Request::kVideo ? AdState::SUCC : AdState::ERROR;
      cases.push_back({std::string(sideName) + requestName, channel, request, present, atOnce});
    }
  }
  return cases;
}

class SdkGuards : public testsupport::GameFixture,
                  public ::testing::WithParamInterface<GuardCase> {};

TEST_P(SdkGuards, ARequestGoesToTheNativeSideOnlyWithAChannelAndIsOtherwiseAnsweredAtOnce) {
  const GuardCase& c = GetParam();
  FakeNativeSdk::Shared native;
  native.channel = c.nativeChannel;
  // For -1 nothing is installed, and `native` then has to stay empty.
  if (c.nativeChannel >= 0) engine::NativeSdk::Install(std::make_unique<FakeNativeSdk>(native));

  std::vector<AdState> answers;
  Ask(c.request, [&answers](AdState s) { answers.push_back(s); });
  if (c.answeredAtOnce) {
    EXPECT_THAT(answers, ElementsAre(*c.answeredAtOnce)) << "answered before the call returns";
  } else {
    EXPECT_THAT(answers, IsEmpty());
  }
  // Searches the list instead of comparing all of it, since asking for the channel is recorded
  // there as well.
  const bool reached = std::find(native.calls.begin(), native.calls.end(),
                                 MethodOf(c.request)) != native.calls.end();
  EXPECT_EQ(reached, c.reachesNative);
  EXPECT_EQ(native.handlers.size(), c.reachesNative ? 1u : 0u);

  // The same request without a callback answers nobody and breaks nothing.
  Ask(c.request, nullptr);
  // The native side still gets a handler when the game passes no callback, so the count goes from
  // 1 to 2.
  EXPECT_EQ(native.handlers.size(), c.reachesNative ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(ChannelsAndRequests, SdkGuards, ::testing::ValuesIn(GuardCases()),
                         testsupport::CaseName());

// The fake only refers to native_, so a test can change the channel or the address after
// installing it and read the recorded calls at any time.
class SdkBridge : public testsupport::GameFixture {
 protected:
  void InstallNative(int channel) {
    native_.channel = channel;
    engine::NativeSdk::Install(std::make_unique<FakeNativeSdk>(native_));
  }
  FakeNativeSdk::Shared native_;
};

TEST_F(SdkBridge, TheChannelIsMiOrOppoOnlyForOneAndTwo) {
  EXPECT_EQ(Sdk::getChannel(), Channel::NO) << "no native side";
  InstallNative(0);
  const std::pair<int, Channel> cases[] = {{0, Channel::NO},   {1, Channel::MI},
                                           {2, Channel::OPPO}, {3, Channel::NO},
                                           {-1, Channel::NO},  {77, Channel::NO}};
  for (const auto& [value, channel] : cases) {
    // Changed without installing anew, so the test also shows that the channel is asked for each
    // time and not remembered.
    native_.channel = value;
    EXPECT_EQ(Sdk::getChannel(), channel) << value;
  }
}

TEST_F(SdkBridge, HidingThePagesAndTheAddressDoNotLookAtTheChannel) {
  // The first round has no native side and must simply do nothing. The second has channel 0, and
  // still every call arrives.
  Sdk::hideInter();
  Sdk::hideBanner();
  Sdk::showPrivacy();
  Sdk::showMoreGame();
  Sdk::SetServiceAddress("help@ringpaw.example");
  EXPECT_EQ(Sdk::getServiceEmail(), "客服：help@ringpaw.example") << "no native side";
  InstallNative(0);
  Sdk::hideInter();
  Sdk::hideBanner();
  Sdk::showPrivacy();
  Sdk::showMoreGame();
  // An empty address counts as none, so the one set by the game is used, with its prefix. A native
  // address is returned as it is.
  native_.serviceEmail = "";
  EXPECT_EQ(Sdk::getServiceEmail(), "客服：help@ringpaw.example");
  native_.serviceEmail = "service@publisher.example";
  EXPECT_EQ(Sdk::getServiceEmail(), "service@publisher.example");
  // The address appears twice, for the two questions asked after the install; the one before it
  // reached nobody.
  EXPECT_THAT(native_.calls, ElementsAre("hideInter", "hideBanner", "showPrivacy",
                                         "jumpLeisureSubject", "getServiceEmail",
                                         "getServiceEmail"));
}

TEST_F(SdkBridge, ReportsFromAnotherThreadReachTheRequesterOnTheMainThreadAtTheNextFrame) {
  InstallNative(1);
  std::vector<std::pair<AdState, bool>> answers;
  Sdk::showVideo([&answers](AdState s) {
    answers.emplace_back(s, engine::MainThreadQueue::IsMainThread());
  });
  ASSERT_EQ(native_.handlers.size(), 1u);
  engine::NativeResultHandler handler = native_.handlers.front();
  // The thread is joined before the check, so the empty list shows that the answers are held back
  // and not just late.
  std::thread([handler] {
    // Of these five, 9 and -3 are no advert states and are dropped; 2, 1 and 3 arrive in that
    // order as SHOW, SUCC and CLOSE.
    for (int state : {2, 9, 1, -3, 3}) handler(state);
  }).join();
  EXPECT_THAT(answers, IsEmpty()) << "nothing runs on the reporting thread";
  runner().Step();
  EXPECT_THAT(answers, ElementsAre(std::pair(AdState::SHOW, true), std::pair(AdState::SUCC, true),
                                   std::pair(AdState::CLOSE, true)));
}

TEST_F(SdkBridge, AProxyTheNativeSideLetsGoOfReleasesTheRequestersCallbackOnTheMainThread) {
  InstallNative(2);
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> watch = token;
  Sdk::showInter([token](AdState) {});
  // From here on only the callback inside the bridge keeps the token alive, so `watch` tells when
  // that callback is destroyed.
  token.reset();
  // Drops the handler on another thread. The callback must survive until the next frame, because
  // what it captured may belong to the main thread.
  std::thread([this] { native_.handlers.clear(); }).join();
  EXPECT_FALSE(watch.expired()) << "released on the main thread, not the native side's";
  runner().Step();
  EXPECT_TRUE(watch.expired());
}

TEST(NativeCallbackTest, OnlyTheFiveAdvertStatesReachTheCallback) {
  std::vector<AdState> seen;
  NativeCallback proxy;
  proxy.onResult(1);  // no callback yet: nothing to call
  proxy.setListener([&seen](AdState s) { seen.push_back(s); });
  // The values 0 to 4 become ERROR, SUCC, SHOW, CLOSE and CLICK; 5, 7 and -1 lie outside that
  // range and are ignored.
  for (int value : {0, 1, 2, 3, 4, 5, 7, -1}) proxy.onResult(value);
  EXPECT_THAT(seen, ElementsAre(AdState::ERROR, AdState::SUCC, AdState::SHOW, AdState::CLOSE,
                                AdState::CLICK));
  EXPECT_EQ(NativeCallback::kInterfaceName, "com.quib.Interface.NativeCallback");
}

}  // namespace
