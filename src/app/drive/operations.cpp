/*
 * Builds the table through which a script calls operations on components by type name and
 * operation name, with text arguments and a text outcome. Game() fills it once through
 * AddGameOperations, which runs the registering functions concern by concern, and Find then hands
 * out the entry to call. The calls written here that use their component cast it without a check,
 * so a caller must pass one of the type the entry is listed under. Guards wrap calls already in
 * the table, so they have to come after the registration they cover.
 */
#include "app/drive/operations.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "behaviours/button_popper.h"
#include "behaviours/cheat.h"
#include "cat/bonkling.h"
#include "collection/cat_manager.h"
#include "collection/shop_manager.h"
#include "core/game_manager.h"
#include "missions/daily_mission_manager.h"
#include "notifications/push_notification_manager.h"
#include "platform/core/saturating.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/toggle.h"
#include "sdk/ads_controller.h"
#include "sdk/sdk.h"

namespace app::drive {

// The table is built on the first call and is const from then on, so the entry pointers that Find
// returns from it stay good until the program exits.
const OperationTable& OperationTable::Game() {
  static const OperationTable table = [] {
    OperationTable t;
    AddGameOperations(t);
    return t;
  }();
  return table;
}

// Keyed by type first and name second, so "Select" can exist for both Button and Toggle. Adding
// the same pair again replaces the earlier entry, together with any guard wrapped around it.
void OperationTable::Add(std::string typeName, std::string name, std::string signature, Call call) {
  entries_[std::move(typeName)][std::move(name)] = Entry{std::move(signature), std::move(call)};
}

// Looks up without inserting. An unknown type and an unknown name both give nullptr, so a caller
// that wants to tell them apart has to ask separately.
const OperationTable::Entry* OperationTable::Find(std::string_view typeName,
                                                  std::string_view name) const {
  const auto type = entries_.find(typeName);
  if (type == entries_.end()) return nullptr;
  const auto entry = type->second.find(name);
  return entry == type->second.end() ? nullptr : &entry->second;
}

// Puts a check in front of an existing call: an empty string from the check lets the call run, any
// other text becomes the failure and the call is skipped. A type or name that is not in the table
// is passed over silently. Guarding an entry twice nests the checks, the one added last running
// first.
void OperationTable::Guard(std::string_view typeName, std::string_view name, Check check) {
  const auto type = entries_.find(typeName);
  if (type == entries_.end()) return;
  const auto entry = type->second.find(name);
  if (entry == type->second.end()) return;
  // The old call is moved into the new closure before the closure is stored in the same slot, so
  // the wrapper owns what it forwards to and does not end up calling itself.
  entry->second.call = [call = std::move(entry->second.call), check = std::move(check)](
                           engine::Component& component, const std::vector<std::string>& args) {
    std::string refusal = check(component, args);
    return refusal.empty() ? call(component, args) : OperationOutcome::Failed(std::move(refusal));
  };
}

// Joins name and signature, so "onClick" with "()" reads "onClick()". An unknown type gives an
// empty list rather than an error.
std::vector<std::string> OperationTable::Describe(std::string_view typeName) const {
  std::vector<std::string> names;
  const auto type = entries_.find(typeName);
  if (type == entries_.end()) return names;
  for (const auto& [name, entry] : type->second) names.push_back(name + entry.signature);
  return names;
}

namespace {

// The interface controls themselves: what a click, a switch or typing would do, without the
// pointer (for a control covered by something else, or one that is off screen).
void AddControlOperations(OperationTable& t) {
  // Written out by hand because onClick is an event object held by the button, not a method whose
  // address could be passed as in the entries below.
  t.Add(engine::Button::kTypeName, "onClick", "()",
        [](engine::Component& c, const std::vector<std::string>& args) {
          if (!args.empty()) return OperationOutcome::Failed("wants (), got arguments");
          static_cast<engine::Button&>(c).onClick.Invoke();
          return OperationOutcome::Done();
        });
  // A pointer to an inherited method carries the base class, Selectable, in its type. Button is
  // named explicitly so that the entry is listed under Button.
  t.Add<engine::Button>("Select", &engine::Selectable::Select);
  t.Add("SetIsOn", &engine::Toggle::SetIsOn);
  t.Add("isOn", &engine::Toggle::isOn);
  t.Add<engine::Toggle>("Select", &engine::Selectable::Select);
  t.Add("SetText", &engine::InputField::SetText);
  t.Add("ActivateInputField", &engine::InputField::ActivateInputField);
  t.Add("DeactivateInputField", &engine::InputField::DeactivateInputField);
}

// The game's counters stop at the largest int rather than wrap; a script asking for more than a
// counter can hold is told so instead of the points quietly stopping at the limit.
void AddCounterGuards(OperationTable& t) {
  // With a score of 2147483640, a request for 7 more points still fits the largest int,
  // 2147483647, while a request for 10 is refused before the score is touched.
  t.Guard(GameManager::kTypeName, "GivePointToBonklingWithNumber",
          [](engine::Component& c, const std::vector<std::string>& args) -> std::string {
            // The count is tested before indexing, so a wrong number of arguments becomes nullopt
            // just like text that is not a number.
            const std::optional<int> number = args.size() == 2 ? ParseInt(args[0]) : std::nullopt;
            const std::optional<int> points = args.size() == 2 ? ParseInt(args[1]) : std::nullopt;
            if (!number || !points) return {};  // the call itself says what is wrong
            const Bonkling* scorer =
                static_cast<GameManager&>(c).FindLastHitPlayerWithNumber(*number);
            // Without a cat of that number there is no counter to protect, so the call goes ahead
            // and deals with the number itself.
            if (!scorer) return {};
            if (engine::AdditionOverflows(scorer->point, *points))
              return "cat " + args[0] + " has " + FormatInt(scorer->point) + " points: " +
                     args[1] + " more do not fit in a counter";
            // Checked whatever the points are: even a request for 0 points is refused once the
            // elimination count has no room for one more.
            if (engine::AdditionOverflows(scorer->kill, 1))
              return "cat " + args[0] + " has as many eliminations as a counter holds";
            return {};
          });
}

// What a player's sound holds and whether it plays.
void AddAudioSourceOperations(OperationTable& t) {
  t.Add(engine::AudioSource::kTypeName, "clipName", "()",
        [](engine::Component& c, const std::vector<std::string>& args) {
          if (!args.empty()) return OperationOutcome::Failed("wants (), got arguments");
          const auto& source = static_cast<engine::AudioSource&>(c);
          return OperationOutcome::Done(source.clip ? source.clip->name : "none");
        });
  t.Add("isPlaying", &engine::AudioSource::isPlaying);
}

// The fallback "?" covers a value outside the listed states, so the result is never null and can
// be appended to a string directly.
const char* AdStateName(AdState state) {
  switch (state) {
    case AdState::ERROR: return "ERROR";
    case AdState::SUCC: return "SUCC";
    case AdState::SHOW: return "SHOW";
    case AdState::CLOSE: return "CLOSE";
    case AdState::CLICK: return "CLICK";
  }
  return "?";
}

// The advert bridge, for scripts: a request as a game screen would make it, and the answers
// the requests made this way have had so far (read, then forgotten).
void AddSdkOperations(OperationTable& t) {
  // Shared by the ad callbacks and Sdk.answers. Being static, it outlives this function and every
  // scene, so a late answer still has somewhere to go, and answers left unread in one scene show
  // up in the next.
  static std::vector<std::string> answers;
  using Request = void (*)(AdResultCallback);
  const std::pair<const char*, Request> requests[] = {{"Sdk.showVideo", &Sdk::showVideo},
                                                      {"Sdk.showInter", &Sdk::showInter},
                                                      {"Sdk.showInterVideo", &Sdk::showInterVideo},
                                                      {"Sdk.showBanner", &Sdk::showBanner}};
  for (const auto& [name, request] : requests) {
    t.Add(AdsController::kTypeName, name, "()",
          [request = request, name = std::string(name)](engine::Component&,
                                                        const std::vector<std::string>& args) {
            if (!args.empty()) return OperationOutcome::Failed("wants (), got arguments");
            // Done only means that the request was made. The states come through the callback, one
            // entry for each time it is called, such as "Sdk.showVideo:SHOW". The callback holds
            // its own copy of the name because it may run after this call has returned.
            request([name](AdState state) { answers.push_back(name + ":" + AdStateName(state)); });
            return OperationOutcome::Done();
          });
  }
  t.Add(AdsController::kTypeName, "Sdk.answers", "()",
        [](engine::Component&, const std::vector<std::string>& args) {
          if (!args.empty()) return OperationOutcome::Failed("wants (), got arguments");
          std::string joined;
          for (const std::string& a : answers) joined += (joined.empty() ? "" : ",") + a;
          // Emptied only after joining, so a second read with no new answer in between gives
          // "none".
          answers.clear();
          return OperationOutcome::Done(joined.empty() ? "none" : joined);
        });
  t.Add(AdsController::kTypeName, "Sdk.getChannel", "()",
        [](engine::Component&, const std::vector<std::string>& args) {
          if (!args.empty()) return OperationOutcome::Failed("wants (), got arguments");
          switch (Sdk::getChannel()) {
            case Channel::MI: return OperationOutcome::Done("MI");
            case Channel::OPPO: return OperationOutcome::Done("OPPO");
            case Channel::VIVO: return OperationOutcome::Done("VIVO");
            case Channel::NO: break;
          }
          // Reached for Channel::NO and also for a value the switch does not list.
          return OperationOutcome::Done("NO");
        });
}

// Today's mission as a script reads it: "PLAY_3 1/3", or "none" before the first draw.
void AddDailyMissionReadings(OperationTable& t) {
  // The method returns a pointer to a record, so this entry spells out the fields a script needs
  // as text.
  t.Add(DailyMissionManager::kTypeName, "GetTodayMission", "()",
        [](engine::Component& c, const std::vector<std::string>& args) {
          if (!args.empty()) return OperationOutcome::Failed("wants (), got arguments");
          const DailyMission* mission = static_cast<DailyMissionManager&>(c).GetTodayMission();
          if (!mission) return OperationOutcome::Done("none");
          return OperationOutcome::Done(mission->missionId + " " +
                                        std::to_string(mission->currentProgress) + "/" +
                                        std::to_string(mission->maxProgress));
        });
}

// The notification manager's operations that take a notification type (by its name: NONE,
// NEW, SCHEDULE or MISSION), and its bookkeeping as text.
void AddReminderOperations(OperationTable& t) {
  using PM = PushNotificationManager;
  // This helper and the message below are captured by value in the entries that follow, since
  // those closures live on in the table after this function has returned.
  const auto typeOf = [](const std::string& name, NOTIFICATIONTYPE& type) {
    return ParseNotificationType(name, type);
  };
  const std::string notAType = " is not a notification type (NONE, NEW, SCHEDULE or MISSION)";
  // Nothing is scheduled until all four arguments have parsed. The type is judged before the
  // numbers, so "SOON" with a delay of "x" is reported as a bad type, not as a wrong signature. On
  // success the outcome is the int the manager returns.
  t.Add(PM::kTypeName, "AddScheduledNotification", "(type, int, bool, int)",
        [typeOf, notAType](engine::Component& c, const std::vector<std::string>& args) {
          if (args.size() != 4) return OperationOutcome::Failed("wants (type, int, bool, int)");
          NOTIFICATIONTYPE type{};
          const std::optional<int> delay = ParseInt(args[1]);
          const std::optional<bool> check = ParseBool(args[2]);
          const std::optional<int> repeat = ParseInt(args[3]);
          if (!typeOf(args[0], type)) return OperationOutcome::Failed(args[0] + notAType);
          if (!delay || !check || !repeat)
            return OperationOutcome::Failed("wants (type, int, bool, int)");
          return OperationOutcome::Done(FormatInt(
              static_cast<PM&>(c).AddScheduledNotification(type, *delay, *check, *repeat)));
        });
  // The manager overloads one method name for both forms, but the table holds a single entry per
  // name, so the form with texts needs a name of its own. The two texts are passed on as they were
  // given.
  t.Add(PM::kTypeName, "AddScheduledNotificationWithTexts",
        "(type, string, string, int, bool, int)",
        [typeOf, notAType](engine::Component& c, const std::vector<std::string>& args) {
          const char* wants = "wants (type, string, string, int, bool, int)";
          if (args.size() != 6) return OperationOutcome::Failed(wants);
          NOTIFICATIONTYPE type{};
          const std::optional<int> delay = ParseInt(args[3]);
          const std::optional<bool> check = ParseBool(args[4]);
          const std::optional<int> repeat = ParseInt(args[5]);
          if (!typeOf(args[0], type)) return OperationOutcome::Failed(args[0] + notAType);
          if (!delay || !check || !repeat) return OperationOutcome::Failed(wants);
          return OperationOutcome::Done(FormatInt(static_cast<PM&>(c).AddScheduledNotification(
              type, args[1], args[2], *delay, *check, *repeat)));
        });
  // The method's result is not looked at: the outcome is Done whether or not a notification of
  // that type was pending.
  t.Add(PM::kTypeName, "RemoveScheduledNotificationOfType", "(type)",
        [typeOf, notAType](engine::Component& c, const std::vector<std::string>& args) {
          NOTIFICATIONTYPE type{};
          if (args.size() != 1) return OperationOutcome::Failed("wants (type)");
          if (!typeOf(args[0], type)) return OperationOutcome::Failed(args[0] + notAType);
          static_cast<PM&>(c).RemoveScheduledNotification(type);
          return OperationOutcome::Done();
        });
  t.Add(PM::kTypeName, "CheckProcessIsSingleNotification", "(type, int)",
        [typeOf, notAType](engine::Component& c, const std::vector<std::string>& args) {
          NOTIFICATIONTYPE type{};
          // The count test is folded into the parse, so the single check on id covers both a wrong
          // count and a bad number. It has to stay ahead of the type check, which reads args[0].
          const std::optional<int> id = args.size() == 2 ? ParseInt(args[1]) : std::nullopt;
          if (!id) return OperationOutcome::Failed("wants (type, int)");
          if (!typeOf(args[0], type)) return OperationOutcome::Failed(args[0] + notAType);
          static_cast<PM&>(c).CheckProcessIsSingleNotification(type, *id);
          return OperationOutcome::Done();
        });
  // "101:60,102:30": each pending id of the general facility with its time.
  t.Add(PM::kTypeName, "notificationTimes", "()",
        [](engine::Component& c, const std::vector<std::string>& args) {
          if (!args.empty()) return OperationOutcome::Failed("wants (), got arguments");
          std::vector<std::string> entries;
          for (const auto& [id, time] : static_cast<PM&>(c).notificationTimes)
            entries.push_back(FormatInt(id) + ":" + FormatFloat(time));
          return OperationOutcome::Done(FormatList(entries));
        });
  // "SCHEDULE:101": each type with its pending id.
  t.Add(PM::kTypeName, "singleNotifications", "()",
        [](engine::Component& c, const std::vector<std::string>& args) {
          if (!args.empty()) return OperationOutcome::Failed("wants (), got arguments");
          std::vector<std::string> entries;
          // The type is written by name, in the same style as the operations above take it, rather
          // than as a number.
          for (const auto& [type, id] : static_cast<PM&>(c).singleNotifications)
            entries.push_back(std::string(NotificationTypeName(type)) + ":" + FormatInt(id));
          return OperationOutcome::Done(FormatList(entries));
        });
}

}  // namespace

// Game() fills its table from here alone, so a list left out of this function cannot be reached by
// a script through that table.
void AddGameOperations(OperationTable& table) {
  AddControlOperations(table);
  // The game manager's, concern by concern, each list kept beside its state.
  AddSceneStateOperations<GameManager>(table);
  AddMatchConfigOperations<GameManager>(table);
  AddMatchStateOperations<GameManager>(table);
  AddMatchCleanUpOperations<GameManager>(table);
  AddResultsAndRewardsOperations<GameManager>(table);
  AddMenusAndPromptsOperations<GameManager>(table);
  AddPlayerRecordOperations<GameManager>(table);
  AddProgressionOperations<GameManager>(table);
  // The cat manager's, concern by concern.
  AddCatRosterOperations<CatManager>(table);
  AddCatShopRecordsOperations<CatManager>(table);
  AddCatMatchPoolOperations<CatManager>(table);
  AddShopManagerOperations(table);
  AddCheatOperations(table);
  AddButtonPopperOperations(table);
  // Has to stay after the game manager's lists: a guard added before its operation finds nothing
  // to wrap and is lost without a message, and registering the operation again later would drop
  // the guard.
  AddCounterGuards(table);
  AddAudioManagerOperations(table);
  AddDailyMissionManagerOperations(table);
  AddDailyMissionReadings(table);
  AddAudioSourceOperations(table);
  AddPushNotificationManagerOperations(table);
  AddReminderOperations(table);
  AddSdkOperations(table);
}

}  // namespace app::drive
