/*
 * Checks what a cat's FactoryReset puts back to its starting value and what it leaves alone, and
 * how ToggleConstraints treats bots and the player's cat. The fixture builds a roster scene and
 * makes an active enemy bot from one of its templates. The reset test moves the bot's fields away
 * from their defaults, resets once and then compares both groups. A field that is added to or
 * taken out of the reset has to move between those groups.
 */
#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "support/roster_scene.h"

namespace {

class FactoryReset : public testsupport::GameFixture {
 protected:
  testsupport::RosterScene built = testsupport::BuildRosterScene(scene());
  // The initialiser copies a template out of built, so built has to be declared first.
  Bonkling& bot = [this]() -> Bonkling& {
    Bonkling& c = scene().Instantiate(*built.templates[1]);
    c.gameObject().SetActive(true);
    c.isEnemy = true;
    return c;
  }();
};

TEST_F(FactoryReset, ClearsTheMatchAndKeepsWhatTheNextMatchRedraws) {
  Bonkling& other = scene().Instantiate(*built.templates[0]);
  bot.playerNumber = 3;
  bot.point = 4;
  bot.kill = 2;
  // Power, mass, speed and scale are those of a cat with 4 points: 500 + 4 * 50 = 700, 1 + 4 * 0.2
  // = 1.8 for mass and scale, and 2.8 + 4 * 0.2 = 3.6.
  bot.collisionPower = 700.f;
  bot.rigidbodyRef->mass = 1.8f;
  bot.rigidbodyRef->velocity = {1.f, 2.f, 3.f};
  bot.rigidbodyRef->angularVelocity = {0.f, 4.f, 0.f};
  bot.agent->speed = 3.6f;
  bot.transform().SetLocalScale(engine::Vector3(1.8f));
  bot.floatingUI->SetActive(true);
  bot.mainCharacterRing->gameObject().SetActive(true);
  bot.SetBumpersState(false);
  // Frees the vertical position, so the frozen height checked below can only come from the reset.
  bot.ToggleConstraints(false);
  bot.isEliminated = bot.landingFailed = bot.isIdle = true;
  // Left as they are:
  bot.deathOrder = 2;
  bot.target = &other;
  bot.lastHitByPlayer = 1;
  bot.lastHitTimer = 1.5f;
  bot.isPushingCat = true;
  bot.pushCatTimer = 0.1f;
  bot.bumpedTime = 4;
  bot.bumpedLimit = 6;
  bot.playerName = "Mochi";
  bot.currentColor = {0.2f, 0.4f, 0.6f, 1.f};
  bot.eulerAngleY = 90.f;
  bot.analogForce = {0.f, 1.f};
  bot.isDraggingBud = true;

  bot.FactoryReset();

  // The value -1 means no player number, since 0 is a valid one.
  EXPECT_EQ(bot.playerNumber, -1);
  EXPECT_EQ(bot.point, 0);
  EXPECT_EQ(bot.kill, 0);
  EXPECT_EQ(bot.collisionPower, 500.f);
  EXPECT_EQ(bot.rigidbodyRef->mass, 1.f);
  EXPECT_FALSE(bot.agent->enabled());
  EXPECT_EQ(bot.agent->speed, 2.8f);
  EXPECT_EQ(bot.rigidbodyRef->velocity, engine::Vector3(0.f));
  EXPECT_EQ(bot.rigidbodyRef->angularVelocity, engine::Vector3(0.f));
  EXPECT_EQ(bot.transform().localScale(), engine::Vector3(1.f));
  EXPECT_EQ(bot.floatingUI->transform().localScale(), engine::Vector3(0.01f));
  EXPECT_FALSE(bot.floatingUI->activeSelf());
  EXPECT_FALSE(bot.mainCharacterRing->gameObject().activeSelf());
  // The bot is held at its height again; the player's cat would not get the last flag.
  EXPECT_EQ(bot.rigidbodyRef->constraints,
            engine::kFreezeRotationX | engine::kFreezeRotationZ | engine::kFreezePositionY);
  for (auto& bumper : bot.bumpers) EXPECT_TRUE(bumper->enabled());
  EXPECT_FALSE(bot.isEliminated);
  EXPECT_FALSE(bot.landingFailed);
  EXPECT_FALSE(bot.isIdle);

  EXPECT_EQ(bot.deathOrder, 2);
  EXPECT_EQ(bot.target.get(), &other);
  EXPECT_EQ(bot.lastHitByPlayer, 1);
  EXPECT_EQ(bot.lastHitTimer, 1.5f);
  EXPECT_TRUE(bot.isPushingCat);
  EXPECT_EQ(bot.pushCatTimer, 0.1f);
  EXPECT_EQ(bot.bumpedTime, 4);
  EXPECT_EQ(bot.bumpedLimit, 6);
  EXPECT_EQ(bot.playerName, "Mochi");
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(bot.currentColor, (engine::Color{0.2f, 0.4f, 0.6f, 1.f}));
  EXPECT_EQ(bot.eulerAngleY, 90.f);
  EXPECT_EQ(bot.analogForce, engine::Vector2(0.f, 1.f));
  EXPECT_TRUE(bot.isDraggingBud);
}

// A bot gains and loses the frozen height with the switch, while the player's cat stays free to
// move vertically in both positions.
TEST_F(FactoryReset, ConstraintsHoldABotButNeverThePlayersCat) {
  constexpr int kUpright = engine::kFreezeRotationX | engine::kFreezeRotationZ;
  bot.ToggleConstraints(false);
  EXPECT_EQ(bot.rigidbodyRef->constraints, kUpright);
  bot.ToggleConstraints(true);
  EXPECT_EQ(bot.rigidbodyRef->constraints, kUpright | engine::kFreezePositionY);

  Bonkling& player = scene().Instantiate(*built.templates[0]);
  player.isMainCharacter = true;
  player.ToggleConstraints(false);
  // Switching off and then on would add the height flag on a bot; here it must change nothing.
  player.ToggleConstraints(true);
  EXPECT_EQ(player.rigidbodyRef->constraints, kUpright);
}

}  // namespace
