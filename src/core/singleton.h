#pragma once
// Every manager is one object that lives for the whole run and is reached through its static
// `instance`. The scene may hold a second copy (the main scene loaded again); that copy removes
// its own object as it wakes, so the first keeps all its state.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

enum class AcrossSceneLoads { kKept, kUnloaded };

// Call first thing in Awake. Registers `self` in `instance` and answers true, or, when another
// object is registered already, destroys `self`'s object and answers false: the caller then
// does nothing more.
template <class Manager>
bool ClaimSingleton(Manager& self, engine::Ref<Manager>& instance,
                    AcrossSceneLoads lifetime = AcrossSceneLoads::kKept) {
  if (instance && instance.get() != &self) {
    self.scene().Destroy(self.gameObject());
    return false;
  }
  instance = &self;
  if (lifetime == AcrossSceneLoads::kKept) self.scene().DontDestroyOnLoad(self.gameObject());
  return true;
}
