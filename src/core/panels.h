#pragma once
// Panels of the interface as the game drives them: shown or hidden when the scene has them,
// and animated by a list of state names, by position: how the panel opens, then how it closes.
// A panel that closes plays its close and is switched off once that has played.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/components/media_components.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

inline constexpr std::size_t kOpenState = 0;
inline constexpr std::size_t kCloseState = 1;

// How long a panel's close plays before the panel goes.
inline constexpr double kPanelCloseSeconds = 0.5;

// Switches the object on or off; nothing when the scene has none.
inline void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Plays the state at `index` of the list; nothing without an animator or without that state.
inline void PlayState(const engine::Ref<engine::Animator>& animator,
                      const std::vector<std::string>& stateNames, std::size_t index) {
  if (animator && index < stateNames.size()) animator->Play(stateNames[index]);
}
