// The small sections of the content file: tuning numbers, the two addresses, the names,
// colours and flags of a match, the rank table and the reward table.
#include <nlohmann/json.hpp>
#include <algorithm>
#include <set>

#include "content/content_reader.h"
#include "content/json_values.h"
#include "content/procedural/flags.h"
#include "content/procedural/sound_library.h"

namespace content::loader {

namespace {

using nlohmann::json;

// The top of the range ReadRanksAndRewards allows for a badge; no stars at all is fine, six are
// refused.
constexpr int kMostBadgeStars = 5;

// Spells out how the needed count comes about, so the message points at the tuning number behind
// it: with maxEnemyCount 7 it gives "maxEnemyCount+1 (8)".
std::string PlacesNeeded(const ContentData& data) {
  return "maxEnemyCount+1 (" + std::to_string(data.tuning.maxEnemyCount + 1) + ")";
}

// A list of at least one entry per cat of a match.
bool PerCatList(Reader& r, const json& list, const std::string& path, const ContentData& data,
                const char* what) {
  // The minimum is 0 so that a short or empty list gets past this check and fails below instead,
  // where the message explains which tuning number asks for more entries.
  if (!r.Array(list, path, 0, what)) return false;
  // Rests on ReadTuning having run: maxEnemyCount 7 asks for 8 entries. A longer list passes, up
  // to the limit Array() sets.
  const auto needed = static_cast<std::size_t>(data.tuning.maxEnemyCount + 1);
  if (list.size() < needed) {
    return r.Fail(path, std::string("needs at least ") + PlacesNeeded(data) + " " + what +
                            ", has " + std::to_string(list.size()));
  }
  return true;
}

// "https://host/path" with a host and nothing that would break a link.
bool HttpsAddress(Reader& r, const std::string& path, const std::string& address) {
  constexpr std::string_view kScheme = "https://";
  if (address.rfind(kScheme, 0) != 0) return r.Fail(path, "must be an https:// address");
  const std::string rest = address.substr(kScheme.size());
  // With no slash, find() gives npos and substr() takes the whole rest. For a rest of "a.b/c" the
  // host is "a.b".
  const std::string host = rest.substr(0, rest.find('/'));
  // The empty test has to stand first, since front() and back() need a character to look at. A
  // host without a dot, such as "localhost", is refused.
  if (host.empty() || host.find('.') == std::string::npos || host.front() == '.' ||
      host.back() == '.')
    return r.Fail(path, "needs a host name after https://");
  // The host runs up to the first slash, so a port, a user name or a query placed right after it
  // ends up here and is refused: "a.b:80" fails on ':'.
  for (char c : host) {
    const bool fine = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '-';
    if (!fine) return r.Fail(path, std::string("host name holds '") + c + "'");
  }
  // The bytes are taken as unsigned so that those of UTF-8 text, 0x80 and up, count as above the
  // space. As signed chars they would be negative and be refused. This is the one check that the
  // path after the host gets.
  for (unsigned char c : rest) {
    if (c <= ' ' || c == 0x7f) return r.Fail(path, "must not hold spaces or control characters");
  }
  return true;
}

}  // namespace

// A failed read does not return at once: the Reader keeps the first problem and skips later reads,
// so the calls simply follow one another and r.ok() decides at the end. Values go into `data`
// before their limits are checked, so after a false return `data` may hold part of the section or
// a number out of range.
bool ReadTuning(Reader& r, const json& root, ContentData& data) {
  const json* tuning = r.Member(root, "", "tuning");
  if (!tuning) return false;
  const std::string p = "tuning";
  // A new tuning number needs its key in this list as well as a read below, or a content file that
  // holds it is refused as having an unknown key.
  if (!r.Object(*tuning, p,
                {"maxEnemyCount", "adGrowthSize", "grandPrixReward", "matchPlayedToShowRateApp",
                 "defaultOffset", "offsetYIncrement", "offsetZIncrement", "introOffset",
                 "activeCatMatColor", "disableCatMatColor", "rotateDuration",
                 "playerNameColorDefault", "playerNameColorChanged", "buildNumber"}))
    return false;
  ContentTuning& t = data.tuning;
  // The && runs the limit check only on a number that was really read. The lists that need an
  // entry per cat, and the ranks' specialAmount, are later measured against this count.
  r.Get(*tuning, p, "maxEnemyCount", t.maxEnemyCount) &&
      r.InLimits(Join(p, "maxEnemyCount"), "maxEnemyCount", t.maxEnemyCount);
  r.Get(*tuning, p, "adGrowthSize", t.adGrowthSize) &&
      r.InLimits(Join(p, "adGrowthSize"), "adGrowthSize", t.adGrowthSize);
  r.Get(*tuning, p, "grandPrixReward", t.grandPrixReward) &&
      r.InLimits(Join(p, "grandPrixReward"), "grandPrixReward", t.grandPrixReward);

  const std::string ratePath = Join(p, "matchPlayedToShowRateApp");
  // Both the member and its shape are settled in the condition; if either fails, the Reader has
  // noted it and the loop is passed over.
  if (const json* rate = r.Member(*tuning, p, "matchPlayedToShowRateApp");
      rate && r.Array(*rate, ratePath, 1, "match counts")) {
    for (std::size_t i = 0; i < rate->size() && r.ok(); ++i) {
      int count = 0;
      if (!r.Value((*rate)[i], At(ratePath, i), count) || !r.AtLeast(At(ratePath, i), count, 1))
        break;
      // Equal counts are refused too: 3, 8, 8 fails at entry [2]. The empty test keeps back() from
      // being called before there is a first entry.
      if (!t.matchPlayedToShowRateApp.empty() && count <= t.matchPlayedToShowRateApp.back())
        r.Fail(At(ratePath, i), "match counts must rise from one entry to the next");
      // Reached by an entry that did not rise as well; the loop condition then ends the loop, and
      // the false result tells the caller not to use the list.
      t.matchPlayedToShowRateApp.push_back(count);
    }
  }

  r.Get(*tuning, p, "defaultOffset", t.defaultOffset);
  r.Get(*tuning, p, "offsetYIncrement", t.offsetYIncrement);
  r.Get(*tuning, p, "offsetZIncrement", t.offsetZIncrement);
  r.Get(*tuning, p, "introOffset", t.introOffset);
  r.Get(*tuning, p, "activeCatMatColor", t.activeCatMatColor);
  r.Get(*tuning, p, "disableCatMatColor", t.disableCatMatColor);
  // Zero is allowed, and there is no upper limit beyond what an int holds.
  r.Get(*tuning, p, "buildNumber", t.buildNumber) &&
      r.AtLeast(Join(p, "buildNumber"), t.buildNumber, 0);
  r.Get(*tuning, p, "rotateDuration", t.rotateDuration) &&
      r.InLimits(Join(p, "rotateDuration"), "rotateDuration", t.rotateDuration);
  r.Get(*tuning, p, "playerNameColorDefault", t.playerNameColorDefault);
  r.Get(*tuning, p, "playerNameColorChanged", t.playerNameColorChanged);
  return r.ok();
}

bool ReadAddresses(Reader& r, const json& root, ContentData& data) {
  const json* addresses = r.Member(root, "", "addresses");
  if (!addresses) return false;
  const std::string p = "addresses";
  if (!r.Object(*addresses, p, {"storePage", "customerService"})) return false;
  // The address is checked in place after it is stored; the && keeps a missing or non-text member
  // from being reported as a bad address as well.
  r.Get(*addresses, p, "storePage", data.addresses.storePage) &&
      HttpsAddress(r, Join(p, "storePage"), data.addresses.storePage);
  r.Get(*addresses, p, "customerService", data.addresses.customerService) &&
      HttpsAddress(r, Join(p, "customerService"), data.addresses.customerService);
  return r.ok();
}

bool ReadReminders(Reader& r, const json& root, ContentData& data) {
  const json* reminders = r.Member(root, "", "reminders");
  if (!reminders) return false;
  const std::string p = "reminders";
  if (!r.Object(*reminders, p, {"firstNotiTime", "secondNotiTime", "thirdNotiTime"})) return false;
  // A reminder due at the start itself, or more than a year on, would bring nobody back.
  constexpr double kSoonest = 1;
  // In seconds: 365 days come to 31,536,000, which fits an int. It is a double because Within()
  // compares doubles.
  constexpr double kLatest = 365.0 * 24 * 3600;
  // Each key is paired with the place its number goes, so the loop below can read, store and name
  // the path in messages from one row.
  const std::pair<const char*, int*> delays[] = {
      {"firstNotiTime", &data.reminders.firstNotiTime},
      {"secondNotiTime", &data.reminders.secondNotiTime},
      {"thirdNotiTime", &data.reminders.thirdNotiTime}};
  for (const auto& [key, value] : delays) {
    r.Get(*reminders, p, key, *value) && r.Within(Join(p, key), *value, kSoonest, kLatest);
  }
  return r.ok();
}

// Needs data.maps to be filled already, because the last check counts the map tracks against it.
// With no maps read yet that count is 0 and any track list would pass.
bool ReadAudio(Reader& r, const json& root, ContentData& data) {
  const json* audio = r.Member(root, "", "audio");
  if (!audio) return false;
  const std::string p = "audio";
  if (!r.Object(*audio, p, {"bgmMaxVol", "sfxMaxVol", "clips"})) return false;
  AudioContent& a = data.audio;
  r.Get(*audio, p, "bgmMaxVol", a.bgmMaxVol) && r.Within(Join(p, "bgmMaxVol"), a.bgmMaxVol, 0, 1);
  r.Get(*audio, p, "sfxMaxVol", a.sfxMaxVol) && r.Within(Join(p, "sfxMaxVol"), a.sfxMaxVol, 0, 1);
  // After a bad volume the clips are not looked up at all, and the null pointer leads to the same
  // early return as a missing member.
  const json* clips = r.ok() ? r.Member(*audio, p, "clips") : nullptr;
  if (!clips) return false;
  const std::string cp = Join(p, "clips");
  // Single clips first, then the lists. The one vector serves both to spot unknown keys and to
  // drive the reading. Object() takes its keys as an initializer_list, which cannot be built from
  // these run-time tables, so the key check is made by hand here.
  std::vector<std::string> keys(kAudioClipFields.begin(), kAudioClipFields.end());
  keys.insert(keys.end(), kAudioClipListFields.begin(), kAudioClipListFields.end());
  if (!clips->is_object()) return r.Object(*clips, cp, {});  // names what was found instead
  // Runs before any clip is read, so a misspelt field is reported as unknown rather than as the
  // right one missing.
  for (const auto& [key, member] : clips->items()) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
      return r.Fail(Join(cp, key), "unknown field \"" + key + "\"");
  }
  // Looks the name up in the sound library while loading, so a wrong name fails here with its path
  // instead of at the moment the sound is wanted.
  auto sound = [&r](const json& value, const std::string& path, std::string& name) {
    if (!r.Value(value, path, name)) return false;
    if (!procedural::HasSound(name))
      return r.Fail(path, "no sound is called " + json_values::Quote(name));
    return true;
  };
  // No clip field is optional: Member() is called without the optional flag, so an absent one
  // fails the section.
  for (const std::string& field : keys) {
    const std::string fp = Join(cp, field);
    const json* value = r.Member(*clips, cp, field.c_str());
    if (!value) return false;
    // The table a field comes from decides its shape: one sound name, or an array of at least one.
    const bool isList = std::find(kAudioClipListFields.begin(), kAudioClipListFields.end(),
                                  field) != kAudioClipListFields.end();
    if (!isList) {
      std::string name;
      if (!sound(*value, fp, name)) return false;
      a.clips[field] = name;
      continue;
    }
    if (!r.Array(*value, fp, 1, "sound names")) return false;
    // Names are added in file order, so the track at mapBGM[2] in the file stays at index 2.
    std::vector<std::string>& names = a.clipLists[field];
    for (std::size_t i = 0; i < value->size(); ++i) {
      std::string name;
      if (!sound((*value)[i], At(fp, i), name)) return false;
      names.push_back(std::move(name));
    }
  }
  // The match set-up fades to the chosen map's own track.
  const std::size_t tracks = a.clipLists["mapBGM"].size();
  // Spare tracks are accepted. With 3 maps, 2 tracks fail with "needs one track per map (3), has
  // 2", while 4 pass.
  if (tracks < data.maps.size()) {
    return r.Fail(Join(cp, "mapBGM"), "needs one track per map (" +
                                          std::to_string(data.maps.size()) + "), has " +
                                          std::to_string(tracks));
  }
  return r.ok();
}

