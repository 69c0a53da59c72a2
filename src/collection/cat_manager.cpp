#include "collection/cat_manager.h"

#include "core/game_manager.h"
#include "core/singleton.h"
#include "platform/core/scene.h"
#include "platform/services/log.h"

void CatManager::Awake() {
  ClaimSingleton(*this, instance);
}

void CatManager::Initialize() {
  // 1. One roster copy per template; the copy itself is on but never navigates. (Templates
  //    wait in the scene switched off; the graveyard anchor keeps the copies out of play.)
  allBonklingsDummy.assign(allBonklings.size(), {});
  for (std::size_t i = 0; i < allBonklings.size(); ++i) {
    if (!allBonklings[i]) continue;
    Bonkling& copy = scene().Instantiate(*allBonklings[i], bonklingsDummyGraveyard.get());
    copy.gameObject().SetActive(true);
    if (copy.agent) copy.agent->SetEnabled(false);
    allBonklingsDummy[i] = &copy;
  }

  // 2. The saved roster, which puts the main-menu cat on the stage; 3. the alert list.
  LoadData();
  LoadAlertData();

  // 4. The bot pool: one sleeping copy per template.
  bonklingPool.clear();
  for (auto& tmpl : allBonklings) {
    if (!tmpl) continue;
    Bonkling& copy = scene().Instantiate(*tmpl, bonklingsPocket.get());
    copy.gameObject().SetActive(false);
    if (copy.agent) copy.agent->SetEnabled(false);
    bonklingPool.push_back(&copy);
  }

  // 5. Days played count from start-up; this also writes "cats" and "lastcat".
  UpdateDummyCatProgress(Bonkling::UNLOCKTYPE::DAY);
}

void CatManager::SetMainMenuCat(const std::string& _id) {
  if (mainMenuCatPos) {
    for (engine::Transform* child : mainMenuCatPos->children()) scene().Destroy(child->gameObject());
  }
  Bonkling* rosterCat = GetBonklingWithId(_id);
  if (!rosterCat) {
    engine::Log::Error("No characters found!");
    return;
  }
  Bonkling& cat = scene().Instantiate(*rosterCat, mainMenuCatPos.get());
  mainMenuCat = &cat;
  cat.isEnemy = false;
  cat.isMainCharacter = true;
  if (GameManager::instance && GameManager::instance->growthAdWatched) cat.UpdateBonklingSize();
}

Bonkling* CatManager::GetBonklingWithId(const std::string& _id) const {
  for (const auto& cat : allBonklingsDummy)
    if (cat && cat->id == _id) return cat.get();
  return allBonklingsDummy.empty() ? nullptr : allBonklingsDummy.front().get();
}

std::vector<Bonkling*> CatManager::GetBonklingsWithIAP(const IAPItem& _iap) const {
  std::vector<Bonkling*> found;
  for (const auto& cat : allBonklingsDummy)
    if (cat && cat->iapID == _iap.id) found.push_back(cat.get());
  return found;
}

Bonkling* CatManager::GetPooledBonkling() const {
  for (const auto& cat : bonklingPool)
    if (cat && !cat->gameObject().activeInHierarchy()) return cat.get();
  return nullptr;
}

void CatManager::TogglePooledBonkling(bool _state) {
  for (auto& cat : bonklingPool) {
    if (!cat) continue;
    cat->gameObject().SetActive(_state);
    if (cat->agent) cat->agent->SetEnabled(_state);
  }
}

void CatManager::ResetAllPooledEnemyStats() {
  for (auto& cat : bonklingPool)
    if (cat) cat->FactoryReset();
}

void CatManager::VisitFields(engine::FieldVisitor& v) {
  CatRoster::VisitFields(v);
  CatShopRecords::VisitFields(v);
  CatMatchPool::VisitFields(v);
}
