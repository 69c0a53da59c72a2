// A bad content file is refused as a whole, with the file, the field and the reason; no input
// makes the loader throw or crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/content_data.h"
#include "content/content_location.h"

namespace {

using nlohmann::json;

// Opened in binary so the bytes reach the tests unchanged. A file that cannot be opened gives an
// empty string here, not an error.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file is read on the first call and kept for the rest of the run, as the loops below use it
// many times. Callers get a const reference and must copy the text before changing it.
const std::string& ShippedText() {
  static const std::string text = ReadText(content::BuiltInContentPath());
  return text;
}

// Parses afresh on each call, so a test may damage its copy without touching the next one. Throws
// if the shipped file is not valid JSON, which fails the calling test.
json Shipped() {
  return json::parse(ShippedText());
}

// One way to spoil the shipped content and the refusal it must cause. breakIt edits a fresh copy
// in place; path has to match the field in the message in full, while reason may be just a piece
// of the text.
struct Broken {
  const char* name;
  std::function<void(json&)> breakIt;
  const char* path;    // the field named in the message
  const char* reason;  // part of the reason
};

// Writing through a pointer creates an object key that is not there yet, which is how the unknown
// field cases add theirs. value is taken by copy, so it may come from the same root that is being
// changed.
void Set(json& root, const char* pointer, json value) {
  root[json::json_pointer(pointer)] = value;
}
// Erasing a key that is absent changes nothing, so a misspelt key would leave the content valid
// and show up as a case that was not refused.
void Remove(json& root, const char* parent, const char* key) {
  root[json::json_pointer(parent)].erase(key);
}
// Keeps the first size entries. size must not exceed the list's length, or the iterator would lie
// past the end. The cast is there because iterator offsets are signed.
void Truncate(json& root, const char* pointer, std::size_t size) {
  auto& list = root[json::json_pointer(pointer)];
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(size), list.end());
}

// The list at `pointer` made `count` entries long with copies of its first.
void Repeat(json& root, const char* pointer, std::size_t count) {
  auto& list = root[json::json_pointer(pointer)];
  // Copied before the list is emptied, because a reference to the entry would not survive the next
  // line.
  const json first = list.at(0);
  // The copies share their ids and positions too. The count therefore has to be refused before
  // duplicates are looked for: 65 equal maps must give "at most 64", not "duplicate map id".
  list = json::array();
  for (std::size_t i = 0; i < count; ++i) list.push_back(first);
}

