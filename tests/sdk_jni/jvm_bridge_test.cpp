// The advert bridge against a real Java VM: our JNI side, our Java proxy class and a Java
// stand-in for the publisher's bridge class that answers from threads of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <chrono>
#include <thread>

#include "platform/core/main_thread_queue.h"
#include "platform/sdk/jni_native_sdk.h"
#include "platform/services/log.h"
#include "sdk/sdk.h"
#include "sdk/sdk_ui_manager.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "support/game_fixture.h"

namespace {

using ::testing::ElementsAre;

// JNI allows one VM per process and no second one after it is destroyed, so the VM is created on
// first use, shared by the tests and never torn down. The static also keeps a null result, so a
// failed start is not tried again.
JavaVM* Jvm() {
  static JavaVM* vm = [] {
    // The option holds a pointer into this string, which therefore has to outlive the
    // JNI_CreateJavaVM call.
    static std::string classPath = std::string("-Djava.class.path=") + RINGPAW_SDK_TEST_JAR;
    JavaVMOption options[2];
    options[0].optionString = classPath.data();
    // The VM leaves the process's signals to the test runner.
    options[1].optionString = const_cast<char*>("-Xrs");
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    // An option the VM does not know makes the start fail instead of being skipped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* created = nullptr;
    JNIEnv* env = nullptr;
    // Creating the VM also attaches the calling thread, which is why Env() can later fetch an
    // environment there with GetEnv alone.
    if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) return
        static_cast<JavaVM*>(nullptr);
    return created;
  }();
  return vm;
}

// GetEnv finds an environment only on a thread attached to the VM, and a JNIEnv must not be passed
// between threads; call this on the thread that created the VM.
JNIEnv* Env() {
  void* env = nullptr;
  Jvm()->GetEnv(&env, JNI_VERSION_1_8);
  return static_cast<JNIEnv*>(env);
}

// The stand-in's switches and records, reached the way the tests of a Java class would.
class StandIn {
 public:
  // FindClass returns a local reference. No Java frame returns here to release it, so the
  // destructor does, and the object has to stay on the thread that built it.
  StandIn() : env_(Env()), class_(env_->FindClass("com/quib/mini_game/JSBridge")) {}
  ~StandIn() { env_->DeleteLocalRef(class_); }
  void Reset() { CallVoid("reset"); }
  void SetChannel(int channel) {
    env_->SetStaticIntField(class_, env_->GetStaticFieldID(class_, "channel", "I"), channel);
  }
  // A null value stores a Java null, which is a different case from the empty string; the service
  // address test needs both.
  void SetString(const char* field, const char* value) {
    jstring text = value ? env_->NewStringUTF(value) : nullptr;
    env_->SetStaticObjectField(class_, env_->GetStaticFieldID(class_, field, "Ljava/lang/String;"),
                               text);
    // The Java field keeps the string alive by itself; only the local reference is given up.
    if (text) env_->DeleteLocalRef(text);
  }
  void SetScript(std::initializer_list<int> results) {
    jintArray array = env_->NewIntArray(static_cast<jsize>(results.size()));
    std::vector<jint> values(results.begin(), results.end());
    env_->SetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    env_->SetStaticObjectField(class_, env_->GetStaticFieldID(class_, "script", "[I"), array);
    env_->DeleteLocalRef(array);
  }
  bool AnsweredOnCallingThread() {
    return env_->GetStaticBooleanField(
        class_, env_->GetStaticFieldID(class_, "answeredOnCallingThread", "Z"));
  }
  // Returns the recorded calls as one comma-separated line. The characters belong to the VM, so
  // they are copied before being released.
  std::string TakeCalls() {
    auto text = static_cast<jstring>(env_->CallStaticObjectMethod(
        class_, env_->GetStaticMethodID(class_, "takeCalls", "()Ljava/lang/String;")));
    const char* chars = env_->GetStringUTFChars(text, nullptr);
    std::string calls(chars);
    env_->ReleaseStringUTFChars(text, chars);
    env_->DeleteLocalRef(text);
    return calls;
  }
  void AwaitReporters() { CallVoid("awaitReporters"); }

 private:
  void CallVoid(const char* name) {
    env_->CallStaticVoidMethod(class_, env_->GetStaticMethodID(class_, name, "()V"));
    // ExceptionDescribe prints the pending exception and clears it too; most JNI calls are not
    // allowed while one is pending.
    if (env_->ExceptionCheck()) env_->ExceptionDescribe();
  }
  JNIEnv* env_;
  jclass class_;
};

