/*
 * Follows a match from the press of the start button to the release of the cats, and tests the
 * pieces the set-up uses: choice of map, shuffling, flags, the bot pool, map progress and
 * splashes. A test describes a scene in a MatchSceneSpec, builds it, presses start and runs the
 * clock to a given time after the press, where one step of the set-up has just finished. The steps
 * build on each other, so spawn points, names and colours must be ready before the cats are
 * placed. The later tests break the scene's data and expect a logged error and a match that starts
 * all the same.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "content/procedural/notice_pictures.h"
#include "content/scene_parts.h"
#include "core/map_choice_override.h"
#include "core_match/released_match.h"
#include "platform/services/log.h"
#include "platform/services/player_prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "profile/notification_object.h"
#include "support/table_cases.h"

namespace {

using testsupport::CaseName;
using testsupport::PrintTo;  // table cases print as their names

using testsupport::MatchSceneSpec;
using testsupport::MatchSceneTest;

struct Checkpoint {
  double seconds;  // after the start button
  const char* what;
  // Tests the state as a whole, so the time found is that of the last of its conditions to come
  // true.
  std::function<bool(const GameManager&)> reached;
};

// Records the first frame at which each state holds and compares it with the planned wait. The
// tolerance is far below a frame, so a step that comes one frame early or late fails.
TEST_F(MatchSceneTest, EachStepOfTheSetUpHappensAfterItsWaitAndNotBefore) {
  Build();
  const std::vector<Checkpoint> checkpoints = {
      {0.0, "the match begins behind the transition",
       [](const GameManager& g) {
         return g.currentScene == "MATCH" && g.transitionPanel->activeSelf() &&
                g.mainCharacterCam->gameObject().activeSelf() &&
                !g.getCoinButton->gameObject().activeSelf();
       }},
      {0.5, "the match screen and the map",
       [](const GameManager& g) {
         // Eight spawn points hold only until the cats are placed, when the player's is taken out.
         // That does no harm, as only the first time a state is seen is kept.
         return g.matchCanvas->enabled() && !g.mainMenuCanvas->enabled() &&
                g.killCountObj->activeSelf() && g.mapsAvailable[0].mapModel->activeSelf() &&
                g.inMatchSpawnPoint.size() == 8;
       }},
      {0.75, "colours and flags",
       [](const GameManager& g) {
         // One flag for each of the six cats, but the whole list of eight colours.
         return g.inMatchFlagSprite.size() == 6 && g.inMatchColor.size() == 8;
       }},
      {1.25, "the cats on their spawn points",
       [](const GameManager& g) { return g.inMatchBonkling.size() == 6; }},
      {2.0, "the camera at its intro position",
       [](const GameManager& g) { return g.transitionAnim->currentState() == g.transitionAnimName[1]; }},
      {2.25, "the countdown",
       [](const GameManager& g) {
         return g.countdownPanel->activeSelf() && g.tutorialPanel->activeSelf() &&
                g.tutorialAnim->currentState() == g.tutorialAnimName[0];
       }},
      {6.05, "the release",
       [](const GameManager& g) {
         return g.matchStarted && !g.transitionPanel->activeSelf() &&
                g.tutorialAnim->currentState() == g.tutorialAnimName[1];
       }},
      {6.4, "the countdown put away",
       [](const GameManager& g) {
         return g.matchStarted && !g.countdownPanel->activeSelf() && !g.tutorialPanel->activeSelf();
       }},
  };

  // Negative means not reached yet; a real time after the press is 0 or more.
  std::vector<double> firstReached(checkpoints.size(), -1.0);
  auto look = [&] {
    for (std::size_t i = 0; i < checkpoints.size(); ++i)
      if (firstReached[i] < 0.0 && checkpoints[i].reached(*gm))
        firstReached[i] = engine::Time::time() - pressTime;
  };
  look();  // nothing of it before the button
  for (double reached : firstReached) ASSERT_LT(reached, 0.0);

  PressStart();
  // Looked at before any frame runs, because the first checkpoint is due at 0 seconds, within the
  // press itself.
  look();
  // Runs 0.6 s past the last checkpoint, so a late step shows its real time instead of -1.
  while (engine::Time::time() < pressTime + 7.0) {
    runner().Step();
    look();
  }
  for (std::size_t i = 0; i < checkpoints.size(); ++i)
    EXPECT_NEAR(firstReached[i], checkpoints[i].seconds, 1e-6) << checkpoints[i].what;
}

class FlagDraws : public MatchSceneTest, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(FlagDraws, TheFirstFourCatsCarryTheFirstFlagAndTheOthersADrawnOne) {
  // Seeded before the scene is built, so each case repeats the same draws on every run.
  engine::Random::SetGlobalSeed(GetParam());
  engine::Random::InitState(GetParam());
  MatchSceneSpec spec;
  // Nine bots and the player make ten entries: 0 to 3 are fixed to the first flag, which leaves
  // six that are drawn. Points, names and colours are raised to ten as well so that none runs
  // short.
  spec.maxEnemyCount = 9;
  spec.arenas[0].spawnPoints = 10;
  spec.nameCount = spec.colorCount = 10;
  Build(spec);
  PressStart();
  RunUntilAfterPress(0.75);
  ASSERT_EQ(gm->inMatchFlagSprite.size(), 10u);
  EXPECT_EQ(gm->americaCount, 4);
  std::set<const engine::ImageData*> flags;
  for (const auto& flag : gm->enemyFlag) flags.insert(flag.get());
  int laterFirstFlags = 0;
  for (std::size_t i = 0; i < gm->inMatchFlagSprite.size(); ++i) {
    const engine::Sprite& flag = gm->inMatchFlagSprite[i];
    if (i < 4) {
      EXPECT_EQ(flag, gm->enemyFlag[0]) << "entry " << i;
    } else {
      EXPECT_TRUE(flags.count(flag.get())) << "entry " << i;
      // A later entry may draw the first flag again, so these are counted rather than forbidden;
      // only six out of six would mean that nothing was drawn.
      laterFirstFlags += flag == gm->enemyFlag[0] ? 1 : 0;
    }
  }
  EXPECT_LT(laterFirstFlags, 6) << "the later flags are drawn, not all the first";
}
INSTANTIATE_TEST_SUITE_P(Seeds, FlagDraws, ::testing::Values(1u, 2u, 3u, 77u, 12345u));

// With a single template all five bots must be the same kind of cat. The pool holds one, so four
// copies have to be added; sharing one object would leave fewer than five distinct cats.
TEST_F(MatchSceneTest, DrawingTheSameTemplateAgainAddsANewCopyToThePool) {
  MatchSceneSpec spec;
  spec.cats = {{"ONLY_0", 0}};
  Build(spec);
  ASSERT_EQ(built.catManager->bonklingPool.size(), 1u);
  PressStart();
  RunUntilAfterPress(1.25);

  std::set<const Bonkling*> bots;
  for (int n = 1; n <= 5; ++n) {
    bots.insert(&Cat(n));
    EXPECT_EQ(Cat(n).id, "ONLY_0");
    EXPECT_TRUE(Cat(n).gameObject().activeSelf());
    // Pooled cats, copies included, live under the pocket.
    EXPECT_EQ(Cat(n).transform().parent(), built.catManager->bonklingsPocket.get());
  }
  EXPECT_EQ(bots.size(), 5u) << "five distinct cats";
  EXPECT_EQ(built.catManager->bonklingPool.size(), 5u);

  // The next set-up puts the pool to sleep first, so it reuses the sleeping copies; it only
  // adds copies for draws that fall on a cat it has already placed.
  const std::vector<engine::Ref<Bonkling>> firstPool = built.catManager->bonklingPool;
  // The same scene starts a second match without a clean-up between them, so all five cats of the
  // first are still awake when the set-up begins.
  PressStart();
  RunUntilAfterPress(1.25);
  std::set<const Bonkling*> again;
  int reused = 0;
  for (int n = 1; n <= 5; ++n) {
    again.insert(&Cat(n));
    reused += bots.count(&Cat(n)) ? 1 : 0;
  }
  EXPECT_EQ(again.size(), 5u);
  EXPECT_GE(reused, 1) << "the first draw always finds a sleeping cat";
  const auto& pool = built.catManager->bonklingPool;
  ASSERT_GE(pool.size(), firstPool.size());
  // Each bot that is not one of the first five must be a new copy. If three are reused, two are
  // added and the pool grows from 5 to 7.
  EXPECT_EQ(pool.size(), firstPool.size() + static_cast<std::size_t>(5 - reused));
  // New copies go at the end; the older entries keep their places.
  for (std::size_t i = 0; i < firstPool.size(); ++i) EXPECT_EQ(pool[i], firstPool[i]);
}

TEST_F(MatchSceneTest, EveryCatFacesTheMiddleAndThePlayerIsNumberZeroOnTheFirstPoint) {
  Build();
  // Three units up, a cat turned straight at the point would tilt upwards, so the level checks
  // below mean something.
  built.midPoint->SetPosition({0.5f, 3.f, -0.5f});  // above the floor: facing stays level
  PressStart();
  RunUntilAfterPress(0.75);
  // Noted at 0.75 s, after the shuffle but before the cats are placed: placing the player removes
  // the front point from the list, and it could not be told afterwards.
  const engine::Transform* playerPoint = gm->inMatchSpawnPoint.front().get();
  const std::vector<engine::Ref<engine::Transform>> others(gm->inMatchSpawnPoint.begin() + 1,
                                                           gm->inMatchSpawnPoint.end());
  RunUntilAfterPress(1.25);

  ASSERT_EQ(gm->inMatchBonkling.size(), 6u);
  Bonkling& player = Cat(0);
  // The player's cat is the very object shown in the menu, not a copy from the pool.
  EXPECT_EQ(&player, built.catManager->mainMenuCat.get());
  EXPECT_EQ(gm->mainCharacterBonklingRef.get(), &player);
  EXPECT_EQ(player.playerNumber, 0);
  EXPECT_TRUE(player.isMainCharacter);
  EXPECT_LT(glm::distance(player.transform().position(), playerPoint->position()), 1e-5f);
  EXPECT_EQ(gm->inMatchSpawnPoint.size(), 7u) << "the player's point is taken out";
  EXPECT_EQ(player.currentColor, gm->inMatchColor[0]);
  EXPECT_TRUE(player.mainCharacterRing->gameObject().activeSelf());
  EXPECT_EQ(player.mainCharacterRing->color, gm->inMatchColor[0]);
  // The stored heading, which the cat's movement applies every frame, keeps it facing inwards.
  const engine::Vector3 heading = engine::Euler(0.f, player.eulerAngleY, 0.f) * engine::kForward;
  EXPECT_NEAR(glm::dot(heading, player.transform().forward()), 1.f, 1e-4f);

  std::set<const engine::Transform*> taken;
  for (int n = 0; n <= 5; ++n) {
    Bonkling& cat = Cat(n);
    engine::Vector3 toMiddle = built.midPoint->position() - cat.transform().position();
    // Height is dropped on the expected side too, as only the direction across the floor counts.
    toMiddle.y = 0.f;
    const engine::Vector3 facing = cat.transform().forward();
    EXPECT_NEAR(glm::dot(facing, glm::normalize(toMiddle)), 1.f, 1e-4f) << "cat " << n;
    EXPECT_NEAR(facing.y, 0.f, 1e-5f) << "cat " << n << " stays level";
    if (n == 0) continue;
    EXPECT_EQ(cat.playerNumber, n);
    EXPECT_TRUE(cat.isEnemy);
    EXPECT_FALSE(cat.isMainCharacter);
    // Names share the cat's number as index, so entry 0 of the list goes unused.
    EXPECT_EQ(cat.playerName, gm->inMatchName[static_cast<std::size_t>(n)]);
    EXPECT_EQ(cat.currentColor, gm->inMatchColor[static_cast<std::size_t>(n)]);
    // A bot's first idle target is the point it stands on, which lets the test find out which
    // point it was given.
    ASSERT_TRUE(cat.idleTarget);
    EXPECT_LT(glm::distance(cat.transform().position(), cat.idleTarget->position()), 1e-5f)
        << "cat " << n;
    EXPECT_NE(cat.idleTarget.get(), playerPoint);
    EXPECT_TRUE(taken.insert(cat.idleTarget.get()).second) << "cat " << n << " has its own point";
    bool isAnotherPoint = false;
    // Compared with the list noted earlier, so a point from anywhere else would be caught.
    for (const auto& point : others) isAnotherPoint |= point.get() == cat.idleTarget.get();
    EXPECT_TRUE(isAnotherPoint);
  }
}

struct RarityCase {
  int specialAmount;
  std::vector<int> rarities;  // expected per bot, in spawning order; empty: both appear
};

class RarityDraws : public MatchSceneTest, public ::testing::WithParamInterface<RarityCase> {};

// The special bots come first in spawning order: an amount of 2 gives rarities 1, 1, 0, 0, 0. The
// amount is capped by the five bots, so 9 acts like 5, and a negative one acts like 0, where
// rarity is left to the draw.
TEST_P(RarityDraws, TheRankDecidesHowManyBotsAreSpecial) {
  MatchSceneSpec spec;
  spec.cats = {{"ORD_0", 0}, {"ORD_1", 0}, {"SPE_2", 1}, {"SPE_3", 1}};
  spec.specialAmounts = {GetParam().specialAmount};
  Build(spec);
  // Without specials, rarity plays no part: over a few matches both kinds turn up.
  const bool anyRarity = GetParam().rarities.empty();
  std::set<int> seen;
  // Six matches give 30 random bots. If both kinds are equally likely, one of them stays away with
  // a chance of about 2 in a billion.
  for (int match = 0; match < (anyRarity ? 6 : 1); ++match) {
    PressStart();
    RunUntilAfterPress(1.25);
    ASSERT_EQ(gm->inMatchBonkling.size(), 6u);
    for (int n = 1; n <= 5; ++n) {
      seen.insert(Cat(n).rarity);
      if (!anyRarity) {
        EXPECT_EQ(Cat(n).rarity, GetParam().rarities[static_cast<std::size_t>(n - 1)])
            << "bot " << n;
      }
    }
  }
  if (anyRarity) {
    EXPECT_EQ(seen, (std::set<int>{0, 1}));
  }
}
INSTANTIATE_TEST_SUITE_P(SpecialAmounts, RarityDraws,
                         ::testing::Values(RarityCase{0, {}}, RarityCase{-3, {}},
                                           RarityCase{2, {1, 1, 0, 0, 0}},
                                           RarityCase{5, {1, 1, 1, 1, 1}},
                                           RarityCase{9, {1, 1, 1, 1, 1}}));

TEST_F(MatchSceneTest, TheRankEarnedByTheSavedExperienceDecidesTheSpecialBots) {
  // Saved at rank 0 with the experience of rank 1: start-up raises the rank before the match.
  PlayerRecord saved;
  saved.exp = 150.f;
  // Saved before the scene is built, because start-up is what reads the record and raises the
  // rank.
  engine::PlayerPrefs::SetString(PlayerRecord::kKey, saved.RecordText());
  MatchSceneSpec spec;
  spec.cats = {{"ORD_0", 0}, {"ORD_1", 0}, {"SPE_2", 1}, {"SPE_3", 1}};
  // Row 0 asks for no specials and row 1 for two, so a match that still used the saved rank would
  // leave the rarities to chance instead of putting two specials first.
  spec.specialAmounts = {0, 2};
  Build(spec);
  ASSERT_EQ(gm->GetCurrentLevel(), 1);
  PressStart();
  RunUntilAfterPress(1.25);
  ASSERT_EQ(gm->inMatchBonkling.size(), 6u);
  const std::vector<int> expected = {1, 1, 0, 0, 0};
  for (int n = 1; n <= 5; ++n)
    EXPECT_EQ(Cat(n).rarity, expected[static_cast<std::size_t>(n - 1)]) << "bot " << n;
}

// A tester's panel that forces the next map.
class ForcingPanel final : public engine::Behaviour, public MapChoiceOverride {
  ENGINE_COMPONENT(ForcingPanel)

 public:
  // -1 means no map is forced; 0 is a real choice, the first map.
  int mapIndex = -1;
  // 0 means no jump is asked for.
  int mapProgress = 0;
  int resets = 0;
  int GetMapIndex() override { return mapIndex; }
  int GetMapProgress() override { return mapProgress; }
  // Clears the jump, so it is used for one match only, and counts the calls so a test can tell
  // whether it was used.
  void ResetMapProgress() override {
    mapProgress = 0;
    ++resets;
  }
};

struct MapChoiceCase {
  const char* name;
  bool withPanel;
  int panelIndex;
  int panelProgress;
  int savedProgress;
  // Index into the list of maps, not a position in the sequence.
  int chosen;
  int progressAfter;
  int resets;
};

class MapChoice : public MatchSceneTest, public ::testing::WithParamInterface<MapChoiceCase> {};

// A forced index comes first, then a jump from the panel, then the saved progress. With the
// sequence 2, 0, 1 a saved progress of 1 picks map 0. A forced index leaves the progress alone and
// resets nothing, while a jump to 2 picks map 1, is stored as the new progress and is reset once.
TEST_P(MapChoice, FollowsThePanelWhenItHasInputAndTheSequenceOtherwise) {
  const MapChoiceCase& c = GetParam();
  MatchSceneSpec spec;
  spec.arenas = {testsupport::ArenaSpec{.id = "A"}, testsupport::ArenaSpec{.id = "B"},
                 testsupport::ArenaSpec{.id = "C"}};
  spec.mapSequence = {2, 0, 1};
  Build(spec);
  ForcingPanel* panel = nullptr;
  if (c.withPanel) {
    // Added after the scene is built, so the game has to find a panel that was not there at
    // start-up.
    panel = &scene().CreateGameObject("Cheat").AddComponent<ForcingPanel>();
    panel->mapIndex = c.panelIndex;
    panel->mapProgress = c.panelProgress;
  }
  gm->mapProgress = c.savedProgress;
  PressStart();
  RunUntilAfterPress(0.5);

  EXPECT_EQ(gm->chosenMapIndex, c.chosen);
  EXPECT_EQ(gm->mapProgress, c.progressAfter);
  if (panel) {
    EXPECT_EQ(panel->resets, c.resets);
  }
  // The chosen map must be the only one shown.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(gm->mapsAvailable[static_cast<std::size_t>(i)].mapModel->activeSelf(), i == c.chosen)
        << "map " << i;
  }
}
// A progress of 7 lies outside the three entries: the first one, map 2, is played, and the
// progress itself is not corrected.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapChoice,
    ::testing::Values(MapChoiceCase{"NoPanel", false, 0, 0, 1, 0, 1, 0},
                      MapChoiceCase{"NoPanelFirstEntry", false, 0, 0, 0, 2, 0, 0},
                      MapChoiceCase{"PanelWithoutInput", true, -1, 0, 2, 1, 2, 0},
                      MapChoiceCase{"ForcedIndex", true, 1, 2, 0, 1, 0, 0},
                      MapChoiceCase{"ForcedIndexZero", true, 0, 0, 2, 0, 2, 0},
                      MapChoiceCase{"JumpInTheSequence", true, -1, 2, 0, 1, 2, 1},
                      MapChoiceCase{"ProgressOutsideTheSequence", false, 0, 0, 7, 2, 7, 0}),
    CaseName());

TEST_F(MatchSceneTest, TheChosenMapGivesAllItsSpawnPointsShuffled) {
  MatchSceneSpec spec;
  spec.arenas = {testsupport::ArenaSpec{.id = "A", .spawnPoints = 6},
                 testsupport::ArenaSpec{.id = "B", .spawnPoints = 9}};
  Build(spec);
  // Shown on purpose, so that hiding the other maps is seen to happen.
  built.arenas[0].root->SetActive(true);
  gm->ActiveChosenMap(1);
  EXPECT_FALSE(built.arenas[0].root->activeSelf());
  EXPECT_TRUE(built.arenas[1].root->activeSelf());
  // Compared as sets because the order is shuffled; the size check beside it would catch a point
  // listed twice.
  std::set<const engine::Transform*> expected, got;
  for (const auto& point : gm->mapsAvailable[1].availableSpawnPos) expected.insert(point.get());
  for (const auto& point : gm->inMatchSpawnPoint) got.insert(point.get());
  EXPECT_EQ(gm->inMatchSpawnPoint.size(), 9u);
  EXPECT_EQ(got, expected);
  // ShuffleList empties the list it is given, so the map's points must be copied first, or the
  // next match on this map would have none.
  EXPECT_EQ(gm->mapsAvailable[1].availableSpawnPos.size(), 9u) << "the map keeps its own list";

  engine::Log::Capture log;
  // Only two maps exist. A bad index hides the old map and clears its points as well, so no cat
  // can be placed on a map that is not shown.
  gm->ActiveChosenMap(5);
  EXPECT_FALSE(built.arenas[1].root->activeSelf());
  EXPECT_TRUE(gm->inMatchSpawnPoint.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::kError, "No map with index 5"));
}

TEST(ShuffleList, IsAPermutationThatEmptiesItsInput) {
  std::vector<std::string> names = {"a", "b", "c", "d", "e", "f", "g"};
  // Kept aside, because the call leaves names empty.
  const std::vector<std::string> original = names;
  std::vector<std::string> shuffled = GameManager::ShuffleList(names);
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(
      std::is_permutation(shuffled.begin(), shuffled.end(), original.begin(), original.end()));
  std::vector<int> none;
  EXPECT_TRUE(GameManager::ShuffleList(none).empty());
  // Over a few shuffles the order changes (the shuffle draws, it does not copy).
  bool changed = false;
  // A fair shuffle of seven names returns the old order once in 5040 times, so one unchanged
  // result is no failure, but five in a row would be. Each pass needs a fresh copy, since the last
  // one was emptied.
  for (int i = 0; i < 5 && !changed; ++i) {
    std::vector<std::string> again = original;
    changed = GameManager::ShuffleList(again) != original;
  }
  EXPECT_TRUE(changed);
}

struct ProgressCase {
  int progress;
  int completedCount;
  bool completedBefore;
  int progressAfter;
  bool completedAfter;
  int completedCountAfter;
  const char* announcedMap;  // the map whose notice shows at once, or nullptr for none
};

class MapProgress : public MatchSceneTest, public ::testing::WithParamInterface<ProgressCase> {};

// The sequence has three entries, so progress 2 wraps to 0, marks the grand prix completed and
// adds one to its count. Going from 0 to 1 opens map B and shows its notice. A progress of -5 goes
// to 0 without counting as a completed run, while the largest int wraps like the end of the
// sequence.
TEST_P(MapProgress, AdvancesAndWrapsIntoACompletedGrandPrix) {
  const ProgressCase& c = GetParam();
  MatchSceneSpec spec;
  spec.arenas = {testsupport::ArenaSpec{.id = "A", .name = "Map A"},
                 testsupport::ArenaSpec{.id = "B", .name = "Map B"}};
  spec.mapSequence = {0, 1, 1};
  Build(spec);
  gm->mapProgress = c.progress;
  gm->grandPrixCompletedCount = c.completedCount;
  gm->grandPrixCompleted = c.completedBefore;
  gm->IncreaseMapProgress();
  EXPECT_EQ(gm->GetMapProgress(), c.progressAfter);
  EXPECT_EQ(gm->grandPrixCompleted, c.completedAfter);
  EXPECT_EQ(gm->GetGrandPrixCompletedCount(), c.completedCountAfter);
  std::vector<std::string> shown;
  for (const auto& banner : gm->notificationObjPool)
    if (banner->gameObject().activeSelf()) shown.push_back(banner->notiText->text);
  if (c.announcedMap) {
    EXPECT_EQ(shown, std::vector<std::string>{std::string("新地图解锁!\n<color=green>") +
                                               c.announcedMap + "</color>"});
  } else {
    // The message is built only when the check fails, and then the list has an entry, so front()
    // is not called on an empty one.
    EXPECT_TRUE(shown.empty()) << shown.front();
  }
  EXPECT_TRUE(gm->standByNotification.empty());
}
INSTANTIATE_TEST_SUITE_P(Cases, MapProgress,
                         ::testing::Values(ProgressCase{0, 0, false, 1, false, 0, "Map B"},
                                           ProgressCase{1, 3, false, 2, false, 3, nullptr},
                                           ProgressCase{1, 0, true, 2, true, 0, nullptr},
                                           ProgressCase{2, 0, false, 0, true, 1, nullptr},
                                           ProgressCase{2, 4, true, 0, true, 5, nullptr},
                                           ProgressCase{-5, 0, false, 0, false, 0, "Map A"},
                                           // Counters at the limit stop there.
                                           ProgressCase{std::numeric_limits<int>::max(), 0, false,
                                                        0, true, 1, nullptr},
                                           ProgressCase{2, std::numeric_limits<int>::max(), true,
                                                        0, true, std::numeric_limits<int>::max(),
                                                        nullptr}));

TEST_F(MatchSceneTest, AMapOpenedOnTheFirstRunIsAnnouncedAtOnceWithItsNameAndPicture) {
  MatchSceneSpec spec;
  spec.arenas = {testsupport::ArenaSpec{.id = "A"}, testsupport::ArenaSpec{.id = "B"}};
  spec.mapSequence = {0, 1, 1};
  Build(spec);
  content::WireNotices(*gm, content::BuildNoticeBanners(scene()));
  const auto picture = std::make_shared<const engine::ImageData>(
      content::procedural::MapNoticePicture(content::procedural::PlatformShape::kHexagon, {0.2f, 0.5f, 0.8f}));
  // Given to the map before the progress moves, as the notice takes its picture from the map at
  // that moment.
  gm->mapsAvailable[1].notiSprite = picture;

  gm->IncreaseMapProgress();
  ASSERT_EQ(gm->notificationObjPool.size(), 1u);
  const NotificationObject& banner = *gm->notificationObjPool[0];
  EXPECT_TRUE(banner.gameObject().activeSelf()) << "shown at once, not queued";
  EXPECT_EQ(banner.notiText->text, "新地图解锁!\n<color=green>" + gm->mapsAvailable[1].name + "</color>");
  EXPECT_EQ(banner.notiImage->sprite, picture);
  EXPECT_TRUE(gm->standByNotification.empty());

  // Wrapping round completes the grand prix; from then on an opened map is old news.
  gm->IncreaseMapProgress();
  // Progress goes 1, 2, 0: the second of these two steps is the wrap that completes the run.
  gm->IncreaseMapProgress();
  ASSERT_TRUE(gm->grandPrixCompleted);
  // Put away first, so any banner active after the next step must be a new notice.
  for (const auto& shown : gm->notificationObjPool) shown->gameObject().SetActive(false);
  // From 0 to 1 again, the same step that announced the map at the start of the test.
  gm->IncreaseMapProgress();
  EXPECT_EQ(gm->GetMapProgress(), 1);
  for (const auto& shown : gm->notificationObjPool)
    EXPECT_FALSE(shown->gameObject().activeSelf()) << "announced again after the run was complete";
}

// Starting one below the limit, the first call reaches it and the second has to leave it there.
TEST_F(MatchSceneTest, TheGrandPrixCountStopsAtTheLargestInt) {
  Build();
  gm->grandPrixCompletedCount = std::numeric_limits<int>::max() - 1;
  gm->IncreaseGrandPrixCompletedCount();
  gm->IncreaseGrandPrixCompletedCount();
  EXPECT_EQ(gm->GetGrandPrixCompletedCount(), std::numeric_limits<int>::max());
}

TEST_F(MatchSceneTest, SplashesComeFromAPoolThatGrowsOnlyWhenAllowed) {
  Build();
  // Set by hand because no match has been started to choose a map, and the splash to pool belongs
  // to the chosen one.
  gm->chosenMapIndex = 0;
  gm->SetAndPoolMapParticle();
  ASSERT_EQ(gm->splashGOPool.size(), 5u);
  for (const auto& splash : gm->splashGOPool) {
    EXPECT_FALSE(splash->activeSelf());
    EXPECT_EQ(splash->transform().parent(), built.particlePocket);
  }

  // Five splashes come from the pool and the last two make it grow. Each stays active and gets its
  // own x, so entry 6 being at x = 6 shows that new ones are added at the end and used at once.
  for (int i = 0; i < 7; ++i) gm->SpawnSplashAtPos({static_cast<float>(i), -6.f, 0.f});
  EXPECT_EQ(gm->splashGOPool.size(), 7u) << "two more than the pool held";
  EXPECT_EQ(gm->splashGOPool[6]->transform().position(), engine::Vector3(6.f, -6.f, 0.f));
  for (const auto& splash : gm->splashGOPool) EXPECT_TRUE(splash->activeSelf());

  // With all seven in use and growing switched off, a further splash is dropped: no entry is added
  // and none in use is taken over.
  gm->expandPool = false;
  gm->SpawnSplashAtPos({9.f, 0.f, 0.f});
  EXPECT_EQ(gm->splashGOPool.size(), 7u);
  EXPECT_EQ(gm->GetPooledSplash(), nullptr);

  // A splash is reused once its effect has put it out.
  runner().RunFor(1.0);
  EXPECT_EQ(gm->GetPooledSplash(), gm->splashGOPool[0].get());
  gm->SpawnSplashAtPos({1.f, 2.f, 3.f});
  EXPECT_EQ(gm->splashGOPool[0]->transform().position(), engine::Vector3(1.f, 2.f, 3.f));

  // A new pool replaces the old one and clears the pocket.
  gm->SetAndPoolMapParticle();
  // A frame passes before the pocket is counted. Five children then mean that the seven old
  // splashes have really gone, not just been dropped from the list.
  runner().Step();
  EXPECT_EQ(gm->splashGOPool.size(), 5u);
  EXPECT_EQ(built.particlePocket->childCount(), 5u);
}

// Growing is allowed here, yet with no splash to copy nothing may be made: spawning does nothing
// and a request gives null.
TEST_F(MatchSceneTest, AMapWithoutSplashShowsNone) {
  MatchSceneSpec spec;
  spec.arenas[0].withSplash = false;
  Build(spec);
  gm->chosenMapIndex = 0;
  gm->SetAndPoolMapParticle();
  EXPECT_TRUE(gm->splashGOPool.empty());
  gm->SpawnSplashAtPos({0.f, 0.f, 0.f});
  EXPECT_EQ(gm->GetPooledSplash(), nullptr);
  EXPECT_EQ(built.particlePocket->childCount(), 0u);
}

TEST_F(MatchSceneTest, FreezingHidesEveryCatAndReleasingGivesBotsATarget) {
  Build();
  SetUpAndRelease();
  gm->ToggleAllInMatchBonkling(false);
  for (int n = 0; n <= 5; ++n) {
    Bonkling& cat = Cat(n);
    EXPECT_FALSE(cat.gameObject().activeSelf()) << n;
    EXPECT_TRUE(cat.landingFailed) << n;
    EXPECT_FALSE(cat.rigidbodyRef->useGravity) << n;
    EXPECT_FALSE(cat.agent->enabled()) << n;
  }
  // Cleared so that any target found below must have been set by the release.
  for (int n = 0; n <= 5; ++n) Cat(n).target = nullptr;
  gm->ToggleAllInMatchBonkling(true);
  for (int n = 0; n <= 5; ++n) {
    Bonkling& cat = Cat(n);
    EXPECT_TRUE(cat.gameObject().activeSelf()) << n;
    EXPECT_FALSE(cat.landingFailed) << n;
    EXPECT_TRUE(cat.rigidbodyRef->useGravity) << n;
    EXPECT_EQ(cat.bonklingAnim->currentState(), cat.bonklingAnimName[1]) << n;
    if (n == 0) {
      // Releasing wakes all six cats in the same way, apart from the agent and target, which are
      // for the bots.
      EXPECT_FALSE(cat.agent->enabled()) << "the player's cat drives without its agent";
      EXPECT_FALSE(cat.target);
      continue;
    }
    EXPECT_TRUE(cat.agent->enabled()) << n;
    ASSERT_TRUE(cat.target) << n;
    EXPECT_NE(cat.target.get(), &cat);
  }
}

TEST_F(MatchSceneTest, TheWatchDecidesWithinASecondOfTheLastButOneElimination) {
  Build();
  SetUpAndRelease();
  for (int n = 1; n <= 4; ++n) Eliminate(n);
  // Two seconds give the watch, which looks at least once a second, time to act wrongly while two
  // cats are in.
  runner().RunFor(2.0);
  EXPECT_FALSE(gm->matchEnded) << "two cats are still in";

  Eliminate(5);
  const double eliminatedAt = engine::Time::time();
  // The run may last 1.5 s, longer than the rule allows, so a late decision fails on the measured
  // time below and not as one that never came.
  ASSERT_TRUE(runner().RunUntil([&] { return gm->matchEnded; }, 1.5));
  EXPECT_LE(engine::Time::time() - eliminatedAt, 1.0 + 1e-6);
  EXPECT_EQ(gm->resultRank, 0);
}

struct BadDataCase {
  const char* name;
  std::function<void(MatchSceneSpec&)> change;
  // Part of the expected error text; the full message may say more.
  const char* logged;
  int bots;  // placed
};

class BadSceneData : public MatchSceneTest, public ::testing::WithParamInterface<BadDataCase> {};

TEST_P(BadSceneData, IsLoggedAndTheMatchStillStarts) {
  MatchSceneSpec spec;
  // Changes one thing in a scene that is otherwise complete, so the logged error can be traced to
  // it.
  GetParam().change(spec);
  Build(spec);
  // Capturing starts after the scene is built, so the error has to come from the match's own
  // set-up.
  engine::Log::Capture log;
  SetUpAndRelease();
  EXPECT_TRUE(log.Contains(engine::LogLevel::kError, GetParam().logged));
  // The player is always in the match, even with no spawn point, hence the one on top of the bots.
  ASSERT_EQ(gm->inMatchBonkling.size(), static_cast<std::size_t>(GetParam().bots) + 1u);
  EXPECT_EQ(Cat(0).playerNumber, 0);
  for (int n = 1; n <= GetParam().bots; ++n) {
    EXPECT_EQ(Cat(n).playerNumber, n);
    EXPECT_FALSE(Cat(n).playerName.empty()) << "a stand-in name";
  }
}
// The player takes a spawn point first, so three points leave room for two bots. Missing names,
// colours, flags, rank rows or special cats cost no bot: all five are still placed.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneData,
    ::testing::Values(
        BadDataCase{"TooFewSpawnPoints", [](MatchSceneSpec& s) { s.arenas[0].spawnPoints = 3; },
                    "spawn points for 2 of 5 bots", 2},
        BadDataCase{"NoSpawnPoint", [](MatchSceneSpec& s) { s.arenas[0].spawnPoints = 0; },
                    "no spawn point", 0},
        BadDataCase{"TooFewNames", [](MatchSceneSpec& s) { s.nameCount = 2; }, "bot names", 5},
        BadDataCase{"NoColours", [](MatchSceneSpec& s) { s.colorCount = 0; }, "cat colours", 5},
        BadDataCase{"NoFlags", [](MatchSceneSpec& s) { s.flagCount = 0; }, "No flag images", 5},
        BadDataCase{"NoRankRow", [](MatchSceneSpec& s) { s.specialAmounts.clear(); },
                    "No rank row for level 0", 5},
        BadDataCase{"NoSpecialCats",
                    [](MatchSceneSpec& s) {
                      s.cats = {{"ORD_0", 0}, {"ORD_1", 0}};
                      // Three specials are asked for while both cats are of rarity 0, so those
                      // bots must be filled with ordinary cats.
                      s.specialAmounts = {3};
                    },
                    "no cat of rarity 1", 5},
        BadDataCase{"EmptyMapSequence", [](MatchSceneSpec& s) { s.mapSequence.clear(); },
                    "outside the map sequence", 5}),
    CaseName());

TEST_F(MatchSceneTest, StandInsForMissingNamesColoursAndFlags) {
  MatchSceneSpec spec;
  spec.nameCount = 3;  // entry 0 is never used, so bots 1 and 2 are named
  // Entry 0 is the player's colour and entry 1 goes to bot 1, so bot 2 is the first to get white.
  spec.colorCount = 2;
  spec.flagCount = 0;
  Build(spec);
  SetUpAndRelease();
  EXPECT_EQ(Cat(1).playerName, gm->inMatchName[1]);
  EXPECT_EQ(Cat(2).playerName, gm->inMatchName[2]);
  // The third bot is past the end of the names and goes by its cat's own name.
  EXPECT_EQ(Cat(3).playerName, Cat(3).catName);
  EXPECT_EQ(Cat(1).currentColor, gm->inMatchColor[1]);
  EXPECT_EQ(Cat(2).currentColor, engine::Color::White());
  // Without images the entries are null, so whatever shows a flag must accept one.
  for (const auto& flag : gm->inMatchFlagSprite) EXPECT_EQ(flag, nullptr);
}

}  // namespace