// Each row relies on the rest of the shipped file being valid, so its one fault is the one
// reported. Indexes point at particular shipped entries: cats[9], for instance, has to be a cat
// sold as an item. Counts such as "(6)" follow from the shipped maxEnemyCount of 5 plus 1 for the
// player, so changing the shipped file can mean changing rows here.
const Broken kBrokenFiles[] = {
    // Reminders.
    {"reminder at the start itself", [](json& r) { Set(r, "/reminders/firstNotiTime", 0); },
     "reminders.firstNotiTime", "must lie in 1.."},
    {"reminder beyond a year", [](json& r) { Set(r, "/reminders/thirdNotiTime", 40000000); },
     "reminders.thirdNotiTime", "must lie in 1.."},
    {"missing reminder time", [](json& r) { Remove(r, "/reminders", "secondNotiTime"); },
     "reminders.secondNotiTime", "missing"},
    // Cats.
    {"unknown unlock type", [](json& r) { Set(r, "/cats/3/unlockType", "GOLD"); },
     "cats[3].unlockType", "unknown unlock type \"GOLD\""},
    {"rarity as text", [](json& r) { Set(r, "/cats/2/rarity", "1"); }, "cats[2].rarity",
     "expected a whole number"},
    {"fractional cost", [](json& r) { Set(r, "/cats/1/cost", 2.5); }, "cats[1].cost",
     "expected a whole number"},
    {"duplicate cat id", [](json& r) { Set(r, "/cats/4/id", "KIT_0"); }, "cats[4].id",
     "duplicate cat id \"KIT_0\""},
    {"separator in cat id", [](json& r) { Set(r, "/cats/2/id", "SIA|2"); }, "cats[2].id",
     "must not hold '|' or ','"},
    {"unknown cat field", [](json& r) { Set(r, "/cats/2/speedy", 3); }, "cats[2].speedy",
     "unknown field"},
    {"reference from content", [](json& r) { Set(r, "/cats/2/agent", nullptr); }, "cats[2].agent",
     "references are not set from content"},
    {"working state in a template", [](json& r) { Set(r, "/cats/2/lastHitTimer", 1.0); },
     "cats[2].lastHitTimer", "working state"},
    {"missing unlock type", [](json& r) { Remove(r, "/cats/2", "unlockType"); },
     "cats[2].unlockType", "missing"},
    {"missing cat name", [](json& r) { Remove(r, "/cats/1", "catName"); }, "cats[1].catName",
     "missing"},
    {"first cat locked",
     [](json& r) {
       // Type and cost are set as well, so that this is an otherwise proper coin cat. With owned
       // alone at 0, the refusal could be about a cat that nothing unlocks instead of about the
       // first cat.
       Set(r, "/cats/0/unlockType", "COIN");
       Set(r, "/cats/0/cost", 100);
       Set(r, "/cats/0/owned", 0);
     },
     "cats[0].owned", "the first cat must be owned"},
    {"locked cat nothing unlocks", [](json& r) { Set(r, "/cats/1/unlockType", "NONE"); },
     "cats[1].owned", "nothing unlocks it"},
    {"free coin cat", [](json& r) { Set(r, "/cats/1/cost", 0); }, "cats[1].cost",
     "cost of at least 1"},
    {"rank beyond the table", [](json& r) { Set(r, "/cats/5/maxProgress", 12); },
     "cats[5].maxProgress", "rank 12"},
    {"coin item on a cat", [](json& r) { Set(r, "/cats/9/iapID", "com.tarnwick.coinst1"); },
     "cats[9].iapID", "unknown item"},
    {"IAP cat without item", [](json& r) { Set(r, "/cats/9/iapID", ""); }, "cats[9].iapID",
     "needs the id of the item"},
    {"progress target of zero", [](json& r) { Set(r, "/cats/3/maxProgress", 0); },
     "cats[3].maxProgress", "at least 1"},
    {"owned flag of two", [](json& r) { Set(r, "/cats/3/owned", 2); }, "cats[3].owned",
     "must lie in 0..1"},
    {"locked cat without description", [](json& r) { Remove(r, "/cats/3", "unlockDescription"); },
     "cats[3].unlockDescription", "missing"},
    {"idle range upside down",
     [](json& r) {
       // Two numbers in braces become a JSON array. The row for a range of one number spells out
       // json::array, since compilers differ on whether a single braced value becomes a list or
       // the bare value.
       Set(r, "/cats/2/idleTimerMinMax", {3.0, 1.0});
     },
     "cats[2].idleTimerMinMax", "minimum lies above the maximum"},
    {"idle range of one number",
     [](json& r) { Set(r, "/cats/2/idleTimerMinMax", json::array({3.0})); },
     "cats[2].idleTimerMinMax", "expected [x, y]"},
    {"list entry of the wrong type",
     [](json& r) {
       // The first entry is valid, so the message must point at the faulty element, index 1, and
       // not merely at the list.
       Set(r, "/cats/2/bonklingAnimName", json::array({"Idle", 3}));
     },
     "cats[2].bonklingAnimName[1]", "expected a string"},
    {"unknown pattern", [](json& r) { Set(r, "/cats/2/look/pattern", "spotty"); },
     "cats[2].look.pattern", "unknown pattern \"spotty\""},
    {"unknown accessory", [](json& r) { Set(r, "/cats/2/look/accessory", "monocle"); },
     "cats[2].look.accessory", "unknown accessory \"monocle\""},
    {"accessory colour by name", [](json& r) { Set(r, "/cats/2/look/accessoryColor", "red"); },
     "cats[2].look.accessoryColor", "expected a colour"},
    {"colour by name", [](json& r) { Set(r, "/cats/2/look/furColor", "orange"); },
     "cats[2].look.furColor", "expected a colour"},
    {"unknown look field", [](json& r) { Set(r, "/cats/2/look/whiskers", 12); },
     "cats[2].look.whiskers", "unknown field"},
    {"no rarity 1 cat for special bots",
     [](json& r) {
       // No single cat is at fault when all of them have rarity 0, so the message names the list
       // and not an entry.
       for (auto& cat : r["cats"]) cat["rarity"] = 0;
     },
     "cats", "rarity 1"},
    {"cats not a list", [](json& r) { Set(r, "/cats", json::object()); }, "cats",
     "expected a list"},
    // Names, colours and flags.
    {"too few names", [](json& r) { Truncate(r, "/enemyNames", 4); }, "enemyNames",
     "needs at least maxEnemyCount+1 (6) names, has 4"},
    {"duplicate name", [](json& r) { Set(r, "/enemyNames/3", r["enemyNames"][0]); },
     "enemyNames[3]", "duplicate name"},
    {"blank name", [](json& r) { Set(r, "/enemyNames/2", "  "); }, "enemyNames[2]",
     "must not be empty"},
    {"bad hex colour", [](json& r) { Set(r, "/catColor/2", "#GG0000"); }, "catColor[2]",
     "expected a colour"},
    {"more bots than colours", [](json& r) { Set(r, "/tuning/maxEnemyCount", 9); }, "catColor",
     "needs at least maxEnemyCount+1 (10) colours"},
    {"flag beyond the flags", [](json& r) { Set(r, "/enemyFlag/0", 99); }, "enemyFlag[0]",
     "flag 99 out of range"},
    {"no flag", [](json& r) { Set(r, "/enemyFlag", json::array()); }, "enemyFlag",
     "needs at least 1 flag"},
    // Maps and their order.
    {"sequence index out of range", [](json& r) { Set(r, "/mapSequence/3", 7); }, "mapSequence[3]",
     "map sequence index 7 out of range"},
    {"negative sequence index", [](json& r) { Set(r, "/mapSequence/0", -1); }, "mapSequence[0]",
     "out of range"},
    {"sequence as text", [](json& r) { Set(r, "/mapSequence", "0,1"); }, "mapSequence",
     "expected a list"},
    {"empty sequence", [](json& r) { Set(r, "/mapSequence", json::array()); }, "mapSequence",
     "needs at least 1"},
    {"unknown shape", [](json& r) { Set(r, "/maps/1/shape", "oval"); }, "maps[1].shape",
     "unknown platform shape \"oval\""},
    {"spawn point over the sea",
     [](json& r) {
       // Far out on x but still at height 0, so the position is refused for lying off the platform
       // and not for its height.
       Set(r, "/maps/0/spawnPoints/2", {50.0, 0.0, 0.0});
     },
     "maps[0].spawnPoints[2]", "off the platform"},
    {"spawn point on the rim",
     [](json& r) {
       // Taken from the map's own size so the case survives a resized map. A size of 10 would put
       // the point at 9.8: still on the platform, but too close to the rim for a cat.
       const float edge = r["maps"][0]["size"].get<float>() - 0.2f;
       Set(r, "/maps/0/spawnPoints/2", {edge, 0.0, 0.0});
     },
     "maps[0].spawnPoints[2]", "too near the edge"},
    {"spawn point floating", [](json& r) { Set(r, "/maps/0/spawnPoints/2/1", 3.0); },
     "maps[0].spawnPoints[2]", "platform top"},
    {"two cats on one spot",
     [](json& r) { Set(r, "/maps/0/spawnPoints/1", r["maps"][0]["spawnPoints"][0]); },
     "maps[0].spawnPoints[1]", "overlaps spawnPoints[0]"},
    {"cat inside an obstacle",
     [](json& r) { Set(r, "/maps/0/spawnPoints/0", r["maps"][0]["obstacles"][0]["position"]); },
     "maps[0].spawnPoints[0]", "overlaps obstacles[0]"},
    {"too few spawn points", [](json& r) { Truncate(r, "/maps/2/spawnPoints", 5); },
     "maps[2].spawnPoints", "needs at least maxEnemyCount+1 (6) spawn points, has 5"},
    {"unknown obstacle", [](json& r) { Set(r, "/maps/2/obstacles/0/kind", "anvil"); },
     "maps[2].obstacles[0].kind", "unknown obstacle kind \"anvil\""},
    {"obstacle without power", [](json& r) { Remove(r, "/maps/2/obstacles/1", "bumpPower"); },
     "maps[2].obstacles[1].bumpPower", "missing"},
    {"obstacle in the sea",
     [](json& r) {
       Set(r, "/maps/1/obstacles/0/position", {0.0, 0.0, 30.0});
     },
     "maps[1].obstacles[0].position", "off the platform"},
    {"duplicate map id", [](json& r) { Set(r, "/maps/1/id", r["maps"][0]["id"]); }, "maps[1].id",
     "duplicate map id"},
    {"tiny island", [](json& r) { Set(r, "/maps/0/size", 0.1); }, "maps[0].size", "must lie in"},
    {"map colour missing", [](json& r) { Remove(r, "/maps/3", "seaColor"); }, "maps[3].seaColor",
     "missing"},
    // Ranks and rewards.
    {"ranks out of order", [](json& r) { Set(r, "/rankDb/4/expReq", 100); }, "rankDb[4].expReq",
     "must be above the previous rank's"},
    {"no ranks", [](json& r) { Set(r, "/rankDb", json::array()); }, "rankDb",
     "needs at least 1 rank"},
    {"more special bots than bots", [](json& r) { Set(r, "/rankDb/9/specialAmount", 6); },
     "rankDb[9].specialAmount", "must lie in 0..5"},
    {"badge of nine stars", [](json& r) { Set(r, "/rankDb/2/rankSprite/stars", 9); },
     "rankDb[2].rankSprite.stars", "must lie in 0..5"},
    {"rank without badge", [](json& r) { Remove(r, "/rankDb/2", "rankSprite"); },
     "rankDb[2].rankSprite", "missing"},
    {"duplicate rank id", [](json& r) { Set(r, "/rankDb/3/id", r["rankDb"][1]["id"]); },
     "rankDb[3].id", "duplicate rank id"},
    {"too few rewards", [](json& r) { Truncate(r, "/matchRewardRank", 5); }, "matchRewardRank",
     "needs at least maxEnemyCount+1 (6) rewards"},
    {"reward as text", [](json& r) { Set(r, "/matchRewardRank/0/expAmount", "lots"); },
     "matchRewardRank[0].expAmount", "expected a number"},
    {"negative reward", [](json& r) { Set(r, "/matchRewardRank/5/coinAmount", -5); },
     "matchRewardRank[5].coinAmount", "must be at least 0"},
    {"too few place texts", [](json& r) { Truncate(r, "/resultRankingNameString", 2); },
     "resultRankingNameString", "needs at least maxEnemyCount+1"},
    // Tuning and addresses.
    {"bot count as text", [](json& r) { Set(r, "/tuning/maxEnemyCount", "5"); },
     "tuning.maxEnemyCount", "expected a whole number"},
    {"no bots", [](json& r) { Set(r, "/tuning/maxEnemyCount", 0); }, "tuning.maxEnemyCount",
     "must lie in 1..15"},
    {"no tuning", [](json& r) { r.erase("tuning"); }, "tuning", "missing"},
    {"camera offset of two numbers",
     [](json& r) {
       Set(r, "/tuning/defaultOffset", {0.0, 9.0});
     },
     "tuning.defaultOffset", "expected [x, y, z]"},
    {"rate prompt counts falling",
     [](json& r) {
       // The second number is the one named, because 3 fails to rise above the 8 before it.
       Set(r, "/tuning/matchPlayedToShowRateApp", {8, 3});
     },
     "tuning.matchPlayedToShowRateApp[1]", "must rise"},
    {"plain http store page", [](json& r) { Set(r, "/addresses/storePage", "http://example.com"); },
     "addresses.storePage", "https://"},
    {"address without host", [](json& r) { Set(r, "/addresses/customerService", "https://"); },
     "addresses.customerService", "host name"},
    {"address with a space",
     [](json& r) { Set(r, "/addresses/customerService", "https://example.com/a b"); },
     "addresses.customerService", "spaces"},
    {"unknown section", [](json& r) { r["extras"] = 1; }, "extras", "unknown field \"extras\""},
    // The shop's items.
    {"no items", [](json& r) { r.erase("items"); }, "items", "missing"},
    {"a coin page item missing",
     [](json& r) { Set(r, "/items/1/id", "com.tarnwick.other"); }, "items",
     "missing the coin page's item \"com.tarnwick.starpack\""},
    {"duplicate item id", [](json& r) { Set(r, "/items/2/id", r["items"][0]["id"]); },
     "items[2].id", "duplicate item id"},
    {"unknown item kind", [](json& r) { Set(r, "/items/0/iapType", 5); }, "items[0].iapType",
     "must lie in 0..4"},
    {"separator in item id", [](json& r) { Set(r, "/items/0/id", "a|b"); }, "items[0].id",
     "must not hold '|'"},
    {"negative coin amount", [](json& r) { Set(r, "/items/0/multiplier", -1); },
     "items[0].multiplier", "must be at least 0"},
    // The daily missions.
    {"no missions", [](json& r) { r.erase("missions"); }, "missions", "missing"},
    {"too few missions for the first start's",
     [](json& r) { Truncate(r, "/missions/allDailyMission", 4); }, "missions.allDailyMission",
     "needs at least 5 missions"},
    {"unknown mission type",
     [](json& r) { Set(r, "/missions/allDailyMission/2/missionType", "FLY"); },
     "missions.allDailyMission[2].missionType", "unknown mission type \"FLY\""},
    {"a target of nothing", [](json& r) { Set(r, "/missions/allDailyMission/1/maxProgress", 0); },
     "missions.allDailyMission[1].maxProgress", "must lie in"},
    {"duplicate mission id",
     [](json& r) { Set(r, "/missions/allDailyMission/3/missionId", r["missions"]["allDailyMission"][0]["missionId"]); },
     "missions.allDailyMission[3].missionId", "duplicate mission id"},
    {"separator in mission id",
     [](json& r) { Set(r, "/missions/allDailyMission/0/missionId", "A|B"); },
     "missions.allDailyMission[0].missionId", "must not hold '|'"},
    {"check time that is no time", [](json& r) { Set(r, "/missions/timeCheckerString", " noon"); },
     "missions.timeCheckerString", "time of day"},
    {"check time without its blank", [](json& r) { Set(r, "/missions/timeCheckerString", "04:00:00"); },
     "missions.timeCheckerString", "time of day"},
    {"a prize of nothing", [](json& r) { Set(r, "/missions/coinRewardAmount", 0); },
     "missions.coinRewardAmount", "must lie in"},
    // Counts no real game reaches, refused before they make start-up crawl.
    {"too many obstacles", [](json& r) { Repeat(r, "/maps/0/obstacles", 257); },
     "maps[0].obstacles", "holds 257 entries; at most 256"},
    {"too many spawn points", [](json& r) { Repeat(r, "/maps/1/spawnPoints", 257); },
     "maps[1].spawnPoints", "at most 256"},
    {"too many maps", [](json& r) { Repeat(r, "/maps", 65); }, "maps", "at most 64"},
    {"too many cats", [](json& r) { Repeat(r, "/cats", 257); }, "cats", "at most 256"},
    {"too many names", [](json& r) { Repeat(r, "/enemyNames", 1001); }, "enemyNames",
     "at most 1000"},
};

