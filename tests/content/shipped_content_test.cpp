// The content the game ships with: it loads, and it holds what a whole game needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

#include "content/cat_template.h"
#include "content/content_data.h"
#include "content/content_location.h"
#include "content/field_json.h"
#include "content/procedural/flags.h"
#include "content/procedural/platform_mesh.h"
#include "platform/core/scene.h"
#include "platform/services/log.h"

namespace {

// Loads the shipped content once for the suite, because the tests only read it; data() lends it as
// const so that one test can't change what the next one sees.
class ShippedContentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    auto loaded = content::LoadContent(content::BuiltInContentPath(), &error);
    // A fatal failure here leaves this function before data_ is assigned, so a failed load is seen
    // later as a null pointer.
    ASSERT_TRUE(loaded.has_value()) << error;
    data_ = new content::ContentData(std::move(*loaded));
  }
  static void TearDownTestSuite() {
    delete data_;
    // Cleared so that running the suite again in the same process can't find the freed object.
    data_ = nullptr;
  }
  // Every test body goes through data(), which dereferences the pointer unchecked; this stops a
  // test before it gets there with null.
  void SetUp() override { ASSERT_NE(data_, nullptr); }

  static const content::ContentData& data() { return *data_; }
  // The opponents plus the player: a maxEnemyCount of 5 gives 6 places. Spawn points, rewards and
  // place names are all measured against this.
  static int places() { return data().tuning.maxEnemyCount + 1; }

 private:
  static content::ContentData* data_;
};

content::ContentData* ShippedContentTest::data_ = nullptr;

// The cat as the game will see it: the real template with the file's values on it.
struct BuiltCats {
  // The templates are built into this scene, so it is kept alongside the pointers for as long as
  // they are read.
  engine::Scene scene;
  std::vector<Bonkling*> cats;
};

// Builds the cats in file order, so built->cats.front() belongs to data.cats.front(). A cat whose
// fields don't apply is reported and still added, which keeps the two lists the same length.
std::unique_ptr<BuiltCats> BuildAll(const content::ContentData& data) {
  auto built = std::make_unique<BuiltCats>();
  for (const content::CatContent& cat : data.cats) {
    // A copy, since the content is const and meshes are switched off for these tests, which look
    // at fields alone.
    content::CatTemplateSpec spec = cat.spec;
    spec.withMeshes = false;
    Bonkling& bonkling = content::BuildCatTemplate(built->scene, spec, nullptr);
    std::string error;
    EXPECT_TRUE(content::ApplyCatFields(bonkling, cat, &error)) << cat.spec.id << ": " << error;
    built->cats.push_back(&bonkling);
  }
  return built;
}

TEST_F(ShippedContentTest, TuningIsTheMatchOfSixCats) {
  EXPECT_EQ(data().tuning.maxEnemyCount, 5);
  EXPECT_GT(data().tuning.defaultOffset.y, 0.f);  // the camera looks down from above...
  EXPECT_LT(data().tuning.defaultOffset.z, 0.f);  // ...and from behind the cat
  EXPECT_GT(data().tuning.offsetYIncrement, 0.f);
  EXPECT_FALSE(data().tuning.matchPlayedToShowRateApp.empty());
  EXPECT_GT(data().tuning.adGrowthSize, 0.f);
}

TEST_F(ShippedContentTest, RosterStartsWithTheOwnedStarterCatAndHasDistinctLooks) {
  engine::Log::Silence();
  // Fatal, because front() below needs a roster that isn't empty.
  ASSERT_GE(data().cats.size(), 8u);
  EXPECT_EQ(data().cats.front().spec.id, "KIT_0");
  auto built = BuildAll(data());
  EXPECT_EQ(built->cats.front()->owned, 1);
  EXPECT_EQ(built->cats.front()->id, "KIT_0");

  // What counts as a look here is fur colour, pattern, ears and tail. Two cats that differ in
  // nothing but eyes, second colour or accessory collapse into one entry, and the set comes out
  // smaller than the roster.
  std::set<std::tuple<float, float, float, int, int, int>> looks;
  std::set<std::string> names;
  for (const content::CatContent& cat : data().cats) {
    const auto& look = cat.spec.look;
    looks.insert({look.furColor.r, look.furColor.g, look.furColor.b, static_cast<int>(look.pattern),
                  static_cast<int>(look.ears), static_cast<int>(look.tail)});
    names.insert(cat.spec.catName);
  }
  EXPECT_EQ(looks.size(), data().cats.size());
  EXPECT_EQ(names.size(), data().cats.size());
  engine::Log::UseStderr();
}

