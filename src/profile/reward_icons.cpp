// The flying reward icons: their pool, their launch towards the main-menu counters, and the
// point on screen they aim for.
#include "audio/audio_manager.h"
#include "core/game_manager.h"
#include "platform/core/scene.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/ui/rect_transform.h"
#include "profile/flying_rewards.h"

// Copies the template into the pocket and adds the copy to the pool. It returns null, after
// logging, when the template is missing or the copy has no FlyingRewards; in both cases the pool
// is unchanged.
FlyingRewards* GameManager::NewFlyingReward() {
  if (!flyingRewardTemplate) {
    engine::Log::Error("No flying reward template: no reward icons fly");
    return nullptr;
  }
  // The template's local placement is kept under the pocket.
  engine::GameObject& copy =
      scene().Instantiate(*flyingRewardTemplate, flyingRewardPocket.get(), false);
  // Being inactive is what marks an icon as free for GetPooledFlyingReward.
  copy.SetActive(false);
  FlyingRewards* icon = copy.GetComponent<FlyingRewards>();
  if (!icon) {
    engine::Log::Error("The flying reward template has no FlyingRewards");
    scene().Destroy(copy);
    return nullptr;
  }
  flyingRewardPool.push_back(icon);
  return icon;
}

// Starts the pool afresh with maxEnemyCount icons. The first failure ends the fill, so a missing
// template is logged once and not for every icon.
void GameManager::PoolFlyingReward() {
  flyingRewardPool.clear();
  for (int i = 0; i < maxEnemyCount; ++i)
    if (!NewFlyingReward()) return;
}

// Finds the first icon that is not active in the hierarchy. Nothing is reserved here: until that
// icon becomes active, another call returns the same one.
engine::GameObject* GameManager::GetPooledFlyingReward() {
  for (const auto& icon : flyingRewardPool)
    if (icon && !icon->gameObject().activeInHierarchy()) return &icon->gameObject();
  // With every icon in flight, the pool either grows by one or the caller gets null.
  if (!expandPool) return nullptr;
  FlyingRewards* icon = NewFlyingReward();
  return icon ? &icon->gameObject() : nullptr;
}

// Gives the anchored position that would put `to` over `from`. With `to` anchored at (10, 20), a
// local point of (300, -40) and no offset, the result is (310, -20).
engine::Vector2 GameManager::SwitchToRectSpace(engine::RectTransform& from,
                                               engine::RectTransform& to) {
  // The offset is zero when xMin is minus pivot times width: width 100, pivot 0.5 and xMin -50
  // give 50 - 50 = 0.
  const engine::Rect fromRect = from.rect();
  const engine::Vector2 fromOffset{fromRect.width * from.pivot.x + fromRect.xMin(),
                                   fromRect.height * from.pivot.y + fromRect.yMin()};
  // Interface drawn over the screen: its world positions are screen pixels, no camera.
  const engine::Vector2 screenPoint =
      engine::RectTransformUtility::WorldToScreenPoint(nullptr, from.transform().position()) +
      fromOffset;
  engine::Vector2 localPoint{0.f};
  engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(to, screenPoint, nullptr,
                                                                   &localPoint);
  const engine::Rect toRect = to.rect();
  const engine::Vector2 toOffset{toRect.width * to.pivot.x + toRect.xMin(),
                                 toRect.height * to.pivot.y + toRect.yMin()};
  return to.anchoredPosition + localPoint - toOffset;
}

// Launches up to `_amount` icons. `_ReachedTarget` goes to each launched icon, while
// `_AllReachedTarget` runs from a timer, so it is scheduled even when no icon could fly.
void GameManager::SpawnRewardUi(int _rewardType, int _amount,
                                std::function<void()> _ReachedTarget,
                                std::function<void()> _AllReachedTarget) {
  if (_rewardType == 0 && AudioManager::instance) AudioManager::instance->PlayCoinSpawnSFX();
  for (int i = 0; i < _amount; ++i) {
    engine::GameObject* object = GetPooledFlyingReward();
    FlyingRewards* icon = object ? object->GetComponent<FlyingRewards>() : nullptr;
    // Both numbers are drawn before the icon is checked, so each pass uses two random values
    // whether or not an icon is free.
    const float x = engine::Random::Range(-1.f, 1.f);
    const float y = engine::Random::Range(-1.f, 1.f);
    if (!icon) continue;
    engine::RectTransform* counter = _rewardType == 0 ? coinBGRT.get() : expBGRT.get();
    engine::RectTransform* space = _rewardType == 0 ? coinDestination.get() : expDestination.get();
    if (_rewardType != 0 && _rewardType != 1) continue;  // no icon for another kind
    if (!counter || !space) {
      engine::Log::Error("A reward counter has no rectangle to fly to: the icon stays home");
      continue;
    }
    const engine::Vector2 target = SwitchToRectSpace(*counter, *space);
    const std::size_t kind = static_cast<std::size_t>(_rewardType);
    // A kind without a sprite in the list still flies, with a null picture.
    const engine::Sprite picture = kind < rewardTypeSprite.size() ? rewardTypeSprite[kind] : nullptr;
    // Coins always bend right, experience always left.
    icon->Initialize(target, {x, y}, 0.75f, picture, _ReachedTarget, _rewardType);
  }
  // The icons launched now arrive 0.75 s later, however many there are.
  if (_AllReachedTarget) StartSequence(DelayedAction(0.75f, std::move(_AllReachedTarget)));
}
