#pragma once
// The part of an image a fill amount shows (progress bars, cooldown rings), as triangles.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "app/desktop/frame_description.h"

namespace engine::desktop {

// Triangles (three points each) covering the filled part of the unit square, in its own
// coordinates: (0,0) bottom-left, (1,1) top-right. kNone and amounts >= 1 give the whole
// square, amounts <= 0 nothing. A radial fill sweeps about the centre from the middle of the
// origin edge, by amount * 360 degrees, clockwise as seen on screen when fill.clockwise. The
// sweep is measured in the unit square, so a quarter always shows a quarter of the image.
std::vector<glm::vec2> FilledTriangles(const Fill& fill);

struct UiVertexPosUv {
  glm::vec2 position;  // drawable pixels, top-left origin
  glm::vec2 uv;
};

// Maps unit-square points into a rect (x, y, width, height; top-left origin, y down) and its
// uv rect (x, y, width, height; bottom-left origin).
UiVertexPosUv MapUnitPoint(glm::vec2 unit, const glm::vec4& rect, const glm::vec4& uvRect);

}  // namespace engine::desktop
