// Leaving the map, coming back, and elimination: who scores and what the player is told.
#include <gtest/gtest.h>

#include <string>

#include "cat/cat_fixture.h"
#include "platform/ui/text.h"

namespace cattest {
namespace {

using cattest::PrintTo;

// Tipping over is blocked, but vertical movement is left free, so a body with exactly these
// constraints can fall.
constexpr int kUpright = engine::kFreezeRotationX | engine::kFreezeRotationZ;

class Fall : public CatTest {};

// Covers the fall that does not end in the zone: the bot lies on a ledge until its two seconds are
// up, then plays on from there.
TEST_F(Fall, BotOffTheMapForTwoSecondsIsBackInPlayWhereverItIs) {
  Bonkling& bot = AddBot({-14.f, 0.f, 0.f}, -90.f);
  AddBot({10.f, 0.f, 10.f});
  StartMatch();
  bot.PushCat({-1.f, 0.f, 0.f}, 500.f);  // onto the ledge west of the map

  // The two seconds are counted from this moment, so the test cannot go on without it.
  ASSERT_TRUE(FramesUntil([&] { return bot.landingFailed; }, 1.0));
  EXPECT_FALSE(bot.agent->enabled());
  EXPECT_EQ(bot.rigidbodyRef->constraints, kUpright) << "free to fall";
  // Set by hand so that the check for false further down proves the return cleared it.
  bot.isIdle = true;
  // This stops just short of the two seconds; the further 0.2 s below brings the total to 2.1 and
  // crosses the limit.
  Seconds(1.9);
  EXPECT_TRUE(bot.landingFailed);
  EXPECT_FALSE(bot.agent->enabled());

  Seconds(0.2);
  EXPECT_FALSE(bot.landingFailed);
  EXPECT_TRUE(bot.agent->enabled());
  EXPECT_FALSE(bot.isIdle);
  EXPECT_FALSE(bot.isEliminated);
  EXPECT_LT(bot.transform().position().x, -kMapHalfSize) << "still out on the ledge";
  EXPECT_EQ(bot.rigidbodyRef->constraints, kUpright) << "the constraints stay off";
}

// The counterpart of the ledge case: here the zone is reached first, and the return that would be
// due after two seconds must not happen.
TEST_F(Fall, BotThatReachesTheZoneWithinTwoSecondsStaysOut) {
  Bonkling& bot = AddBot({14.f, 0.f, 0.f}, 90.f);
  AddBot({-10.f, 0.f, 10.f});
  StartMatch();
  bot.PushCat({1.f, 0.f, 0.f}, 500.f);  // over the east edge, where nothing is below

  ASSERT_TRUE(FramesUntil([&] { return bot.landingFailed; }, 1.0));
  // The limit of 1.8 s makes sure the elimination comes before the two-second return could.
  ASSERT_TRUE(FramesUntil([&] { return bot.isEliminated; }, 1.8));
  // Waits well past the two-second mark, so a return that was still pending would show in the
  // checks below.
  Seconds(2.5);
  EXPECT_TRUE(bot.isEliminated);
  EXPECT_TRUE(bot.landingFailed);
  EXPECT_FALSE(bot.agent->enabled());
  for (const auto& bumper : bot.bumpers) EXPECT_FALSE(bumper->enabled());
  // Death order counts from 0, so the first cat out has 0 and the next has 1.
  EXPECT_EQ(bot.deathOrder, 0);
}

// A cat lying in the zone can touch it again. A repeat must not score, renumber the cat or rewrite
// the message.
TEST_F(Fall, SecondTouchOfTheZoneChangesNothing) {
  Bonkling& player = AddPlayer({0.f, 0.f, -12.f});
  Bonkling& first = AddBot({5.f, 0.f, -5.f}, 0.f, 2);
  Bonkling& second = AddBot({-5.f, 0.f, -5.f});
  StartMatch();
  first.RegisterHitByPlayer(player.playerNumber);
  // Time has to pass between bump and fall, because a bump in the very frame of the elimination
  // earns no credit.
  Seconds(0.5);
  DropIntoZone(first);
  Frames(2);
  ASSERT_TRUE(first.isEliminated);
  // The victim's 2 points plus 1 for the elimination.
  ASSERT_EQ(player.point, 3);
  DropIntoZone(second);
  Frames(2);
  ASSERT_TRUE(second.isEliminated);
  ASSERT_EQ(second.deathOrder, 1);
  // Taken as a copy after both eliminations, so any later rewrite of the text shows up as a
  // difference.
  const std::string message = killFeedText->text;

  // Calls the handler directly on a cat that is already out, so the second touch does not depend
  // on physics.
  first.OnCollisionEnter(ZoneCollision());
  EXPECT_EQ(first.deathOrder, 0);
  EXPECT_EQ(player.point, 3);
  EXPECT_EQ(player.kill, 1);
  EXPECT_EQ(killFeedText->text, message);
}

// One delay between bump and fall, and whether the hitter still gets the credit.
struct CreditCase {
  const char* name;
  double secondsSinceBump;
  bool credited;
};

class Credit : public CatTest, public ::testing::WithParamInterface<CreditCase> {};

// The victim has 4 points, so a credited elimination brings the player 4 + 1 = 5. Once the time
// has run out, the fall still eliminates the victim but nobody gains from it.
TEST_P(Credit, GoesToTheLastHitterWithinThreeSeconds) {
  const CreditCase c = GetParam();
  Bonkling& player = AddPlayer({0.f, 0.f, -12.f});
  Bonkling& victim = AddBot({5.f, 0.f, -5.f}, 0.f, 4);
  AddBot({-5.f, 0.f, -5.f});
  StartMatch();
  victim.RegisterHitByPlayer(player.playerNumber);
  Seconds(c.secondsSinceBump);
  DropIntoZone(victim);
  Frames(2);

  ASSERT_TRUE(victim.isEliminated);
  EXPECT_EQ(player.point, c.credited ? 5 : 0);
  EXPECT_EQ(player.kill, c.credited ? 1 : 0);
  EXPECT_EQ(gameManager->totalElimCount, c.credited ? 1 : 0);
  // The last hitter goes back to -1 when the bump lapses, and stays on the victim when the credit
  // was given.
  EXPECT_EQ(victim.lastHitByPlayer, c.credited ? player.playerNumber : -1);
}

// The values 2.9 and 3.1 sit close on either side of the three-second limit.
INSTANTIATE_TEST_SUITE_P(SinceTheBump, Credit,
                         ::testing::Values(CreditCase{"HalfASecond", 0.5, true},
                                           CreditCase{"JustInside", 2.9, true},
                                           CreditCase{"JustOutside", 3.1, false},
                                           CreditCase{"LongAfter", 4.0, false}),
                         CaseName());

// A victim's colour, name and points with the exact rich text that should result.
struct FeedColorCase {
  const char* name;
  engine::Color color;
  const char* victimName;
  int victimPoints;
  const char* expected;
};

class KillFeedText : public CatTest, public ::testing::WithParamInterface<FeedColorCase> {};

// The number shown is the victim's points plus one, the same amount the player scores.
TEST_P(KillFeedText, NamesTheVictimInItsColourAndThePointsScored) {
  const FeedColorCase c = GetParam();
  Bonkling& player = AddPlayer({0.f, 0.f, -12.f});
  Bonkling& victim = AddBot({5.f, 0.f, -5.f}, 0.f, c.victimPoints);
  AddBot({-5.f, 0.f, -5.f});
  victim.currentColor = c.color;
  victim.playerName = c.victimName;
  StartMatch();
  victim.RegisterHitByPlayer(player.playerNumber);
  Seconds(0.5);
  DropIntoZone(victim);
  Frames(2);

  EXPECT_EQ(killFeedText->text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, KillFeedText,
    ::testing::Values(
        FeedColorCase{"Orange",
                      {1.f, 0.5f, 0.f, 1.f},
                      "Tom",
                      0,
                      "YOU BUMPED OFF <color=#FF8000>Tom</color> \n <color=orange>+1</color>"},
        FeedColorCase{"Steel",
                      {0.2f, 0.4f, 0.6f, 1.f},
                      "Kim",
                      4,
                      "YOU BUMPED OFF <color=#336699>Kim</color> \n <color=orange>+5</color>"},
        FeedColorCase{"BlackSeeThrough",
                      {0.f, 0.f, 0.f, 0.f},
                      "Max",
                      0,
                      "YOU BUMPED OFF <color=#000000>Max</color> \n <color=orange>+1</color>"},
        FeedColorCase{"OutOfRange",
                      {1.2f, -0.1f, 1.f, 1.f},
                      "Lu",
                      9,
                      "YOU BUMPED OFF <color=#FF00FF>Lu</color> \n <color=orange>+10</color>"},
        FeedColorCase{"HalfGrey",
                      {0.5f, 0.5f, 0.5f, 1.f},
                      "Bo",
                      1,
                      "YOU BUMPED OFF <color=#808080>Bo</color> \n <color=orange>+2</color>"}),
    CaseName());

// Who falls, who hit last and how many frames lie between, with the message and the score that
// follow.
struct FeedWhoCase {
  const char* name;
  bool victimIsPlayer;
  int killer;           // player number of the last hitter
  int framesAfterBump;  // 0: eliminated in the frame of the bump
  bool message;
  int scorerPoints;  // of the killer afterwards; the victims have 2 points
};

class KillFeedWho : public CatTest, public ::testing::WithParamInterface<FeedWhoCase> {};

TEST_P(KillFeedWho, OnlyThePlayersCreditedEliminationsShowAMessage) {
  const FeedWhoCase c = GetParam();
  Bonkling& player = AddPlayer({0.f, 0.f, -12.f});
  Bonkling& bot = AddBot({5.f, 0.f, -5.f}, 0.f, 2);
  Bonkling& otherBot = AddBot({-5.f, 0.f, -5.f});
  // Gives the player the same 2 points as the bot, so either victim is worth 3.
  player.point = 2;
  StartMatch();
  Bonkling& victim = c.victimIsPlayer ? player : bot;
  Bonkling* killer = gameManager->FindLastHitPlayerWithNumber(c.killer);
  ASSERT_TRUE(killer);
  ASSERT_NE(killer, &victim);
  // Kept because the player starts with 2 points: the final check compares the gain, for example 5
  // - 2 = 3.
  const int killerPointsBefore = killer->point;
  (void)otherBot;

  victim.RegisterHitByPlayer(c.killer);
  // With 0 no frame runs, so the bump and the touch below fall in the same frame.
  Frames(c.framesAfterBump);
  victim.OnCollisionEnter(ZoneCollision());

  ASSERT_TRUE(victim.isEliminated);
  EXPECT_EQ(!killFeedText->text.empty(), c.message) << killFeedText->text;
  EXPECT_EQ(killer->point - killerPointsBefore, c.scorerPoints);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KillFeedWho,
    ::testing::Values(FeedWhoCase{"PlayerBumpsBotOff", false, 0, 10, true, 3},
                      FeedWhoCase{"BotBumpsBotOff", false, 2, 10, false, 3},
                      FeedWhoCase{"BotBumpsPlayerOff", true, 1, 10, false, 3},
                      // Nobody is credited for a bump in the very frame of the fall, so the
                      // player is not told of points it never got.
                      FeedWhoCase{"PlayerBumpsBotOffInTheSameFrame", false, 0, 0, false, 0}),
    CaseName());

}  // namespace
}  // namespace cattest
