#pragma once
// The collection of playable cats: the roster copies (which carry every cat's unlock
// progress), the cat on the main-menu stage that becomes the player's cat, and the pool of
// bots the match draws from. It also keeps the saved roster, raises each cat's progress from
// the player's counters and remembers the newly unlocked cats the player has not looked at.
#include <string>
#include <string_view>
#include <vector>

#include "cat/bonkling.h"
#include "collection/iap_item.h"
#include "platform/core/component.h"

class CatManager final : public engine::Behaviour {
  ENGINE_COMPONENT(CatManager)

 public:
  static inline engine::Ref<CatManager> instance;

  std::vector<engine::Ref<Bonkling>> allBonklings;  // templates, in roster order
  engine::Ref<engine::Transform> bonklingsDummyGraveyard;
  engine::Ref<engine::Transform> bonklingsPocket;
  engine::Ref<engine::Transform> mainMenuCatPos;
  std::vector<engine::Ref<Bonkling>> allBonklingsDummy;
  engine::Ref<Bonkling> mainMenuCat;
  std::vector<engine::Ref<Bonkling>> bonklingPool;

  // ---- unlock progress and the new-cat badge ----
  engine::Color activeCatMatColor = engine::Color::White();           // the shop's owned tint
  engine::Color disableCatMatColor{0.32f, 0.32f, 0.38f, 1.f};         // the shop's locked tint
  engine::Ref<engine::GameObject> alertGO;  // the badge: new cats are waiting in the shop
  std::vector<std::string> alertCatId;      // unlocked, not yet seen in the shop; in order
  std::vector<std::string> standbyCatId;    // seen in the shop this run; taken off on closing
  std::vector<std::string> saveDataModel;   // its length is the number of fields of an entry

  void Initialize();
  Bonkling* GetMainMenuCat() const { return mainMenuCat.get(); }
  void SetMainMenuCat(const std::string& _id);
  Bonkling* GetBonklingWithId(const std::string& _id) const;
  std::vector<Bonkling*> GetBonklingsWithIAP(const IAPItem& _iap) const;
  const std::vector<engine::Ref<Bonkling>>& GetAllBonklings() const { return allBonklingsDummy; }
  std::vector<engine::Ref<Bonkling>>& GetPoolOfBonkling() { return bonklingPool; }
  Bonkling* GetPooledBonkling() const;
  engine::Transform* GetBonklingPocket() const { return bonklingsPocket.get(); }
  void TogglePooledBonkling(bool _state);
  void ResetAllPooledEnemyStats();

  // The saved roster: "cats" holds every roster cat as id,progress,owned| in roster order,
  // "lastcat" the id of the cat on the stage, "alert" the alert list as id|id|.
  static constexpr std::string_view kCatsKey = "cats";
  static constexpr std::string_view kLastCatKey = "lastcat";
  static constexpr std::string_view kAlertKey = "alert";
  void LoadData();
  void SaveData();
  void LoadAlertData();
  void SaveAlertData();

  // Progress of every roster cat unlocked by `_specific` (of every cat for NONE), then saves.
  void UpdateDummyCatProgress(Bonkling::UNLOCKTYPE _specific);
  // Sets the cat's progress from the player's counter for its unlock type and unlocks it,
  // with a notice and an alert, when the counter reaches the target.
  void ProgressCheckForBonkling(Bonkling& _cat);

  void ToggleAlertGO(bool _state);
  int GetCatAlertCount() const { return static_cast<int>(alertCatId.size()); }
  bool CheckForCatIdInAlert(const std::string& _catId) const;
  void AddCatToAlert(const std::string& _catId);
  void StandbyToRemoveCatAlert(const std::string& _catId) { standbyCatId.push_back(_catId); }
  void RemoveStandbyCatAlert();
  void RemoveCatAlert(const std::string& _id);

  void Awake() override;
  void VisitFields(engine::FieldVisitor& v) override;
};

// The operations a control or a script may call; `Table` is the automation driver's table.
template <class Table>
void AddCatManagerOperations(Table& t) {
  using CM = CatManager;
  t.Add("Initialize", &CM::Initialize);
  t.Add("LoadData", &CM::LoadData);
  t.Add("GetMainMenuCat", &CM::GetMainMenuCat);
  t.Add("SetMainMenuCat", &CM::SetMainMenuCat);
  t.Add("GetBonklingWithId", &CM::GetBonklingWithId);
  t.Add("GetPooledBonkling", &CM::GetPooledBonkling);
  t.Add("GetBonklingPocket", &CM::GetBonklingPocket);
  t.Add("TogglePooledBonkling", &CM::TogglePooledBonkling);
  t.Add("ResetAllPooledEnemyStats", &CM::ResetAllPooledEnemyStats);
  t.Add("SaveData", &CM::SaveData);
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
