// The back key by screen, the quit prompt, the rate prompt's rules, the first-match hint, the
// no-adverts warning and the growth boost, on the shop scene with the prompts, the level-up
// screen and the audio manager the game builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/audio_fixture.h"
#include "platform/core/input.h"
#include "platform/sdk/native_sdk.h"
#include "platform/services/application.h"
#include "sdk/analytics_manager.h"
#include "sdk/fake_native_sdk.h"
#include "support/shop_scene.h"
#include "support/table_cases.h"

namespace {

// Adds the three sounds these tests listen for. The key is what the game asks for and the value is
// the clip's name, so Sounds reports "sparkle" where the game played rateSFX.
content::AudioContent PromptSounds() {
  content::AudioContent audio = testsupport::TestAudioContent();
  audio.clips["rateSFX"] = "sparkle";
  audio.clips["notiSFX"] = "notice";
  audio.clips["growSFX"] = "grow";
  return audio;
}

// The members are public because the functions in the back key's table are handed the fixture from
// outside the class. The order of the members matters: gm, shop and the audio manager all draw on
// built, which therefore comes first.
class Prompts : public testsupport::GameFixture {
 public:
  testsupport::ShopScene built = testsupport::BuildShopScene(scene(), {"a", "b"});
  GameManager& gm = *built.gameManager;
  ShopManager& shop = *built.shop;
  content::Prompts prompts = content::BuildPrompts(scene());
  AudioManager& audio = content::BuildAudioManager(
      scene(), PromptSounds(), {.withSounds = false, .menuCanvas = &gm.mainMenuCanvas->gameObject()});

  // Puts everything in place before start-up runs in the last line, so each test begins on the
  // main menu with the prompts already wired.
  Prompts() {
    content::ContentData data;
    // The counts of matches played at which the rate prompt is offered; the tests below are
    // written around 3, 10 and 25.
    data.tuning.matchPlayedToShowRateApp = {3, 10, 25};
    data.addresses.storePage = "https://store.example/ringpaw";
    content::WirePrompts(gm, prompts, data);
    const content::LevelUpScreen levelUp = content::BuildLevelUpScreen(scene());
    gm.levelUpSequenceUIPanel = levelUp.panel;
    gm.genericBlockerPanel = levelUp.genericBlocker;
    scene().CreateGameObject("Analytics").AddComponent<AnalyticsManager>();
    // Addresses are noted down instead of opening a browser. The former launcher is kept so that
    // the destructor can put it back.
    previousLauncher_ = engine::Application::SetUrlLauncher([this](const std::string& url) {
      opened.push_back(url);
      return std::string();
    });
    runner().RunFor(1.0);  // start-up, to the main menu
  }
  // The launcher, the native SDK and the quit request are shared by the whole process. The
  // launcher also holds a pointer to this fixture, so leaving it installed would let a later call
  // reach a destroyed object.
  ~Prompts() override {
    engine::Application::SetUrlLauncher(previousLauncher_);
    engine::NativeSdk::Install(nullptr);
    engine::Application::ClearQuitRequest();
  }

  // Press and release each get a frame, so a second call counts as a new press and not as a key
  // held down.
  void PressBack() {
    engine::Input::QueueKey("Escape", true);
    runner().Step();
    engine::Input::QueueKey("Escape", false);
    runner().Step();
  }
  // Looks at the whole chain of parents, so a panel under a hidden canvas counts as not shown. A
  // panel that was never set counts as not shown too.
  bool Shown(const engine::Ref<engine::GameObject>& panel) const {
    return panel && panel->activeInHierarchy();
  }
  // Lists clip names in the order they were played, over everything still pending.
  std::vector<std::string> Sounds() const {
    std::vector<std::string> names;
    for (const auto& shot : audio.sfxPlayer->pendingOneShots) names.push_back(shot.clip->name);
    return names;
  }

  std::vector<std::string> opened;

