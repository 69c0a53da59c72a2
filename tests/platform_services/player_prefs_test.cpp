// The store's own rules, on the in-memory database the game's tests use.
#include "platform/services/player_prefs.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/log.h"

namespace engine {
namespace {

// PlayerPrefs is static state shared by the whole process, so each test opens its own in-memory
// database and closes it afterwards; otherwise a value left by one test could reach the next. log_
// is a member, so it exists before SetUp opens the store and outlives the Close in TearDown.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::OpenInMemory(); }
  void TearDown() override { PlayerPrefs::Close(); }
  Log::Capture log_;
};

TEST_F(PlayerPrefsTest, EachTypeReadsBackWhatWasSet) {
  PlayerPrefs::SetString("player", "Tiger|120|2|350.5|");
  PlayerPrefs::SetInt("coins", -42);
  // 0.25 is a power of two and exact in binary, so the equality below needs no tolerance.
  PlayerPrefs::SetFloat("volume", 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString("player"), "Tiger|120|2|350.5|");
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), -42);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
  EXPECT_TRUE(PlayerPrefs::IsSaving());
  EXPECT_EQ(log_.Count(LogLevel::kError), 0u);
}

TEST_F(PlayerPrefsTest, MissingKeysAndKeysOfAnotherTypeGiveTheDefault) {
  PlayerPrefs::SetString("text", "7");
  PlayerPrefs::SetInt("number", 7);
  PlayerPrefs::SetFloat("real", 7.5f);
  // Each row reads one key through all three getters. The defaults differ from the stored values,
  // so a fallback can't pass for a hit. For "number", HasKey is true and GetInt gives 7, yet
  // GetString gives "d" and GetFloat 2.5: a stored value is not converted, not even the text "7"
  // to an int.
  struct Case {
    const char* key;
    bool present;
    const char* asString;  // read with default "d"
    int asInt;             // read with default -1
    float asFloat;         // read with default 2.5
  };
  const Case cases[] = {
      {"absent", false, "d", -1, 2.5f},
      {"text", true, "7", -1, 2.5f},
      {"number", true, "d", 7, 2.5f},
      {"real", true, "d", -1, 7.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(PlayerPrefs::HasKey(c.key), c.present);
    EXPECT_EQ(PlayerPrefs::GetString(c.key, "d"), c.asString);
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(PlayerPrefs::GetFloat(c.key, 2.5f), c.asFloat);
  }
  EXPECT_EQ(PlayerPrefs::GetString("absent"), "");
  EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("absent"), 0.0f);
}

TEST_F(PlayerPrefsTest, SettingAnotherTypeReplacesTheValue) {
  PlayerPrefs::SetString("audio", "1,1,");
  // A key holds one value of one type, so the int takes the place of the string instead of sitting
  // beside it.
  PlayerPrefs::SetInt("audio", 3);
  EXPECT_EQ(PlayerPrefs::GetString("audio", "gone"), "gone");
  EXPECT_EQ(PlayerPrefs::GetInt("audio"), 3);
  PlayerPrefs::SetString("audio", "0,1,");
  EXPECT_EQ(PlayerPrefs::GetInt("audio", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("audio"), "0,1,");
}

TEST_F(PlayerPrefsTest, DeleteKeyRemovesOnlyThatKey) {
  PlayerPrefs::SetString("cats", "a,1,0|");
  PlayerPrefs::SetString("lastcat", "a");
  PlayerPrefs::DeleteKey("cats");
  // Deleting a key that isn't there must leave the others alone.
  PlayerPrefs::DeleteKey("never-set");
  EXPECT_FALSE(PlayerPrefs::HasKey("cats"));
  EXPECT_EQ(PlayerPrefs::GetString("cats", "default"), "default");
  EXPECT_EQ(PlayerPrefs::GetString("lastcat"), "a");
}

TEST_F(PlayerPrefsTest, DeleteAllEmptiesTheStoreAndItStaysUsable) {
  PlayerPrefs::SetString("player", "Tiger|");
  PlayerPrefs::SetInt("coins", 5);
  PlayerPrefs::DeleteAll();
  EXPECT_TRUE(PlayerPrefs::Keys().empty());
  EXPECT_FALSE(PlayerPrefs::HasKey("player"));
  // A write after DeleteAll shows that it removes the entries without closing the store.
  PlayerPrefs::SetString("player", "Lion|");
  EXPECT_EQ(PlayerPrefs::GetString("player"), "Lion|");
}

TEST_F(PlayerPrefsTest, KeysAreListedInOrder) {
  // Inserted out of alphabetical order, so a listing in insertion order would fail.
  for (const char* key : {"notification", "audio", "player", "cats"}) {
    PlayerPrefs::SetString(key, "x");
  }
  EXPECT_EQ(PlayerPrefs::Keys(),
            (std::vector<std::string>{"audio", "cats", "notification", "player"}));
}

TEST_F(PlayerPrefsTest, AwkwardKeysAndValuesAreKeptExactly) {
  // Keys and values reach SQLite only as bound parameters; none of this may change a byte.
  const std::string values[] = {"",
                                "it's",
                                "a'); DROP TABLE prefs; --",
                                std::string("nul\0inside", 10),
                                "猫|ねこ|🐱",
                                std::string(100000, 'x')};
  // Each value is also its own key, so both sides get the same bytes. The explicit length 10 above
  // keeps what follows the nul.
  for (const std::string& value : values) PlayerPrefs::SetString(value, value);
  for (const std::string& value : values) {
    EXPECT_TRUE(PlayerPrefs::HasKey(value));
    // The non-empty default matters for the empty value: a lost key would otherwise read as "" and
    // look right.
    EXPECT_EQ(PlayerPrefs::GetString(value, "missing"), value);
  }
  EXPECT_EQ(log_.Count(LogLevel::kError), 0u);
}

TEST_F(PlayerPrefsTest, CloseForgetsEverythingAndAStoreNeverOpenedStillWorks) {
  PlayerPrefs::SetString("player", "Tiger|");
  // TearDown calls Close again, so Close has to accept a store that is already closed.
  PlayerPrefs::Close();
  EXPECT_FALSE(PlayerPrefs::HasKey("player"));
  EXPECT_FALSE(PlayerPrefs::IsSaving());
  // A game test that never opened the store must not crash or lose a value within its run.
  PlayerPrefs::SetInt("coins", 9);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 9);
  EXPECT_EQ(log_.Count(LogLevel::kError), 0u);
}

TEST_F(PlayerPrefsTest, OpeningInMemoryAgainStartsEmpty) {
  PlayerPrefs::SetString("player", "Tiger|");
  // Reopens with no Close in between; the earlier contents must go all the same.
  PlayerPrefs::OpenInMemory();
  EXPECT_FALSE(PlayerPrefs::HasKey("player"));
  EXPECT_TRUE(PlayerPrefs::IsSaving());
}

}  // namespace
}  // namespace engine