TEST_F(ShippedContentTest, EveryCatWearsSomethingAndItsUnlockNoticeShowsItsFace) {
  engine::Log::Silence();
  // Accessory and colour together: two scarves in different colours are two entries, two in the
  // same colour are one.
  std::set<std::pair<int, std::tuple<float, float, float>>> worn;
  engine::Scene scene;
  for (const content::CatContent& cat : data().cats) {
    const auto& look = cat.spec.look;
    EXPECT_NE(look.accessory, content::procedural::CatAccessory::kNone) << cat.spec.id;
    worn.insert({static_cast<int>(look.accessory),
                 {look.accessoryColor.r, look.accessoryColor.g, look.accessoryColor.b}});
    // The spec goes in unchanged, unlike in BuildAll, and no file fields are applied, so the
    // picture checked here comes from building the template.
    const Bonkling& drawn = content::BuildCatTemplate(scene, cat.spec, nullptr);
    ASSERT_TRUE(drawn.catSprite) << cat.spec.id << " has a picture for its notice";
    EXPECT_TRUE(drawn.catSprite->Valid());
  }
  EXPECT_EQ(worn.size(), data().cats.size()) << "no two cats wear the same thing in the same colour";
  engine::Log::UseStderr();
}

TEST_F(ShippedContentTest, CatsUnlockInSeveralWaysAndEveryLockedCatCanBeHad) {
  engine::Log::Silence();
  auto built = BuildAll(data());
  std::set<Bonkling::UNLOCKTYPE> types;
  std::set<int> rarities;
  for (const Bonkling* cat : built->cats) {
    // Gathered before owned cats are skipped, so the starter's unlock type and rarity count
    // towards the totals at the end.
    types.insert(cat->unlockType);
    rarities.insert(cat->rarity);
    EXPECT_GT(cat->idleTimerMinMax.y, 0.f) << cat->id;
    EXPECT_LE(cat->idleTimerMinMax.x, cat->idleTimerMinMax.y) << cat->id;
    EXPECT_LE(cat->bumpTimeMinMax.x, cat->bumpTimeMinMax.y) << cat->id;
    // An owned cat needs no way to be unlocked; its timers have been checked by now.
    if (cat->owned) continue;
    EXPECT_FALSE(cat->unlockDescription.empty()) << cat->id;
    EXPECT_EQ(cat->currentProgress, 0) << cat->id;
    // Each way of unlocking has to carry the value it depends on: a price, a known product, a rank
    // that exists. The remaining types share the default and need a goal above zero.
    switch (cat->unlockType) {
      case Bonkling::UNLOCKTYPE::COIN:
        EXPECT_GT(cat->cost, 0) << cat->id;
        break;
      case Bonkling::UNLOCKTYPE::IAP:
        EXPECT_TRUE(cat->iapID == "com.tarnwick.allaccess" || cat->iapID == "com.tarnwick.starpack")
            << cat->id << " " << cat->iapID;
        break;
      case Bonkling::UNLOCKTYPE::RANK:
        // The goal is held to the range of an index into rankDb: with 8 ranks, 7 passes and 8
        // could not be reached.
        EXPECT_LT(cat->maxProgress, static_cast<int>(data().rankDb.size())) << cat->id;
        break;
      default:
        EXPECT_GT(cat->maxProgress, 0) << cat->id;
        break;
    }
  }
  EXPECT_GE(types.size(), 6u);
  // Exact equality, so both rarities must be in use and no third may appear.
  EXPECT_EQ(rarities, (std::set<int>{0, 1}));
  engine::Log::UseStderr();
}