// Rests on ReadTuning for the length of the names and colours. Once one list fails, the Reader's
// noted problem makes the lists after it be skipped, so the first message is the one that stays.
bool ReadMatchLists(Reader& r, const json& root, ContentData& data) {
  if (const json* names = r.Member(root, "", "enemyNames");
      names && PerCatList(r, *names, "enemyNames", data, "names")) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < names->size() && r.ok(); ++i) {
      std::string name;
      if (!r.Value((*names)[i], At("enemyNames", i), name) ||
          !r.NotEmpty(At("enemyNames", i), name))
        break;
      // insert() keeps its own copy, so moving the name into `data` below does not disturb the
      // set. Names that differ only in case count as different.
      if (!seen.insert(name).second)
        r.Fail(At("enemyNames", i), "duplicate name " + json_values::Quote(name));
      data.enemyNames.push_back(std::move(name));
    }
  }
  if (const json* colors = r.Member(root, "", "catColor");
      colors && PerCatList(r, *colors, "catColor", data, "colours")) {
    for (std::size_t i = 0; i < colors->size() && r.ok(); ++i) {
      engine::Color color;
      if (r.Value((*colors)[i], At("catColor", i), color)) data.catColor.push_back(color);
    }
  }
  // Unlike the names and colours, one flag is enough here; the list may be shorter than the number
  // of cats, and a flag may come twice.
  if (const json* flags = r.Member(root, "", "enemyFlag");
      flags && r.Array(*flags, "enemyFlag", 1, "flag")) {
    const int flagCount = procedural::FlagCount();
    for (std::size_t i = 0; i < flags->size() && r.ok(); ++i) {
      int flag = 0;
      if (!r.Value((*flags)[i], At("enemyFlag", i), flag)) break;
      // Flags are indexes from 0. If FlagCount() gives 10, then 9 passes and 10 is refused with
      // "out of range (0 to 9)".
      if (flag < 0 || flag >= flagCount) {
        r.Fail(At("enemyFlag", i), "flag " + std::to_string(flag) + " out of range (0 to " +
                                       std::to_string(flagCount - 1) + ")");
      }
      data.enemyFlag.push_back(flag);
    }
  }
  return r.ok();
}