// The other tests start from this content. If it were refused by itself, their refusals would
// prove nothing about the faults they add.
TEST(ContentRefusal, ShippedFileLoadsAsTheBaseOfTheBrokenOnes) {
  std::string error;
  EXPECT_TRUE(content::LoadContentFromString(Shipped().dump(), "test.json", &error)) << error;
}

TEST(ContentRefusal, BrokenFilesNameTheFieldAndTheReason) {
  for (const Broken& broken : kBrokenFiles) {
    // A fresh copy for each row, so that faults do not pile up.
    json root = Shipped();
    broken.breakIt(root);
    std::string error;
    const auto loaded = content::LoadContentFromString(root.dump(2), "test.json", &error);
    EXPECT_FALSE(loaded.has_value()) << broken.name;
    // The colon after the path makes the match exact: a row that expects "cats" is not satisfied
    // by a message about "cats[2].id".
    const std::string expectedStart = std::string("test.json: ") + broken.path + ": ";
    // rfind with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(error.rfind(expectedStart, 0), 0u) << broken.name << "\n  got: " << error;
    EXPECT_NE(error.find(broken.reason), std::string::npos) << broken.name << "\n  got: " << error;
  }
}

// The inputs are well-formed JSON, so depth is the one thing wrong with their syntax tree, and a
// loader that recursed without a limit could run out of stack on the largest of them.
TEST(ContentRefusal, NestingDeeperThanContentNeedsIsRefusedWithTheFieldBeforeReading) {
  struct Case {
    const char* name;
    std::string text;
    const char* path;  // the field named in the message
  };
  // Gives balanced brackets: two levels make "[[]]".
  const auto nested = [](std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
  };
  // The compact dump has no blanks, so the search text below is found as written. It is 9
  // characters long, and adding 9 places the new field just inside the first cat's opening brace.
  std::string deepCat = Shipped().dump();
  // A cat entry with a field nested 40 levels down: cats[0].deep[0][0]...
  deepCat.replace(deepCat.find("\"cats\":[{") + 9, 0, "\"deep\":" + nested(40) + ",");
  // Each path is only the beginning of the one reported, as the real path runs on for many more
  // steps.
  const Case cases[] = {
      {"deep inside a cat entry", deepCat, "cats[0].deep[0][0]"},
      {"a million levels of lists", nested(1000000), "[0][0][0]"},
      {"objects in objects",
       [] {
         // Every level wraps the next in an object with the single key a, and 1 sits in the
         // middle. The closing braces match the 100000 opened, so the text stays valid JSON.
         std::string text;
         for (int i = 0; i < 100000; ++i) text += "{\"a\":";
         return text + "1" + std::string(100000, '}');
       }(),
       "a.a.a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(content::LoadContentFromString(c.text, "test.json", &error));
    // No colon is added after the path here, unlike in the broken file test, because further steps
    // follow it. The output is cut to 300 characters to keep a failure readable.
    EXPECT_EQ(error.rfind(std::string("test.json: ") + c.path, 0), 0u) << error.substr(0, 300);
    EXPECT_NE(error.find("nested deeper than 32 levels"), std::string::npos)
        << error.substr(0, 300);
  }
  // The shipped file's own nesting is well within it.
  std::string error;
  EXPECT_TRUE(content::LoadContentFromString(ShippedText(), "test.json", &error)) << error;
}

TEST(ContentRefusal, TextThatIsNotContentIsRefused) {
  struct Case {
    std::string text;
    const char* reason;
  };
  // The last row has 200000 open brackets and no closing ones. It goes far beyond the depth limit,
  // yet the expected reason is the syntax: depth is reported for text that is otherwise complete.
  // An empty object is valid JSON and fails later, at the first section found missing.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{", "not valid JSON"},
      {"{\"tuning\": }", "not valid JSON"},
      {"{\"tuning\": {},}", "not valid JSON"},
      {"\xff\xfe{}", "not valid JSON"},
      {"{\"enemyNames\": [\"\xc3\x28\"]}", "not valid JSON"},  // broken UTF-8 in a string
      {"[]", "expected an object"},
      {"null", "expected an object"},
      {"42", "expected an object"},
      {"{}", "tuning: missing"},
      {std::string(200000, '['), "not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(content::LoadContentFromString(c.text, "odd.json", &error))
        << c.text.substr(0, 40);
    EXPECT_EQ(error.rfind("odd.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text.substr(0, 40) << " -> " << error;
  }
}

// The text is edited instead of a parsed value, because a double ends near 1.8e308 and 1e999
// cannot be stored in one to be dumped again.
TEST(ContentRefusal, NumbersBeyondRangeAreRefused) {
  std::string text = Shipped().dump();
  const std::string from = "\"adGrowthSize\":3.0";
  const auto at = text.find(from);
  // Fails clearly if the shipped value is no longer 3.0; replacing at npos would throw instead.
  ASSERT_NE(at, std::string::npos);
  text.replace(at, from.size(), "\"adGrowthSize\":1e999");
  std::string error;
  EXPECT_FALSE(content::LoadContentFromString(text, "big.json", &error));
  EXPECT_NE(error.find("big.json"), std::string::npos) << error;
}

// Every cut of the file and bytes garbled throughout: refused with a message, or (rarely, when
// the garbling happens to make sense) loaded; never a throw or a crash.
TEST(ContentRefusal, TruncatedAndGarbledFilesNeverCrashTheLoader) {
  const std::string& text = ShippedText();
  // An empty or tiny file would let both loops pass with next to nothing tried.
  ASSERT_GT(text.size(), 1000u);
  // Cuts fall at 0, 13, 26 and so on. The bound stops short of dropping just the last byte, since
  // a file without its final newline would still be complete JSON and load.
  for (std::size_t length = 0; length + 1 < text.size(); length += 13) {
    std::string error;
    const auto loaded = content::LoadContentFromString(text.substr(0, length), "cut.json", &error);
    ASSERT_FALSE(loaded.has_value()) << "a cut at " << length << " loaded";
    ASSERT_EQ(error.rfind("cut.json: ", 0), 0u) << error;
  }
  // A char array filled from single characters has no terminator, so sizeof gives exactly the 10
  // entries. The zero byte among them is one of the replacements, not an end mark.
  const char replacements[] = {'"', '}', ']', '0', 'x', '\0', ',', '-', '\x80', ':'};
  std::size_t refused = 0, tries = 0;
  for (std::size_t at = 0; at < text.size(); at += 23) {
    std::string garbled = text;
    // Steps through the replacements in turn: offset 0 takes the first, 23 the second, and 230
    // starts over. Only one byte differs from the shipped text in each try.
    garbled[at] = replacements[(at / 23) % sizeof replacements];
    std::string error;
    const auto loaded = content::LoadContentFromString(garbled, "garbled.json", &error);
    ++tries;
    if (loaded) continue;
    ++refused;
    ASSERT_EQ(error.rfind("garbled.json: ", 0), 0u) << "at " << at << ": " << error;
  }
  // Some changes leave valid content, for instance one inside a descriptive text. Requiring more
  // than half to be refused shows that the garbling does reach the parser and the checks.
  EXPECT_GT(refused, tries / 2);
}

// Gives each test a real directory to load from. The process id in its name keeps test processes
// running side by side out of each other's files.
class ContentFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("ringpaw_content_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a failed clean-up cannot fail a test that
    // passed.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path Write(const char* name, const std::string& text) {
    const auto path = dir_ / name;
    // The stream is a temporary and closes at the end of this statement, so the text is in the
    // file before the path is handed to the loader.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(ContentFileTest, ProblemsOfTheFileItselfNameIt) {
  struct Case {
    std::filesystem::path path;
    const char* reason;
  };
  // Write runs while the table is being built, so both files exist before the first load. The
  // first path is never written, and the second is the directory itself.
  const Case cases[] = {
      {dir_ / "missing.json", "no such file"},
      {dir_, "is a directory"},
      {Write("truncated.json", ShippedText().substr(0, 500)), "not valid JSON"},
      {Write("wrong.json", "{\"tuning\": 5}"), "tuning: expected an object"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(content::LoadContent(c.path, &error)) << c.path;
    // When loading from disk, the full path takes the place of the short source name that the
    // string tests pass in.
    EXPECT_EQ(error.rfind(c.path.string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST_F(ContentFileTest, ACopyOfTheShippedFileLoadsFromAnywhere) {
  const auto path = Write("copy.json", ShippedText());
  std::string error;
  const auto loaded = content::LoadContent(path, &error);
  ASSERT_TRUE(loaded) << error;
  // The loaded data remembers where it came from, as the path it was given.
  EXPECT_EQ(loaded->source, path.string());
}

// The environment belongs to the whole process, so each test starts with the variable unset and
// the earlier value is put back afterwards. Otherwise a developer's own setting would change the
// results, and one test's setting would reach the next.
class ContentLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string before the variable is unset, because the pointer from getenv may not
    // outlast that call.
    if (const char* value = std::getenv(content::kContentEnvironmentVariable)) saved_ = value;
    ::unsetenv(content::kContentEnvironmentVariable);
  }
  void TearDown() override {
    if (saved_)
      ::setenv(content::kContentEnvironmentVariable, saved_->c_str(), 1);
    else
      ::unsetenv(content::kContentEnvironmentVariable);
  }
  // Empty when the variable was not set at all, which differs from being set to an empty string;
  // TearDown restores either state as it was.
  std::optional<std::string> saved_;
};

TEST_F(ContentLocationTest, BuiltInPathIsTheSourceTreesContentFile) {
  const auto path = content::BuiltInContentPath();
  EXPECT_TRUE(path.is_absolute()) << path;
  EXPECT_EQ(path.filename(), "content.json");
  EXPECT_EQ(path.parent_path().filename(), "data");
  EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
  // With no explicit path, no executable and the variable unset, only the build's own file is left
  // to choose.
  const auto resolved = content::ResolveContentPath();
  EXPECT_EQ(resolved.path, path);
  EXPECT_EQ(resolved.origin, "the build");
}

// Climbs the order of preference with the same executable path: first no installed file, then one
// beside it, then the environment on top. The executable itself is not created, since only its
// path is used to work out the prefix.
TEST_F(ContentLocationTest, AnInstalledGameReadsTheContentInstalledBesideIt) {
  namespace fs = std::filesystem;
  const fs::path prefix = fs::temp_directory_path() / ("ringpaw_prefix_" + std::to_string(::getpid()));
  fs::create_directories(prefix / "bin");
  const fs::path executable = prefix / "bin" / "ringpaw";
  EXPECT_EQ(content::InstalledContentPath(executable), prefix / "share" / "ringpaw" / "content.json");
  // Not installed yet: the source tree's file.
  EXPECT_EQ(content::ResolveContentPath({}, executable).origin, "the build");
  fs::create_directories(prefix / "share" / "ringpaw");
  // Resolving a path needs a file to be there but does not judge its content: the loader would
  // refuse this one for its missing tuning.
  std::ofstream(prefix / "share" / "ringpaw" / "content.json") << "{}";
  const auto installed = content::ResolveContentPath({}, executable);
  EXPECT_EQ(installed.origin, "the installation");
  EXPECT_EQ(installed.path, prefix / "share" / "ringpaw" / "content.json");
  // The environment still wins over the installation.
  ::setenv(content::kContentEnvironmentVariable, "/tmp/from-env.json", 1);
  EXPECT_EQ(content::ResolveContentPath({}, executable).path, "/tmp/from-env.json");
  // The checks above are EXPECTs, which let the test go on after a failure, so this clean-up is
  // still reached.
  fs::remove_all(prefix);
}

// The variable stays set while an explicit path is passed, so the third check shows a real contest
// between the two. The origin reported for the environment is the variable's own name.
TEST_F(ContentLocationTest, ExplicitPathWinsOverTheEnvironmentWhichWinsOverTheBuild) {
  ::setenv(content::kContentEnvironmentVariable, "/tmp/from-env.json", 1);
  EXPECT_EQ(content::ResolveContentPath().path, "/tmp/from-env.json");
  EXPECT_EQ(content::ResolveContentPath().origin, content::kContentEnvironmentVariable);
  EXPECT_EQ(content::ResolveContentPath("given.json").path, "given.json");
  ::setenv(content::kContentEnvironmentVariable, "", 1);  // empty counts as unset
  EXPECT_EQ(content::ResolveContentPath().path, content::BuiltInContentPath());
}

}  // namespace