TEST_F(ShippedContentTest, MapsHoldSixCatsAndObstaclesOnTheirIslands) {
  ASSERT_GE(data().maps.size(), 3u);
  std::set<int> shapes;
  for (const content::MapContent& map : data().maps) {
    shapes.insert(static_cast<int>(map.shape));
    EXPECT_FALSE(map.name.empty()) << map.id;
    EXPECT_GE(map.obstacles.size(), 2u) << map.id;
    // One spawn point for each place at least, so 6 while maxEnemyCount is 5.
    EXPECT_GE(map.spawnPoints.size(), static_cast<std::size_t>(places())) << map.id;
    for (const content::ObstacleContent& obstacle : map.obstacles)
      EXPECT_GT(obstacle.bumpPower, 0.f);
    // Within the island's reach (the loader checks the exact outline).
    for (const engine::Vector3& spawn : map.spawnPoints)
      EXPECT_LT(std::hypot(spawn.x, spawn.z), map.size) << map.id;
    EXPECT_NE(map.skyColor, map.seaColor) << map.id;
  }
  EXPECT_GE(shapes.size(), 3u);
  ASSERT_FALSE(data().mapSequence.empty());
  // A sequence may play a map more than once; the set counts it a single time.
  std::set<int> played(data().mapSequence.begin(), data().mapSequence.end());
  EXPECT_EQ(played.size(), data().maps.size()) << "every map is played in a grand prix";
}

TEST_F(ShippedContentTest, RanksRiseAndBringMoreSpecialBots) {
  const auto& ranks = data().rankDb;
  ASSERT_GE(ranks.size(), 8u);
  EXPECT_EQ(ranks.front().expReq, 0);
  EXPECT_EQ(ranks.front().specialAmount, 0);  // a new player meets ordinary bots
  // Starts at 1 because each rank is compared with the one before. Experience must strictly rise,
  // while the number of special bots may stay level.
  for (std::size_t i = 1; i < ranks.size(); ++i) {
    EXPECT_GT(ranks[i].expReq, ranks[i - 1].expReq) << ranks[i].id;
    EXPECT_GE(ranks[i].specialAmount, ranks[i - 1].specialAmount) << ranks[i].id;
    // Special bots are taken out of the opponents, so there can't be more of them than opponents.
    EXPECT_LE(ranks[i].specialAmount, data().tuning.maxEnemyCount) << ranks[i].id;
    EXPECT_FALSE(ranks[i].name.empty());
  }
  // With a first rank of 0 and no drops, a positive last rank proves that the number rises
  // somewhere on the way.
  EXPECT_GT(ranks.back().specialAmount, 0);
}

TEST_F(ShippedContentTest, RewardsCoverEveryPlaceAndFavourTheBetterOnes) {
  const auto& rewards = data().matchRewardRank;
  // More entries than places are allowed; fewer would leave a finishing place without a reward.
  ASSERT_GE(rewards.size(), static_cast<std::size_t>(places()));
  ASSERT_GE(data().resultRankingNameString.size(), static_cast<std::size_t>(places()));
  for (std::size_t i = 1; i < rewards.size(); ++i) {
    EXPECT_LE(rewards[i].coinAmount, rewards[i - 1].coinAmount) << i;
    EXPECT_LE(rewards[i].expAmount, rewards[i - 1].expAmount) << i;
  }
  // Rewards never increase down the list, so a positive last one means that every place pays
  // coins.
  EXPECT_GT(rewards.back().coinAmount, 0);
  // The first entry is the largest for the same reason, so the grand prix beats any single match.
  EXPECT_GT(data().tuning.grandPrixReward, rewards.front().coinAmount);
}

TEST_F(ShippedContentTest, NamesColoursAndFlagsAreEnoughForAMatch) {
  EXPECT_GE(data().enemyNames.size(), 12u);
  EXPECT_GE(data().catColor.size(), 8u);
  std::set<std::tuple<float, float, float>> colours;
  // Compared by red, green and blue; colours that differ in alpha alone count as the same.
  for (const engine::Color& c : data().catColor) colours.insert({c.r, c.g, c.b});
  EXPECT_EQ(colours.size(), data().catColor.size());
  ASSERT_FALSE(data().enemyFlag.empty());
  // Flags are indices from 0 to FlagCount() - 1, and the same flag may be listed twice.
  for (int flag : data().enemyFlag) {
    EXPECT_GE(flag, 0);
    EXPECT_LT(flag, content::procedural::FlagCount());
  }
}

TEST_F(ShippedContentTest, AddressesArePlaceholderHttpsPages) {
  for (const std::string& address :
       {data().addresses.storePage, data().addresses.customerService}) {
    // Searching backwards from position 0 can match nowhere but at the start, so a result of 0
    // means the address begins with the scheme.
    EXPECT_EQ(address.rfind("https://", 0), 0u) << address;
  }
  EXPECT_NE(data().addresses.storePage, data().addresses.customerService);
}

}  // namespace