// The ranks are checked against each other as well as one by one, and the two lists after them
// need one entry per place. maxEnemyCount must therefore have been read before.
bool ReadRanksAndRewards(Reader& r, const json& root, ContentData& data) {
  if (const json* ranks = r.Member(root, "", "rankDb");
      ranks && r.Array(*ranks, "rankDb", 1, "rank")) {
    std::set<std::string> ids;
    for (std::size_t i = 0; i < ranks->size() && r.ok(); ++i) {
      const json& row = (*ranks)[i];
      const std::string p = At("rankDb", i);
      if (!r.Object(row, p, {"id", "name", "expReq", "specialAmount", "rankSprite"})) break;
      RankContent rank;
      r.Get(row, p, "id", rank.id) && r.NotEmpty(Join(p, "id"), rank.id);
      // The ok() test comes first so that an id that could not be read, still empty, is neither
      // put into the set nor reported as a duplicate.
      if (r.ok() && !ids.insert(rank.id).second)
        r.Fail(Join(p, "id"), "duplicate rank id " + json_values::Quote(rank.id));
      r.Get(row, p, "name", rank.name) && r.NotEmpty(Join(p, "name"), rank.name);
      r.Get(row, p, "expReq", rank.expReq) && r.AtLeast(Join(p, "expReq"), rank.expReq, 0);
      // Compares with the rank stored just before. The step must be a real rise: 0, 100, 100 fails
      // at rankDb[2].expReq. The first rank has nothing to beat and needs only to be 0 or more.
      if (r.ok() && !data.rankDb.empty() && rank.expReq <= data.rankDb.back().expReq) {
        r.Fail(Join(p, "expReq"), "must be above the previous rank's " +
                                      std::to_string(data.rankDb.back().expReq) +
                                      " (ranks in ascending expReq)");
      }
      // The upper bound comes from the tuning: with maxEnemyCount 7, a specialAmount of 8 is
      // refused.
      r.Get(row, p, "specialAmount", rank.specialAmount) &&
          r.Within(Join(p, "specialAmount"), rank.specialAmount, 0, data.tuning.maxEnemyCount);
      if (const json* badge = r.Member(row, p, "rankSprite")) {
        const std::string bp = Join(p, "rankSprite");
        r.Object(*badge, bp, {"color", "stars"}) &&
            r.Get(*badge, bp, "color", rank.rankSprite.color);
        // Stands apart from the chain above, so it is reached even when the badge was not a proper
        // object; the Reader then skips the read and the first problem is kept.
        r.Get(*badge, bp, "stars", rank.rankSprite.stars) &&
            r.Within(Join(bp, "stars"), rank.rankSprite.stars, 0, kMostBadgeStars);
      }
      // A row that failed is stored too, but the loop stops right after it and the ascending check
      // looks at back() only while all is well.
      data.rankDb.push_back(std::move(rank));
    }
  }
  // Row i belongs to place i of a match, so there must be a row for each cat: 8 rows for
  // maxEnemyCount 7. Either amount may be 0.
  if (const json* rewards = r.Member(root, "", "matchRewardRank");
      rewards && PerCatList(r, *rewards, "matchRewardRank", data, "rewards (one per place)")) {
    for (std::size_t i = 0; i < rewards->size() && r.ok(); ++i) {
      const json& row = (*rewards)[i];
      const std::string p = At("matchRewardRank", i);
      if (!r.Object(row, p, {"coinAmount", "expAmount"})) break;
      RewardContent reward;
      r.Get(row, p, "coinAmount", reward.coinAmount) &&
          r.AtLeast(Join(p, "coinAmount"), reward.coinAmount, 0);
      r.Get(row, p, "expAmount", reward.expAmount) &&
          r.AtLeast(Join(p, "expAmount"), reward.expAmount, 0);
      data.matchRewardRank.push_back(reward);
    }
  }
  if (const json* suffixes = r.Member(root, "", "resultRankingNameString");
      suffixes &&
      PerCatList(r, *suffixes, "resultRankingNameString", data, "place texts (one per place)")) {
    for (std::size_t i = 0; i < suffixes->size() && r.ok(); ++i) {
      std::string text;
      // An empty text is accepted here, unlike an enemy name, which goes through NotEmpty().
      if (r.Value((*suffixes)[i], At("resultRankingNameString", i), text))
        data.resultRankingNameString.push_back(std::move(text));
    }
  }
  return r.ok();
}

}  // namespace content::loader
