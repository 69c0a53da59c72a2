#pragma once
// The game's default content as plain data: what data/content.json holds once it has been
// read and checked. No scene objects here; the scene builders turn it into templates, maps
// and the managers' settings. A file that does not fit is refused as a whole, with a message
// naming the file, the field (a JSON path such as `cats[3].unlockType`) and the reason.
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cat/bonkling.h"
#include "collection/iap_item.h"
#include "content/cat_template.h"
#include "content/procedural/arena_meshes.h"
#include "content/procedural/platform_mesh.h"
#include "missions/daily_mission.h"
#include "platform/core/math.h"

namespace content {

// One cat template: what BuildCatTemplate needs, plus the template's own field values (unlock
// data, bot tuning, anything else of the cat's field list) to set on the built cat.
struct CatContent {
  CatTemplateSpec spec;
  // A JSON object of field name -> value, already checked against the cat's field list.
  std::shared_ptr<const nlohmann::json> fields;
};

// Sets the template's field values on a built cat (see ApplyFields).
bool ApplyCatFields(Bonkling& cat, const CatContent& content, std::string* error);

struct ObstacleContent {
  procedural::ObstacleKind kind = procedural::ObstacleKind::kMushroom;
  engine::Vector3 position{0.f};  // on the platform top, y = 0 at the obstacle's foot
  float yawDegrees = 0.f;
  float scale = 1.f;
  float bumpPower = 0.f;  // how hard it bounces a cat that runs into it
};

struct MapContent {
  std::string id;
  std::string name;
  procedural::PlatformShape shape = procedural::PlatformShape::kDisc;
  float size = 0.f;
  std::vector<ObstacleContent> obstacles;
  // One per cat at least (tuning.maxEnemyCount + 1), all on the platform, none overlapping.
  std::vector<engine::Vector3> spawnPoints;
  engine::Color skyColor;         // overhead
  engine::Color backgroundColor;  // the horizon and the main menu's backdrop
  engine::Color seaColor;
  engine::Color cloudColor;
};

// The picture of a rank: a round badge of this colour carrying this many stars.
struct RankBadgeLook {
  engine::Color color;
  int stars = 0;
};

struct RankContent {
  std::string id;
  std::string name;
  int expReq = 0;
  int specialAmount = 0;  // bots of rarity 1 per match at this rank; 0 or less: any rarity
  RankBadgeLook rankSprite;
};

struct RewardContent {
  int coinAmount = 0;
  float expAmount = 0.f;
};

// Numbers the game takes from the scene.
struct ContentTuning {
  int maxEnemyCount = 5;
  float adGrowthSize = 0.f;
  int grandPrixReward = 0;
  std::vector<int> matchPlayedToShowRateApp;  // ascending
  // The follow camera.
  engine::Vector3 defaultOffset{0.f};
  float offsetYIncrement = 0.f;
  float offsetZIncrement = 0.f;
  engine::Vector3 introOffset{0.f};
  // The shop's tints for owned and locked cats, and the spin of its carousel.
  engine::Color activeCatMatColor;
  engine::Color disableCatMatColor;
  float rotateDuration = 0.f;
  // The main menu's player name before and after the player changes it.
  engine::Color playerNameColorDefault;
  engine::Color playerNameColorChanged;
  int buildNumber = 1;  // shown after the version on the settings panel
};

// When the three reminders of every start come, in whole seconds after the start.
struct ContentReminders {
  int firstNotiTime = 0;
  int secondNotiTime = 0;
  int thirdNotiTime = 0;
};

struct ContentAddresses {
  std::string storePage;        // opened by the rate prompt
  std::string customerService;  // shown when the publisher's SDK gives none
};

// The sound catalogue: which named procedural sound each clip field of the audio manager plays,
// one sound per field here, and a list per field below (a random one of the list plays; the
// music by map index).
inline constexpr std::array<const char*, 28> kAudioClipFields = {
    "gameBGM",         "camIntroStinger", "winStinger",      "loseStinger",     "playButtonSFX",
    "buttonCloseSFX",  "countdownSFX",    "goSFX",           "mushroomBumpSFX", "critSFX",
    "dieSFX",          "growSFX",         "coinSpawnSFX",    "coinEndSFX",      "uiPopSFX",
    "notiSFX",         "rankUpSFX",       "rateSFX",         "skinScrollSFX",   "buyCatSFX",
    "dailyCollectSFX", "dailyShakeSFX",   "dailyTopOpenSFX", "doubleRewardSFX", "botBumpSFX",
    "botCritSFX",      "splashSFX",       "explodeSFX"};
inline constexpr std::array<const char*, 3> kAudioClipListFields = {"buttonSFX", "bumpSFX",
                                                                    "mapBGM"};

struct AudioContent {
  float bgmMaxVol = 1.f;
  float sfxMaxVol = 1.f;
  std::map<std::string, std::string, std::less<>> clips;  // field -> sound name
  std::map<std::string, std::vector<std::string>, std::less<>> clipLists;
};

// The daily missions: the catalogue (entry 4 is a first start's mission), the prize box's coins
// and the time of day at which a mission expires, as text appended to a date (" 04:00:00").
struct MissionContent {
  int coinRewardAmount = 0;
  std::string timeCheckerString;
  std::vector<DailyMission> allDailyMission;
};

struct ContentData {
  std::string source;  // the file (or name) it was read from
  ContentTuning tuning;
  ContentAddresses addresses;
  ContentReminders reminders;
  AudioContent audio;
  std::vector<CatContent> cats;  // roster order; the first is owned
  std::vector<MapContent> maps;
  std::vector<int> mapSequence;  // indices into maps
  std::vector<RankContent> rankDb;
  std::vector<RewardContent> matchRewardRank;        // by finishing place, 0 = first
  std::vector<std::string> resultRankingNameString;  // after the place number: "st", "nd"...
  std::vector<std::string> enemyNames;
  std::vector<engine::Color> catColor;
  std::vector<int> enemyFlag;  // procedural flag numbers; entry 0 is the home flag
  std::vector<IAPItem> items;  // the shop's items, each obtained with a rewarded video
  MissionContent missions;
};

// Reads and checks a content file. On failure returns nullopt and, if `error` is given, one
// line: "<file>: <field path>: <reason>". Never throws.
std::optional<ContentData> LoadContent(const std::filesystem::path& file, std::string* error);
// The same for text already in memory; `sourceName` stands for the file in messages.
std::optional<ContentData> LoadContentFromString(std::string_view text, std::string_view sourceName,
                                                 std::string* error);

}  // namespace content
