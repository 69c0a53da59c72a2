/*
 * Works out which part of the window the game draws in, and passes its size on to the engine's
 * screen after a resize.
 */
#include "app/screen_area.h"

#include <algorithm>
#include <cmath>

#include "platform/core/input.h"

namespace app {

ScreenArea GameAreaIn(glm::ivec2 drawable) {
  // At least 1 by 1, so an empty drawable gives no empty area.
  const glm::ivec2 window = glm::max(drawable, glm::ivec2(1));
  ScreenArea area{{0, 0}, window};
  const int widest = static_cast<int>(std::lround(static_cast<float>(window.y) * kWidestScreenAspect));
  // At 1920 by 1080 the widest is 810, so the area starts at x 555.
  if (window.x > widest) {
    area.size.x = std::max(1, widest);
    area.origin.x = (window.x - area.size.x) / 2;
  }
  return area;
}

bool ApplyResize(const engine::desktop::InputEvent& event, ScreenArea* area) {
  if (event.type != engine::desktop::InputEventType::kResized) return false;
  *area = GameAreaIn(event.size);
  engine::Screen::SetSize(area->size.x, area->size.y);
  return true;
}

}  // namespace app
