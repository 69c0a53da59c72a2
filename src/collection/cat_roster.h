#pragma once
// The roster: one copy of every cat template, in roster order, carrying the cat's unlock
// progress and whether it is owned, and the cat on the main-menu stage that becomes the
// player's cat. Saved as "cats", every roster cat as id,progress,owned| in roster order, and
// "lastcat", the id of the cat on the stage.
#include <string>
#include <string_view>
#include <vector>

#include "cat/bonkling.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

struct CatRoster {
  static constexpr std::string_view kCatsKey = "cats";
  static constexpr std::string_view kLastCatKey = "lastcat";

  std::vector<engine::Ref<Bonkling>> allBonklings;  // templates, in roster order
  engine::Ref<engine::Transform> bonklingsDummyGraveyard;  // keeps the roster copies out of play
  engine::Ref<engine::Transform> mainMenuCatPos;
  std::vector<engine::Ref<Bonkling>> allBonklingsDummy;  // the roster copies
  engine::Ref<Bonkling> mainMenuCat;
  std::vector<std::string> saveDataModel;  // its length is the number of fields of an entry

  void VisitFields(engine::FieldVisitor& v) {
    v("allBonklings", allBonklings);
    v("bonklingsDummyGraveyard", bonklingsDummyGraveyard);
    v("mainMenuCatPos", mainMenuCatPos);
    v("allBonklingsDummy", allBonklingsDummy);
    v("mainMenuCat", mainMenuCat);
    v("saveDataModel", saveDataModel);
  }
};

// The operations of the roster that a control or a script may call. `CM` is CatManager, which
// holds this state; `Table` is the automation driver's table of operations.
template <class CM, class Table>
void AddCatRosterOperations(Table& t) {
  t.Add("Initialize", &CM::Initialize);
  t.Add("LoadData", &CM::LoadData);
  t.Add("SaveData", &CM::SaveData);
  t.Add("GetMainMenuCat", &CM::GetMainMenuCat);
  t.Add("SetMainMenuCat", &CM::SetMainMenuCat);
  t.Add("GetBonklingWithId", &CM::GetBonklingWithId);
}
