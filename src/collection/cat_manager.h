#pragma once
// The collection of playable cats: the roster copies (which carry every cat's unlock
// progress), the cat on the main-menu stage that becomes the player's cat, and the pool of
// bots the match draws from. It also keeps the saved roster, raises each cat's progress from
// the player's counters and remembers the newly unlocked cats the player has not looked at.
// Its state is one struct per concern (the roster, the shop's records, the bot pool), so
// `cats.alertCatId` reads as one object's field.
#include <string>
#include <vector>

#include "cat/bonkling.h"
#include "collection/cat_match_pool.h"
#include "collection/cat_roster.h"
#include "collection/cat_shop_records.h"
#include "collection/iap_item.h"
#include "platform/core/component.h"

class CatManager final : public engine::Behaviour,
                         public CatRoster,
                         public CatShopRecords,
                         public CatMatchPool {
  ENGINE_COMPONENT(CatManager)

 public:
  static inline engine::Ref<CatManager> instance;

  void Initialize();

  // ---- the roster ----
  Bonkling* GetMainMenuCat() const { return mainMenuCat.get(); }
  void SetMainMenuCat(const std::string& _id);
  Bonkling* GetBonklingWithId(const std::string& _id) const;
  std::vector<Bonkling*> GetBonklingsWithIAP(const IAPItem& _iap) const;
  const std::vector<engine::Ref<Bonkling>>& GetAllBonklings() const { return allBonklingsDummy; }
  void LoadData();
  void SaveData();
  // Progress of every roster cat unlocked by `_specific` (of every cat for NONE), then saves.
  void UpdateDummyCatProgress(Bonkling::UNLOCKTYPE _specific);
  // Sets the cat's progress from the player's counter for its unlock type and unlocks it,
  // with a notice and an alert, when the counter reaches the target.
  void ProgressCheckForBonkling(Bonkling& _cat);

  // ---- the shop's records: the new-cat badge and its alert list ----
  void LoadAlertData();
  void SaveAlertData();
  void ToggleAlertGO(bool _state);
  int GetCatAlertCount() const { return static_cast<int>(alertCatId.size()); }
  bool CheckForCatIdInAlert(const std::string& _catId) const;
  void AddCatToAlert(const std::string& _catId);
  void StandbyToRemoveCatAlert(const std::string& _catId) { standbyCatId.push_back(_catId); }
  void RemoveStandbyCatAlert();
  void RemoveCatAlert(const std::string& _id);

  // ---- the bot pool ----
  std::vector<engine::Ref<Bonkling>>& GetPoolOfBonkling() { return bonklingPool; }
  Bonkling* GetPooledBonkling() const;
  engine::Transform* GetBonklingPocket() const { return bonklingsPocket.get(); }
  void TogglePooledBonkling(bool _state);
  void ResetAllPooledEnemyStats();

  void Awake() override;
  void VisitFields(engine::FieldVisitor& v) override;
};
