#pragma once
// Turns the scene into what the desktop renderer draws: cameras with their meshes, sprites
// and particle bursts, then the interface on top. Reads the scene only.
#include <glm/vec2.hpp>

#include "app/desktop/frame_description.h"
#include "app/screen_area.h"
#include "platform/core/scene.h"

namespace app {

engine::desktop::FrameDescription BuildFrame(engine::Scene& scene, glm::ivec2 drawableSize);
// The same, drawn in the game's area of the window.
engine::desktop::FrameDescription BuildFrame(engine::Scene& scene, const ScreenArea& area);

}  // namespace app
