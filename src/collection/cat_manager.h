#pragma once
// The collection of playable cats: the roster copies (which carry every cat's unlock
// progress), the cat on the main-menu stage that becomes the player's cat, and the pool of
// bots the match draws from.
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

  // The saved roster: kLastCatKey names the cat on the stage.
  static constexpr std::string_view kLastCatKey = "lastcat";
  void LoadData();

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
}