class JvmBridge : public testsupport::GameFixture {
 protected:
  void SetUp() override {
    ASSERT_NE(Jvm(), nullptr) << "the Java VM did not start";
    std::string error;
    auto sdk = engine::JniNativeSdk::Create(Jvm(), &error);
    ASSERT_NE(sdk, nullptr) << error;
    engine::NativeSdk::Install(std::move(sdk));
    standIn_.Reset();
  }
  void TearDown() override { standIn_.Reset(); }

  struct Report {
    AdState state;
    bool onMainThread;
  };
  // The thread is checked when the callback runs, not when Java reports. The callback writes into
  // the fixture, so reports have to be delivered before the test ends.
  AdResultCallback Recorder() {
    return [this](AdState s) { reports_.push_back({s, engine::MainThreadQueue::IsMainThread()}); };
  }
  std::vector<AdState> States() const {
    std::vector<AdState> states;
    for (const Report& r : reports_) states.push_back(r.state);
    return states;
  }
  // Lets the stand-in's threads report, then runs the frame that delivers what they posted.
  void DeliverReports() {
    // Waiting comes first: a frame stepped before the Java threads have posted would find the
    // queue empty and leave the outcome to timing.
    standIn_.AwaitReporters();
    runner().Step();
  }

  // Its constructor asks for the environment, so building the fixture starts the VM, ahead of
  // SetUp.
  StandIn standIn_;
  std::vector<Report> reports_;
};

TEST_F(JvmBridge, RequestsCallTheBridgesStaticMethodsByNameAndSignature) {
  // With an empty script the requests are recorded without any results to deliver.
  standIn_.SetScript({});
  Sdk::showVideo(nullptr);
  Sdk::showInter();
  Sdk::showInterVideo();
  Sdk::showBanner();
  Sdk::hideInter();
  Sdk::hideBanner();
  Sdk::showPrivacy();
  // The Java method behind this request has a different name, jumpLeisureSubject.
  Sdk::showMoreGame();
  Sdk::getServiceEmail();
  EXPECT_EQ(standIn_.TakeCalls(),
            "getChannel,showVideo,getChannel,showInter,getChannel,showInterVideo,getChannel,"
            "showBanner,hideInter,hideBanner,showPrivacy,jumpLeisureSubject,getServiceEmail")
      << "the channel is asked again for every advert request; hiding, the pages and the "
         "address do not ask it";
}

TEST_F(JvmBridge, ResultsFromTheJavaSidesOwnThreadArriveOnTheMainThreadInOrderOncePerReport) {
  standIn_.SetScript({2, 1, 3});
  Sdk::showVideo(Recorder());
  EXPECT_TRUE(reports_.empty()) << "a request with a channel is answered later";
  standIn_.AwaitReporters();
  EXPECT_TRUE(reports_.empty()) << "reports wait for the main thread";
  // Each report is its own queue entry, so three reports make three. The count is steady only
  // because AwaitReporters has returned.
  EXPECT_EQ(engine::MainThreadQueue::PendingCount(), 3u);
  runner().Step();
  EXPECT_THAT(States(), ElementsAre(AdState::SHOW, AdState::SUCC, AdState::CLOSE));
  for (const Report& r : reports_) EXPECT_TRUE(r.onMainThread);
  // Rules out that the main-thread check above passed only because Java answered directly on the
  // calling thread.
  EXPECT_FALSE(standIn_.AnsweredOnCallingThread());
  runner().Step(3);
  EXPECT_EQ(reports_.size(), 3u) << "each report is delivered once";
}

TEST_F(JvmBridge, ValuesThatAreNoAdvertStateAndProxiesWithoutACallbackCallNothing) {
  // None of these numbers turns into an AdState, so the callback stays silent although the reports
  // arrive and a frame runs.
  standIn_.SetScript({7, -1, 5});
  Sdk::showInter(Recorder());
  DeliverReports();
  EXPECT_TRUE(reports_.empty());

  // These are real states, but the requests carry no callback: delivering them must simply do
  // nothing.
  standIn_.SetScript({1, 3});
  Sdk::showInter();
  Sdk::showBanner();
  DeliverReports();
  EXPECT_EQ(standIn_.TakeCalls().find(":null"), std::string::npos)
      << "a request without a callback still hands over a proxy";
}

TEST_F(JvmBridge, AMissingOrEmptyServiceAddressFallsBackToTheGamesOwn) {
  // The game's own address is given bare and comes back with the label in front, while an address
  // from the native side is returned unchanged.
  Sdk::SetServiceAddress("help@ringpaw.example");
  struct Case {
    const char* native;
    std::string expected;
  };
  const Case cases[] = {{nullptr, "客服：help@ringpaw.example"},
                        {"", "客服：help@ringpaw.example"},
                        {"客服：service@publisher.example", "客服：service@publisher.example"}};
  for (const Case& c : cases) {
    standIn_.SetString("serviceEmail", c.native);
    EXPECT_EQ(Sdk::getServiceEmail(), c.expected) << (c.native ? c.native : "null");
  }
}

