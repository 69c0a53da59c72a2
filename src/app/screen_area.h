#pragma once
// Where the game draws inside its window. The game is made for upright screens: a window at
// most as wide as 3:4 (a tablet held upright) is the game's screen whole; a wider one, a
// landscape window above all, keeps an upright 3:4 screen in its middle with bars at the
// sides, rather than stretching the game across it.
#include <glm/vec2.hpp>

#include "app/desktop/window.h"

namespace app {

struct ScreenArea {
  glm::ivec2 origin{0};  // drawable pixels from the window's top left
  glm::ivec2 size{0};
};

inline constexpr float kWidestScreenAspect = 0.75f;

ScreenArea GameAreaIn(glm::ivec2 drawable);

// The window's events that concern the game's screen: a resize makes the game's screen the
// new area (the game fits itself to it in its next frame). True when the event was one.
bool ApplyResize(const engine::desktop::InputEvent& event, ScreenArea* area);

}  // namespace app
