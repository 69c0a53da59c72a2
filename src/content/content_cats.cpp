// The cat templates of the content file. Each entry holds the template's id, name and look,
// and any field of the cat's own field list by name (unlock data, bot tuning). The fields are
// checked by applying them to a stand-alone cat, so the file is read with exactly the names
// and types the game declares.
#include <array>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "content/content_reader.h"
#include "content/field_json.h"
#include "content/json_values.h"

namespace content::loader {

namespace {

using nlohmann::json;
using UnlockType = Bonkling::UNLOCKTYPE;

// The cat's private working fields and those the game sets during play: no template sets
// them, so every cat starts a match from the same values.
constexpr std::array<std::string_view, 21> kWorkingFields = {
    "currentColor",       "playerName",      "isPushingCat",
    "pushCatTimer",       "bodyDefaultSize", "floatingUIDefaultSize",
    "landingFailed",      "isIdle",          "bumpedTime",
    "bumpedLimit",        "idleTarget",      "idleTimer",
    "lastHitByPlayer",    "lastHitTimer",    "lastHitLimit",
    "distanceFromGround", "groundedRange",   "grounded",
    "analogForce",        "eulerAngleY",     "isDraggingBud"};

// Every template says how it is unlocked and how its bot behaves.
constexpr std::array<const char*, 6> kRequiredFields = {
    "unlockType", "rarity", "owned", "maxProgress", "idleTimerMinMax", "bumpTimeMinMax"};

// The purchasable items that unlock cats; the coin item only ever gives coins.
constexpr std::array<std::string_view, 2> kCatUnlockItems = {"com.tarnwick.allaccess",
                                                             "com.tarnwick.starpack"};

// The three channels pass through an engine::Color, and its alpha is dropped on the way back. The
// colour starts from the value already in `out`, so a key that sets nothing leaves the look's own
// default as it was.
bool ReadColorRgb(Reader& r, const json& look, const std::string& path, const char* key,
                  glm::vec3& out) {
  engine::Color color{out.r, out.g, out.b, 1.f};
  if (!r.GetOptional(look, path, key, color)) return false;
  out = {color.r, color.g, color.b};
  return true;
}

// Turns a word into an enumerator by its place in `names`, so each list a caller passes must
// follow the declaration order of its enum. For the pattern list, "patched" is at index 2 and
// becomes the enumerator of value 2; a reordered list would still compile but give cats the wrong
// look.
template <class Enum>
bool ReadLookName(Reader& r, const json& look, const std::string& path, const char* key,
                  const char* label, std::initializer_list<const char*> names, Enum& out) {
  const json* value = r.Member(look, path, key, /*optional=*/true);
  // With no value to read, `out` keeps its default, and the answer depends only on whether the
  // reader already holds a failure.
  if (!value) return r.ok();
  int index = 0;
  if (!r.Name(*value, Join(path, key), label, names, index)) return false;
  out = static_cast<Enum>(index);
  return true;
}

bool ReadLook(Reader& r, const json& look, const std::string& path, procedural::CatLook& out) {
  // These nine keys are the same ones read below, so a new look key has to be added in both
  // places.
  if (!r.Object(
          look, path,
          {"furColor", "secondaryColor", "eyeColor", "pattern", "ears", "tail", "patternSeed",
           "accessory", "accessoryColor"}))
    return false;
  // The results of these calls are dropped on purpose: the reader remembers a failure, and r.ok()
  // at the end answers for all of them.
  ReadColorRgb(r, look, path, "furColor", out.furColor);
  ReadColorRgb(r, look, path, "secondaryColor", out.secondaryColor);
  ReadColorRgb(r, look, path, "eyeColor", out.eyeColor);
  ReadLookName(r, look, path, "pattern", "pattern", {"plain", "striped", "patched", "colorpoint"},
               out.pattern);
  ReadLookName(r, look, path, "ears", "ear shape", {"pointed", "rounded", "folded", "tufted"},
               out.ears);
  ReadLookName(r, look, path, "tail", "tail", {"long", "fluffy", "short", "curled"}, out.tail);
  ReadLookName(r, look, path, "accessory", "accessory",
               {"none", "collar", "bow", "scarf", "tophat", "crown", "flower", "glasses"},
               out.accessory);
  ReadColorRgb(r, look, path, "accessoryColor", out.accessoryColor);
  // The seed is read as a signed int so that a negative one can be refused before the cast; -1
  // would otherwise turn into 4294967295.
  int seed = 0;
  if (r.GetOptional(look, path, "patternSeed", seed) &&
      r.AtLeast(Join(path, "patternSeed"), seed, 0))
    out.patternSeed = static_cast<std::uint32_t>(seed);
  return r.ok();
}

// Here x is the minimum and y the maximum. Equal ends pass, so {2, 2} is a fixed time while {3, 2}
// is refused; the two checks together also keep the maximum from being negative.
bool MinMax(Reader& r, const std::string& path, engine::Vector2 range) {
  if (range.x < 0.f) return r.Fail(path, "the minimum must not be negative");
  if (range.x > range.y) return r.Fail(path, "the minimum lies above the maximum");
  return true;
}

// The unlock data must describe a cat the player can actually get.
bool CheckUnlock(Reader& r, const std::string& p, const Bonkling& cat, const json& entry,
                 const ContentData& data) {
  // The values come from the cat after its fields were applied, so defaults are checked too.
  // ReadCats later uses rarity as an index into an array of two, so the limits for rarity must
  // stay within 0 and 1.
  for (const auto& [field, value] :
       {std::pair<const char*, int>{"rarity", cat.rarity}, {"owned", cat.owned}, {"cost", cat.cost},
        {"currentProgress", cat.currentProgress}, {"maxProgress", cat.maxProgress}}) {
    if (!r.InLimits(Join(p, field), field, value)) break;
  }
  if (!r.ok()) return false;
  // An item id may be left empty here, but one that is given must be known whatever the unlock
  // type; only the IAP case below insists on having one.
  if (!cat.iapID.empty()) {
    bool known = false;
    for (std::string_view item : kCatUnlockItems) known = known || cat.iapID == item;
    if (!known)
      return r.Fail(Join(p, "iapID"), "unknown item " + json_values::Quote(cat.iapID) +
                                          " (cats are unlocked by \"com.tarnwick.allaccess\" or "
                                          "\"com.tarnwick.starpack\")");
  }
  // Presence is looked up in the entry itself, since the cat would show its default for a missing
  // key. The next check catches a description that is there but empty.
  if (cat.owned == 0 && !entry.contains("unlockDescription"))
    return r.Fail(Join(p, "unlockDescription"), "missing (the shop shows it for a locked cat)");
  if (cat.owned == 0 && cat.unlockDescription.empty())
    return r.Fail(Join(p, "unlockDescription"), "must not be empty for a locked cat");

  const std::string type = std::string(UnlockTypeName(cat.unlockType));
  switch (cat.unlockType) {
    case UnlockType::NONE:
      if (cat.owned != 1)
        return r.Fail(Join(p, "owned"),
                      "a cat of unlock type NONE must be owned: nothing unlocks it");
      break;
    case UnlockType::COIN:
      if (cat.cost < 1)
        return r.Fail(Join(p, "cost"), "a cat bought with coins needs a cost of at least 1");
      break;
    case UnlockType::IAP:
      if (cat.iapID.empty())
        return r.Fail(Join(p, "iapID"), "an IAP cat needs the id of the item that unlocks it");
      if (cat.maxProgress != 1)
        return r.Fail(Join(p, "maxProgress"),
                      "an IAP cat needs maxProgress 1 (its progress is the all-access flag)");
      break;
    case UnlockType::RANK: {
      // Rank 0 is the starting rank, so it cannot serve as a goal. With five ranks in the table
      // lastRank is 4 and maxProgress may be 1 to 4; with an empty table it is -1 and every value
      // is refused.
      const int lastRank = static_cast<int>(data.rankDb.size()) - 1;
      if (cat.maxProgress < 1 || cat.maxProgress > lastRank) {
        return r.Fail(Join(p, "maxProgress"),
                      "rank " + std::to_string(cat.maxProgress) +
                          " cannot unlock a cat: the rank table has ranks 1 to " +
                          std::to_string(lastRank) + " above the starting rank");
      }
      break;
    }
    case UnlockType::ELIM:
    case UnlockType::WIN:
    case UnlockType::DAY:
    case UnlockType::PLAY:
      if (cat.maxProgress < 1)
        return r.Fail(Join(p, "maxProgress"), "a " + type + " cat needs maxProgress of at least 1");
      break;
  }
  return true;
}

// Reads one template; `probe` is left holding its field values.
bool ReadCat(Reader& r, const json& entry, const std::string& p, const ContentData& data,
             CatContent& out, Bonkling& probe) {
  // This must come first, because the erase by key further down throws on JSON that is not an
  // object.
  if (!entry.is_object())
    return r.Fail(p, "expected an object, found " + json_values::DescribeKind(entry));
  // The && only keeps the emptiness check from running on an id that was not read; the outcome is
  // picked up from r.ok() below.
  r.Get(entry, p, "id", out.spec.id) && r.NotEmpty(Join(p, "id"), out.spec.id);
  if (r.ok() && out.spec.id.find_first_of("|,") != std::string::npos)
    r.Fail(Join(p, "id"), "must not hold '|' or ',' (the saved records use them between entries)");
  r.Get(entry, p, "catName", out.spec.catName) && r.NotEmpty(Join(p, "catName"), out.spec.catName);
  if (const json* look = r.Member(entry, p, "look"))
    ReadLook(r, *look, Join(p, "look"), out.spec.look);
  if (!r.ok()) return false;

  // Only "look" is taken out, as it is no field of the cat. The id and catName stay in the copy
  // and are applied to the cat like the rest.
  json fields = entry;
  fields.erase("look");
  for (const auto& [key, value] : fields.items()) {
    for (std::string_view working : kWorkingFields) {
      if (key == working)
        return r.Fail(Join(p, key), "is the cat's own working state; a template does not set it");
    }
  }
  // Checked on the JSON, because after ApplyFields a field left out could not be told from one set
  // to its default.
  for (const char* required : kRequiredFields)
    if (!fields.contains(required)) return r.Fail(Join(p, required), "missing");

  FieldError problem;
  if (!ApplyFields(probe, fields, &problem)) return r.Fail(Join(p, problem.field), problem.reason);
  if (!CheckUnlock(r, p, probe, entry, data)) return false;
  if (!MinMax(r, Join(p, "idleTimerMinMax"), probe.idleTimerMinMax)) return false;
  if (!MinMax(r, Join(p, "bumpTimeMinMax"), probe.bumpTimeMinMax)) return false;
  // Stored only once every check has passed. ApplyCatFields later applies this same JSON to a cat,
  // so it gets the values that were tested here.
  out.fields = std::make_shared<const json>(std::move(fields));
  return true;
}

}  // namespace

// Stops at the first bad entry and may leave `data.cats` partly filled; ReadRoot then sees the
// failure in the reader and returns no data at all.
bool ReadCats(Reader& r, const json& root, ContentData& data) {
  const json* cats = r.Member(root, "", "cats");
  if (!cats || !r.Array(*cats, "cats", 1, "cat", kMostCats)) return false;
  std::set<std::string> ids;
  int rarityCount[2] = {0, 0};
  for (std::size_t i = 0; i < cats->size(); ++i) {
    const std::string p = At("cats", i);
    CatContent cat;
    // A new cat for each entry, so no value carries over from the template before it.
    Bonkling probe;
    if (!ReadCat(r, (*cats)[i], p, data, cat, probe)) return false;
    // The id has to be recorded before `cat` is moved into the list below, which empties it.
    if (!ids.insert(cat.spec.id).second)
      return r.Fail(Join(p, "id"), "duplicate cat id " + json_values::Quote(cat.spec.id));
    if (i == 0 && probe.owned != 1)
      return r.Fail(Join(p, "owned"), "the first cat must be owned: a new player starts with it");
    ++rarityCount[probe.rarity];
    data.cats.push_back(std::move(cat));
  }
  // Special bots are drawn from the cats of rarity 1 and the rest from rarity 0, so a rank
  // that asks for special bots needs both kinds.
  for (std::size_t i = 0; i < data.rankDb.size(); ++i) {
    // One rank with specialAmount above 0 is enough to require both kinds; if no rank asks for
    // special bots, cats of a single rarity pass. The failure is put on "cats" as a whole, since
    // no single entry is at fault.
    if (data.rankDb[i].specialAmount > 0 && (rarityCount[0] == 0 || rarityCount[1] == 0)) {
      return r.Fail("cats", "needs cats of rarity 0 and of rarity 1, since " + At("rankDb", i) +
                                " places special bots (specialAmount " +
                                std::to_string(data.rankDb[i].specialAmount) + ")");
    }
  }
  return true;
}

}  // namespace content::loader
