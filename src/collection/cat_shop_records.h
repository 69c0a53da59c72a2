#pragma once
// What the shop keeps about the cats: the tints of owned and locked figures, and the new-cat
// badge with its list of cats unlocked but not yet looked at in the shop, saved as "alert"
// (id|id|).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

struct CatShopRecords {
  static constexpr std::string_view kAlertKey = "alert";

  engine::Color activeCatMatColor = engine::Color::White();    // the shop's owned tint
  engine::Color disableCatMatColor{0.32f, 0.32f, 0.38f, 1.f};  // the shop's locked tint
  engine::Ref<engine::GameObject> alertGO;  // the badge: new cats are waiting in the shop
  std::vector<std::string> alertCatId;      // unlocked, not yet seen in the shop; in order
  std::vector<std::string> standbyCatId;    // seen in the shop this run; taken off on closing

  void VisitFields(engine::FieldVisitor& v) {
    v("activeCatMatColor", activeCatMatColor);
    v("disableCatMatColor", disableCatMatColor);
    v("alertGO", alertGO);
    v("alertCatId", alertCatId);
    v("standbyCatId", standbyCatId);
  }
};

// The operations of the shop's records that a control or a script may call. `CM` is
// CatManager, which holds this state; `Table` is the automation driver's table of operations.
template <class CM, class Table>
void AddCatShopRecordsOperations(Table& t) {
  t.Add("LoadAlertData", &CM::LoadAlertData);
  t.Add("SaveAlertData", &CM::SaveAlertData);
  t.Add("ToggleAlertGO", &CM::ToggleAlertGO);
  t.Add("GetCatAlertCount", &CM::GetCatAlertCount);
  t.Add("CheckForCatIdInAlert", &CM::CheckForCatIdInAlert);
  t.Add("AddCatToAlert", &CM::AddCatToAlert);
  t.Add("StandbyToRemoveCatAlert", &CM::StandbyToRemoveCatAlert);
  t.Add("RemoveStandbyCatAlert", &CM::RemoveStandbyCatAlert);
  t.Add("RemoveCatAlert", &CM::RemoveCatAlert);
}