 private:
  engine::Application::UrlLauncher previousLauncher_;
};

// ---- the back key ----

struct BackCase {
  std::string name;
  std::function<void(Prompts&)> open;                 // brings the screen to the front
  std::function<bool(Prompts&)> screenShown;          // the screen in front, if any
  std::string sceneAfter;                              // the scene state once the back key acted
  bool quitPanelAfter;
};

class BackKey : public Prompts, public ::testing::WithParamInterface<BackCase> {};

// The first wait lets a screen finish opening, and the second lets its closing run out, before the
// state is read.
TEST_P(BackKey, ClosesTheScreenInFrontOrAsksToQuitOnTheMenu) {
  const BackCase& c = GetParam();
  c.open(*this);
  runner().RunFor(1.0);
  ASSERT_TRUE(c.screenShown(*this)) << "the screen is open before the back key";
  PressBack();
  runner().RunFor(1.5);
  EXPECT_EQ(gm.currentScene, c.sceneAfter);
  EXPECT_EQ(Shown(gm.quitGamePanel), c.quitPanelAfter);
  // Selects the rows where a screen should have closed. The others use a test that is true at any
  // time, so asking it again would fail for no reason.
  if (!c.quitPanelAfter && c.sceneAfter == "MAINMENU") {
    EXPECT_FALSE(c.screenShown(*this)) << "the back key closed it";
  }
}

// For rows with no panel of their own to look at, where only the scene state is set.
const auto always = [](Prompts&) { return true; };

// The first row raises the quit prompt, and the next five close a panel and return to the menu. In
// the last four the key must change nothing: a match, the daily missions, a state the manager
// doesn't know and the empty state of a game still loading.
INSTANTIATE_TEST_SUITE_P(
    ByScene, BackKey,
    ::testing::Values(
        BackCase{"MainMenu", [](Prompts&) {}, always, "MAINMENU", true},
        BackCase{"CatShop", [](Prompts& p) { p.shop.OpenShopMenu(0); },
                 [](Prompts& p) { return p.Shown(p.shop.skinPageUI); }, "MAINMENU", false},
        BackCase{"CoinShop", [](Prompts& p) { p.shop.OpenShopMenu(1); },
                 [](Prompts& p) { return p.Shown(p.shop.coinPageUI); }, "MAINMENU", false},
        BackCase{"Settings", [](Prompts& p) { p.audio.ToggleAudioUI(true); },
                 [](Prompts& p) { return p.Shown(p.audio.audioSettingsUI); }, "MAINMENU", false},
        BackCase{"LevelUp", [](Prompts& p) { p.gm.ShowLevelUpSequenceUI(); },
                 [](Prompts& p) { return p.Shown(p.gm.levelUpSequenceUIPanel); }, "MAINMENU", false},
        BackCase{"RatePrompt", [](Prompts& p) { p.gm.ToggleRateUsUi(true); },
                 [](Prompts& p) { return p.Shown(p.gm.rateUsPanel); }, "MAINMENU", false},
        BackCase{"Match", [](Prompts& p) { p.gm.SetCurrentScene("MATCH"); }, always, "MATCH", false},
        BackCase{"DailyMissions", [](Prompts& p) { p.gm.SetCurrentScene("DAILY"); }, always, "DAILY", false},
        BackCase{"UnknownState", [](Prompts& p) { p.gm.SetCurrentScene("ELSEWHERE"); }, always,
                 "ELSEWHERE", false},
        BackCase{"StillLoading", [](Prompts& p) { p.gm.SetCurrentScene(""); }, always, "", false}),
    testsupport::CaseName());

TEST_F(Prompts, TheBackKeyWhileTheQuitPromptIsUpDoesNothingMore) {
  PressBack();
  ASSERT_TRUE(Shown(gm.quitGamePanel));
  // Starts the closing, which takes half a second, so the next press arrives while the panel is
  // still up.
  gm.ToggleQuitGameUI(false);
  PressBack();  // the prompt is still up while it closes
  // Long enough for the closing to end. Had the second press opened the prompt again, it would be
  // up now.
  runner().RunFor(0.6);
  EXPECT_FALSE(Shown(gm.quitGamePanel)) << "the second press did not open it again";
}

// ---- the quit prompt ----

TEST_F(Prompts, ConfirmingTheQuitResetsTheRemindersClosesThePromptAndEndsTheGame) {
  PressBack();
  // Any number but zero will do, so that the reset to zero can be seen.
  notifications().badgeNumber = 4;
  // Start-up may have used the notifications already, so the checks look for one call more than
  // before, not for a total.
  const int initialised = notifications().initializeCount;
  const int hidden = notifications().hideAllCount;
  built.overlays.quitYes->onClick.Invoke();
  EXPECT_EQ(notifications().initializeCount, initialised + 1);
  ASSERT_TRUE(notifications().lastInit.has_value());
  EXPECT_TRUE(notifications().lastInit->handleReceivedNotifications);
  EXPECT_EQ(notifications().lastInit->firstNotificationId, 0);
  EXPECT_FALSE(notifications().lastInit->incrementalIds);
  EXPECT_EQ(notifications().badgeNumber, 0);
  EXPECT_EQ(notifications().hideAllCount, hidden + 1);
  EXPECT_TRUE(engine::Application::quitRequested()) << "the window closes after the frame";
  // 0.45 and then 0.55 seconds after the click lie on either side of the half second. The request
  // to quit, by contrast, is checked before any frame has passed.
  runner().RunFor(0.45);
  EXPECT_TRUE(Shown(gm.quitGamePanel)) << "closing takes half a second";
  runner().RunFor(0.1);
  EXPECT_FALSE(Shown(gm.quitGamePanel));
}

// The yes button above does request the quit, so that step belongs to the button's wiring and not
// to this method.
TEST_F(Prompts, ConfirmQuitGameItselfLeavesTheApplicationRunning) {
  gm.ConfirmQuitGame();
  EXPECT_FALSE(engine::Application::quitRequested());
}

TEST_F(Prompts, DecliningTheQuitOnlyClosesThePrompt) {
  PressBack();
  built.overlays.quitNo->onClick.Invoke();
  runner().RunFor(0.6);
  EXPECT_FALSE(Shown(gm.quitGamePanel));
  EXPECT_FALSE(engine::Application::quitRequested());
  EXPECT_EQ(gm.currentScene, "MAINMENU");
}

// ---- the rate prompt ----

struct RateCase {
  std::string name;
  int matchPlayed;
  bool offered;
  // Becomes 1 once the game is done asking, whether the player accepted or the list ran out.
  int ratedAfter;
};

class RateList : public Prompts, public ::testing::WithParamInterface<RateCase> {};

// CanShowRateApp is more than a question, because it can also set rated, so each case calls it
// once. At 25 the same call answers yes and sets rated to 1; at 26 the list has been passed, so it
// answers no and sets it as well.
TEST_P(RateList, IsOfferedAtTheListedCountsAndTheLastCountIsTheLastChance) {
  const RateCase& c = GetParam();
  gm.matchPlayed = c.matchPlayed;
  EXPECT_EQ(gm.CanShowRateApp(false), c.offered);
  EXPECT_EQ(gm.rated, c.ratedAfter);
}

INSTANTIATE_TEST_SUITE_P(ThreeTenTwentyFive, RateList,
                         ::testing::Values(RateCase{"BeforeTheFirst", 2, false, 0},
                                           RateCase{"AtThree", 3, true, 0},
                                           RateCase{"BetweenEntries", 4, false, 0},
                                           RateCase{"AtTen", 10, true, 0},
                                           RateCase{"AtTheLast", 25, true, 1},
                                           RateCase{"PastTheLast", 26, false, 1}),
                         testsupport::CaseName());

TEST_F(Prompts, OnceTheLastChanceIsUsedItIsNeverOfferedAgain) {
  gm.matchPlayed = 25;
  ASSERT_TRUE(gm.CanShowRateApp(false));
  // 3 is on the list, so the refusal can only come from rated. The override does not get past it
  // either.
  gm.matchPlayed = 3;
  EXPECT_FALSE(gm.CanShowRateApp(false));
  EXPECT_FALSE(gm.CanShowRateApp(true));
}

TEST_F(Prompts, TheOverrideOffersItOffTheListUntilThePlayerAccepts) {
  // 7 is not on the list, so only the override can offer the prompt here.
  gm.matchPlayed = 7;
  EXPECT_TRUE(gm.CanShowRateApp(true));
  EXPECT_EQ(gm.rated, 0) << "the override uses up no chance";
  gm.ToggleRateUsUi(true);
  prompts.rateYes->onClick.Invoke();
  EXPECT_FALSE(gm.CanShowRateApp(true));
  // 10 is on the list, which shows that accepting also ends the ordinary offers.
  gm.matchPlayed = 10;
  EXPECT_FALSE(gm.CanShowRateApp(false));
}

TEST_F(Prompts, TheRatePromptOpensWithItsSoundAndClosesAQuarterSecondLater) {
  gm.ToggleRateUsUi(true);
  EXPECT_TRUE(Shown(gm.rateUsPanel));
  EXPECT_EQ(gm.currentScene, "RATE");
  EXPECT_EQ(Sounds(), std::vector<std::string>{"sparkle"});
  prompts.rateNo->onClick.Invoke();
  // 0.2 and then 0.3 seconds after the click, on either side of the quarter second. The scene
  // state stays RATE until the panel has gone.
  runner().RunFor(0.2);
  EXPECT_EQ(gm.currentScene, "RATE");
  runner().RunFor(0.1);
  EXPECT_FALSE(Shown(gm.rateUsPanel));
  EXPECT_EQ(gm.currentScene, "MAINMENU");
  EXPECT_EQ(gm.rated, 0) << "later is not a no";
  EXPECT_TRUE(opened.empty());
}

TEST_F(Prompts, AcceptingOpensTheStorePageAndSavesThatItIsDone) {
  gm.ToggleRateUsUi(true);
  prompts.rateYes->onClick.Invoke();
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/ringpaw"});
  EXPECT_EQ(gm.rated, 1);
  // Wipes the value in memory, so the 1 after LoadData must come from the saved record. No frame
  // has run since the click, so the saving happened within it.
  gm.rated = 0;
  gm.LoadData();
  EXPECT_EQ(gm.rated, 1) << "saved at once";
  runner().RunFor(0.3);
  EXPECT_FALSE(Shown(gm.rateUsPanel));
}

TEST_F(Prompts, AStorePageThatIsNotAWebOrStoreAddressOpensNothing) {
  for (const char* address : {"", "file:///etc/passwd", "https://store.example/a b"}) {
    gm.storePageAddress = address;
    // Called directly, without opening the prompt. The file scheme and the space in the path must
    // each keep the launcher from being called, while the answer still counts.
    gm.ConfirmRate();
    EXPECT_TRUE(opened.empty()) << address;
    EXPECT_EQ(gm.rated, 1) << "the player answered all the same";
  }
}

// Where the game asks the rate test: the rank check after a match's experience is counted
// (no rise) and the closing of the level-up screen.
struct AskCase {
  std::string name;
  // Chooses which of the two callers is tried: closing the level-up screen, or the rank check.
  bool fromLevelUpScreen;
  int matchPlayed;
  bool offered;
};

class RateAsked : public Prompts, public ::testing::WithParamInterface<AskCase> {};

// Both callers must ask the same question and leave the menu in front when the answer is no. The
// counts 3 and 10 are on the list and 4 is not.
TEST_P(RateAsked, AfterAListedMatchThePromptOpensElseTheMenuStaysInFront) {
  const AskCase& c = GetParam();
  gm.matchPlayed = c.matchPlayed;
  if (c.fromLevelUpScreen) {
    gm.ShowLevelUpSequenceUI();
    gm.CloseLevelUpSequenceUI();
  } else {
    // No experience was earned, so the check finds no rise and moves on to the rate question.
    gm.CheckCurrentLevel();
  }
  runner().RunFor(0.3);
  EXPECT_EQ(Shown(gm.rateUsPanel), c.offered);
  EXPECT_EQ(gm.currentScene, c.offered ? "RATE" : "MAINMENU");
}

INSTANTIATE_TEST_SUITE_P(ByCaller, RateAsked,
                         ::testing::Values(AskCase{"RankCheckAtThree", false, 3, true},
                                           AskCase{"RankCheckAtFour", false, 4, false},
                                           AskCase{"LevelUpClosedAtTen", true, 10, true},
                                           AskCase{"LevelUpClosedAtFour", true, 4, false}),
                         testsupport::CaseName());

// ---- the first-match hint and the no-adverts warning ----

TEST_F(Prompts, TheHintIsKnownHalfASecondAfterItsButtonIsPressed) {
  gm.ToggleNewbiePanel(true);
  EXPECT_TRUE(Shown(gm.newbiePanel));
  prompts.newbieClose->onClick.Invoke();
  // 0.45 and then 0.55 seconds lie on either side of the half second. The flag and the panel must
  // change together, so that the hint is not counted as known while it is still on screen.
  runner().RunFor(0.45);
  EXPECT_FALSE(gm.newbieKnows);
  EXPECT_TRUE(Shown(gm.newbiePanel));
  runner().RunFor(0.1);
  EXPECT_TRUE(gm.newbieKnows);
  EXPECT_FALSE(Shown(gm.newbiePanel));
}

TEST_F(Prompts, TheNoAdvertsWarningShowsAndItsButtonHidesIt) {
  gm.ToggleNoAdsWarning(true);
  EXPECT_TRUE(Shown(gm.noAdsWarningPanel));
  // This panel hides within the click, with no closing time to wait for.
  prompts.noAdsClose->onClick.Invoke();
  EXPECT_FALSE(Shown(gm.noAdsWarningPanel));
}

// ---- the growth boost ----

struct BoostCase {
  std::string name;
  AdState answer;
  bool boosted;
};

class GrowthBoost : public Prompts, public ::testing::WithParamInterface<BoostCase> {};

// The test plays the part of the advert: it catches the handler the game registered and calls it
// with the case's answer. Every effect of the boost is then compared with the same flag, so an
// unsuccessful answer must leave no trace at all.
TEST_P(GrowthBoost, OnlyASuccessfulVideoGrowsTheMenuCat) {
  // Stays with the test, which reads the recorded calls from it and reaches the game's handlers
  // through it after the fake has been installed.
  testsupport::FakeNativeSdk::Shared native;
  native.channel = 1;
  engine::NativeSdk::Install(std::make_unique<testsupport::FakeNativeSdk>(native));
  gm.adGrowthSize = 2.5f;
  // Raised by hand, because its coming down is one of the effects checked.
  gm.ToggleGenericBlocker(true);
  Bonkling& cat = *built.catManager->GetMainMenuCat();
  // A copy of the size before the boost; the check at the end asks for growth, not for an exact
  // scale.
  const engine::Vector3 before = cat.transform().localScale();

  gm.OnAdGrowthButton();
  // Asserted before the handler is used, since without a request there might be no handler to
  // call.
  ASSERT_EQ(std::count(native.calls.begin(), native.calls.end(), "showVideo"), 1);
  native.handlers.back()(static_cast<int>(GetParam().answer));
  runner().Step();
  // Just short of the half second, when even a successful answer must not have had its effect yet.
  runner().RunFor(0.45);
  EXPECT_FALSE(gm.GetGrowthAdWatched()) << "the boost comes half a second after the video";
  // Leaves ample time for the delay and the growth, and for an effect that should not happen to
  // show itself.
  runner().RunFor(2.0);

  EXPECT_EQ(gm.GetGrowthAdWatched(), GetParam().boosted);
  EXPECT_EQ(gm.mainCharacterBonklingRef.get() == &cat, GetParam().boosted);
  // The expectation is turned round: after an unsuccessful video the blocker stays up, since the
  // boost is what removes it.
  EXPECT_EQ(Shown(gm.genericBlockerPanel), !GetParam().boosted) << "the boost takes the blocker down";
  EXPECT_EQ(cat.transform().localScale().x > before.x, GetParam().boosted);
  const auto& events = analytics().pending;
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const engine::AnalyticsEvent& e) { return e.name == "AD_BOOSTME"; }),
            GetParam().boosted ? 1 : 0);
  const std::vector<std::string> sounds = Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "grow"), GetParam().boosted ? 1 : 0);
}

// Shown without a success counts the same as an error or an early close: no boost.
INSTANTIATE_TEST_SUITE_P(ByAnswer, GrowthBoost,
                         ::testing::Values(BoostCase{"Success", AdState::SUCC, true},
                                           BoostCase{"Error", AdState::ERROR, false},
                                           BoostCase{"ClosedEarly", AdState::CLOSE, false},
                                           BoostCase{"OnlyShown", AdState::SHOW, false}),
                         testsupport::CaseName());

}  // namespace
