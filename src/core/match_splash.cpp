// The splash effects shown where a cat falls out: a small pool of copies of the current
// map's splash, reused once a splash has gone inactive again.
#include "core/game_manager.h"
#include "platform/core/scene.h"

void GameManager::SetAndPoolMapParticle() {
  splashGOPool.clear();
  if (particlePocket) {
    const std::vector<engine::Transform*> leftovers = particlePocket->children();
    for (engine::Transform* child : leftovers) scene().Destroy(child->gameObject());
  }
  const MapObject* map = ChosenMap();
  splashTemplate = map ? map->deathParticle : engine::Ref<engine::GameObject>();
  if (!splashTemplate) return;  // this map shows no splash
  for (int i = 0; i < maxEnemyCount; ++i) splashGOPool.push_back(NewSplash());
}

engine::GameObject* GameManager::NewSplash() {
  engine::GameObject& copy = scene().Instantiate(*splashTemplate, particlePocket.get());
  copy.SetActive(false);
  return &copy;
}

engine::GameObject* GameManager::GetPooledSplash() {
  if (!splashTemplate) return nullptr;
  for (const auto& splash : splashGOPool)
    if (splash && !splash->activeInHierarchy()) return splash.get();
  if (!expandPool) return nullptr;
  engine::GameObject* grown = NewSplash();
  splashGOPool.push_back(grown);
  return grown;
}

void GameManager::SpawnSplashAtPos(engine::Vector3 _pos) {
  engine::GameObject* splash = GetPooledSplash();
  if (!splash) return;
  splash->transform().SetPosition(_pos);
  splash->SetActive(true);
}