TEST_F(JvmBridge, TheChannelDecidesWhichPublisherLinesAMenuShows) {
  struct Case {
    int channel;
    bool kefuShown, moreGameShown;
  };
  for (const Case c : {Case{1, false, false}, Case{2, true, true}, Case{3, false, false}}) {
    standIn_.SetChannel(c.channel);
    engine::GameObject& panel = scene().CreateGameObject("Panel");
    engine::GameObject& kefu = scene().CreateGameObject("Kefu", &panel.transform());
    engine::GameObject& more = scene().CreateGameObject("MoreGame", &panel.transform());
    engine::GameObject& privacy = scene().CreateGameObject("Privacy", &panel.transform());
    auto& ui = panel.AddComponent<SdkUIManager>();
    // The references are filled in after AddComponent, so the component cannot use them until the
    // step below.
    ui.kefuTxt = &kefu.AddComponent<engine::Text>();
    ui.moreGame = &more;
    ui.privacyBtn = &privacy;
    runner().Step();
    EXPECT_EQ(kefu.activeSelf(), c.kefuShown) << "channel " << c.channel;
    EXPECT_EQ(more.activeSelf(), c.moreGameShown) << "channel " << c.channel;
    EXPECT_TRUE(privacy.activeSelf()) << "channel " << c.channel;
    // Throws away the calls made while the panel was set up, so that the later check sees only the
    // two clicks.
    standIn_.TakeCalls();
    // The test adds no Button to this object, so the component must have done so. The click is
    // invoked directly and works even on channels 1 and 3, where the line is hidden.
    ASSERT_NE(more.GetComponent<engine::Button>(), nullptr);
    more.GetComponent<engine::Button>()->onClick.Invoke();
    privacy.GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(standIn_.TakeCalls(), "jumpLeisureSubject,showPrivacy");
    scene().DestroyImmediate(panel);
  }
}

TEST_F(JvmBridge, AJavaExceptionBecomesAnErrorLineAndTheCallAnswersAsFailed) {
  engine::Log::Capture log;
  standIn_.SetString("throwFrom", "getChannel");
  Sdk::showVideo(Recorder());
  // No frame has been stepped: with no readable channel the request is answered at once, inside
  // showVideo.
  EXPECT_THAT(States(), ElementsAre(AdState::SUCC)) << "no channel could be read: none is present";
  EXPECT_TRUE(log.Contains(engine::LogLevel::kError, "JSBridge.getChannel threw"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::kError, "IllegalStateException"));

  reports_.clear();
  // The channel can be read again, so the request gets as far as showInter and fails there. Unlike
  // the case above, the callback then hears nothing at all.
  standIn_.SetString("throwFrom", "showInter");
  Sdk::showInter(Recorder());
  DeliverReports();
  EXPECT_TRUE(reports_.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::kError, "JSBridge.showInter threw"));

  standIn_.SetString("throwFrom", "getServiceEmail");
  Sdk::SetServiceAddress("help@ringpaw.example");
  EXPECT_EQ(Sdk::getServiceEmail(), "客服：help@ringpaw.example");
}

TEST_F(JvmBridge, ProxiesTheJavaSideLetsGoOfFreeTheirCppSide) {
  // The empty script leaves no reports to deliver, so nothing should keep the proxies reachable
  // once their requests return.
  standIn_.SetScript({});
  for (int i = 0; i < 10000; ++i) Sdk::showInter([](AdState) {});
  EXPECT_GT(engine::JniNativeSdk::LiveProxyCount(), 0u);
  JNIEnv* env = Env();
  jclass system = env->FindClass("java/lang/System");
  jmethodID gc = env->GetStaticMethodID(system, "gc", "()V");
  // System.gc() is only a request and the clean-up may finish later on another thread, so the loop
  // asks repeatedly and stops as soon as the count is zero, or after 20 seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Proxies of earlier requests in this process are collected too: none is held any more.
  while (engine::JniNativeSdk::LiveProxyCount() > 0 &&
         std::chrono::steady_clock::now() < deadline) {
    env->CallStaticVoidMethod(system, gc);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  env->DeleteLocalRef(system);
  EXPECT_EQ(engine::JniNativeSdk::LiveProxyCount(), 0u);
  // The game's halves go on the main thread.
  runner().Step();
  EXPECT_EQ(engine::MainThreadQueue::PendingCount(), 0u);
}

}  // namespace
