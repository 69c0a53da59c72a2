#pragma once
// Which colliders may touch, as Bullet broadphase groups and masks. Bullet pairs two objects
// only when each one's group is in the other's mask, so the masks must agree both ways
// (checked below). We always pass them explicitly: the defaults Bullet picks by itself would
// make kinematic bodies ignore static triggers.
namespace engine::physics::detail {

enum Group : int {
  kNoGroup = 0,            // a moving body without enabled solid colliders: touches nothing
  kDynamicSolid = 1 << 0,  // also the group Bullet gives ray casts, so every mask holds it
  kStaticSolid = 1 << 1,
  kKinematicSolid = 1 << 2,
  kStaticTrigger = 1 << 4,
  kMovingTrigger = 1 << 6,  // triggers that ride on dynamic or kinematic bodies
};
inline constexpr int kEveryGroup =
    kDynamicSolid | kStaticSolid | kKinematicSolid | kStaticTrigger | kMovingTrigger;

constexpr int MaskOf(int group) {
  switch (group) {
    case kDynamicSolid:
    case kMovingTrigger:
      return kEveryGroup;
    case kStaticSolid:  // nothing between two static colliders, nor with kinematic solids
      return kDynamicSolid | kMovingTrigger;
    case kKinematicSolid:  // kinematic bodies neither push nor report each other
      return kDynamicSolid | kStaticTrigger | kMovingTrigger;
    case kStaticTrigger:
      return kDynamicSolid | kKinematicSolid | kMovingTrigger;
    default:
      return 0;
  }
}

constexpr bool MasksAgree() {
  const int groups[] = {kDynamicSolid, kStaticSolid, kKinematicSolid, kStaticTrigger,
                        kMovingTrigger};
  for (int a : groups) {
    for (int b : groups) {
      if (((MaskOf(a) & b) != 0) != ((MaskOf(b) & a) != 0)) return false;
    }
  }
  return true;
}
static_assert(MasksAgree());

}  // namespace engine::physics::detail
