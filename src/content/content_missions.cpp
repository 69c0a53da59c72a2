// The daily missions: the catalogue, the prize box's coins and the daily check time. The first
// start's mission is the catalogue's fifth entry, so the file must hold five at least.
#include <nlohmann/json.hpp>
#include <set>

#include "content/content_reader.h"
#include "content/json_values.h"
#include "missions/daily_mission_manager.h"
#include "platform/services/text.h"

namespace content::loader {

namespace {

using nlohmann::json;

// The index counts from 0, so the list must be one longer: index 4 needs five entries.
constexpr std::size_t kFewestMissions = DailyMissionManager::kFirstMissionIndex + 1;

// The check time as the manager uses it: appended to a date's text, it must read as that day
// at a time.
bool CheckTime(Reader& r, const std::string& path, const std::string& text) {
  if (text.find('|') != std::string::npos)
    return r.Fail(path, "must not hold '|' (it separates the saved mission's fields)");
  // Tries the text on a fixed day: " 04:00:00" makes "2024-03-05 04:00:00". The result must still
  // fall on that day, and an empty text is refused by itself since the bare date may well parse.
  const std::optional<engine::DateTime> sample = engine::text::ParseDateTime("2024-03-05" + text);
  if (!sample || sample->Date() != engine::DateTime(2024, 3, 5) || text.empty() || text[0] != ' ')
    return r.Fail(path, "must be a time of day after a blank, such as \" 04:00:00\"");
  return true;
}

}  // namespace

bool ReadMissions(Reader& r, const json& root, ContentData& data) {
  const json* section = r.Member(root, "", "missions");
  const std::string p = "missions";
  if (!section || !r.Object(*section, p, {"coinRewardAmount", "timeCheckerString", "allDailyMission"}))
    return false;
  MissionContent& m = data.missions;
  // A failure here or in the check time does not return at once; Member then gives null for the
  // mission list, and the function ends there.
  r.Get(*section, p, "coinRewardAmount", m.coinRewardAmount) &&
      r.Within(Join(p, "coinRewardAmount"), m.coinRewardAmount, 1, 1000000);
  r.Get(*section, p, "timeCheckerString", m.timeCheckerString) &&
      CheckTime(r, Join(p, "timeCheckerString"), m.timeCheckerString);

  const std::string listPath = Join(p, "allDailyMission");
  const json* list = r.Member(*section, p, "allDailyMission");
  if (!list || !r.Array(*list, listPath, kFewestMissions, "missions")) return false;
  std::set<std::string> ids;
  for (std::size_t i = 0; i < list->size() && r.ok(); ++i) {
    const json& row = (*list)[i];
    const std::string e = At(listPath, i);
    if (!r.Object(row, e, {"missionId", "missionDescription", "missionType", "maxProgress",
                           "rewardType", "rewardAmount"}))
      break;
    DailyMission mission;
    r.Get(row, e, "missionId", mission.missionId) && r.NotEmpty(Join(e, "missionId"), mission.missionId);
    if (r.ok() && mission.missionId.find('|') != std::string::npos)
      r.Fail(Join(e, "missionId"), "must not hold '|' (it separates the saved mission's fields)");
    // Only ids that passed the checks above enter the set, and insert() reports one that is
    // already there.
    if (r.ok() && !ids.insert(mission.missionId).second)
      r.Fail(Join(e, "missionId"), "duplicate mission id " + json_values::Quote(mission.missionId));
    r.Get(row, e, "missionDescription", mission.missionDescription);
    int type = 0;
    if (const json* value = r.Member(row, e, "missionType"))
      r.Name(*value, Join(e, "missionType"), "mission type",
             {"NONE", "KILLCOUNT", "MATCHCOUNT", "MATCHWIN", "WINROW", "KILLPERMATCH", "CATUSED"},
             type);
    mission.missionType = static_cast<MISSIONTYPE>(type);
    r.Get(row, e, "maxProgress", mission.maxProgress) &&
        r.Within(Join(e, "maxProgress"), mission.maxProgress, 1, 1000000);
    r.GetOptional(row, e, "rewardType", mission.rewardType);
    r.GetOptional(row, e, "rewardAmount", mission.rewardAmount);
    // Leaves before the push, so a mission with a faulty field does not join the catalogue.
    if (!r.ok()) break;
    m.allDailyMission.push_back(std::move(mission));
  }
  return r.ok();
}

}  // namespace content::loader
