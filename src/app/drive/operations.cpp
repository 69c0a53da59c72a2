#include "app/drive/operations.h"

#include <algorithm>

#include "cat/bonkling.h"
#include "collection/cat_manager.h"
#include "core/game_manager.h"
#include "platform/core/saturating.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/toggle.h"

namespace app::drive {

const OperationTable& OperationTable::Game() {
  static const OperationTable table = [] {
    OperationTable t;
    AddGameOperations(t);
    return t;
  }();
  return table;
}

void OperationTable::Add(std::string typeName, std::string name, std::string signature, Call call) {
  entries_[std::move(typeName)][std::move(name)] = Entry{std::move(signature), std::move(call)};
}

const OperationTable::Entry* OperationTable::Find(std::string_view typeName,
                                                  std::string_view name) const {
  const auto type = entries_.find(typeName);
  if (type == entries_.end()) return nullptr;
  const auto entry = type->second.find(name);
  return entry == type->second.end() ? nullptr : &entry->second;
}

void OperationTable::Guard(std::string_view typeName, std::string_view name, Check check) {
  const auto type = entries_.find(typeName);
  if (type == entries_.end()) return;
  const auto entry = type->second.find(name);
  if (entry == type->second.end()) return;
  entry->second.call = [call = std::move(entry->second.call), check = std::move(check)](
                           engine::Component& component, const std::vector<std::string>& args) {
    std::string refusal = check(component, args);
    return refusal.empty() ? call(component, args) : OperationOutcome::Failed(std::move(refusal));
  };
}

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
  t.Add(engine::Button::kTypeName, "onClick", "()",
        [](engine::Component& c, const std::vector<std::string>& args) {
          if (!args.empty()) return OperationOutcome::Failed("wants (), got arguments");
          static_cast<engine::Button&>(c).onClick.Invoke();
          return OperationOutcome::Done();
        });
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
  t.Guard(GameManager::kTypeName, "GivePointToBonklingWithNumber",
          [](engine::Component& c, const std::vector<std::string>& args) -> std::string {
            const std::optional<int> number = args.size() == 2 ? ParseInt(args[0]) : std::nullopt;
            const std::optional<int> points = args.size() == 2 ? ParseInt(args[1]) : std::nullopt;
            if (!number || !points) return {};  // the call itself says what is wrong
            const Bonkling* scorer =
                static_cast<GameManager&>(c).FindLastHitPlayerWithNumber(*number);
            if (!scorer) return {};
            if (engine::AdditionOverflows(scorer->point, *points))
              return "cat " + args[0] + " has " + FormatInt(scorer->point) + " points: " +
                     args[1] + " more do not fit in a counter";
            if (engine::AdditionOverflows(scorer->kill, 1))
              return "cat " + args[0] + " has as many eliminations as a counter holds";
            return {};
          });
}

}  // namespace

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
  AddCatManagerOperations(table);
  AddCounterGuards(table);
}

}  // namespace app::drive
