/*
 * Turns a fill setting into triangles over the unit square and maps their points to pixels and
 * texture coordinates. FilledTriangles settles the full and empty cases first, so the rectangle
 * cuts and the radial sweep only see amounts strictly between 0 and 1. MapUnitPoint is a separate
 * step applied to single points.
 */
#include "app/desktop/fill_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine::desktop {
namespace {

void AddRect(std::vector<glm::vec2>& out, glm::vec2 min, glm::vec2 max) {
  out.insert(out.end(), {min, {max.x, min.y}, max, min, max, {min.x, max.y}});
}

// Where a ray from the centre at this angle (radians, counter-clockwise from +x) leaves the
// unit square.
glm::vec2 EdgePoint(double angle) {
  const glm::dvec2 direction{std::cos(angle), std::sin(angle)};
  // Stretches the direction until its larger component is 0.5. At 45 degrees both are 0.707, so
  // reach is 0.707 and the point is (1, 1). The divisor cannot fall below about 0.707.
  const double reach = 0.5 / std::max(std::abs(direction.x), std::abs(direction.y));
  return glm::vec2(glm::dvec2(0.5) + direction * reach);
}

std::vector<glm::vec2> Radial(const Fill& fill, float amount) {
  constexpr double kPi = std::numbers::pi;
  double start = 0.0;
  switch (fill.origin) {
    case FillOrigin::kBottom:
      start = -kPi / 2;
      break;
    case FillOrigin::kRight:
      start = 0.0;
      break;
    case FillOrigin::kTop:
      start = kPi / 2;
      break;
    case FillOrigin::kLeft:
      start = kPi;
      break;
  }
  // With y up, clockwise on screen is a decreasing angle.
  const double sign = fill.clockwise ? -1.0 : 1.0;
  const double sweep = static_cast<double>(amount) * 2.0 * kPi;

  // The outline: the start point, every corner the sweep passes, the end point.
  std::vector<std::pair<double, glm::vec2>> corners;  // how far into the sweep, where
  // The range of k covers a full sweep either way from any start. Corners that coincide with an
  // end are dropped, as they would add empty triangles. Kind kTop, clockwise, 0.25: the sweep runs
  // from 90 to 0 degrees and passes only the corner at 45, giving the outline (0.5, 1), (1, 1),
  // (1, 0.5).
  for (int k = -8; k <= 8; ++k) {
    const double corner = kPi / 4 + k * (kPi / 2);
    const double along = (corner - start) * sign;
    if (along > 1e-9 && along < sweep - 1e-9) corners.emplace_back(along, EdgePoint(corner));
  }
  std::sort(corners.begin(), corners.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<glm::vec2> outline{EdgePoint(start)};
  for (const auto& corner : corners) outline.push_back(corner.second);
  outline.push_back(EdgePoint(start + sign * sweep));

  std::vector<glm::vec2> triangles;
  const glm::vec2 centre{0.5f};
  for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
    triangles.insert(triangles.end(), {centre, outline[i], outline[i + 1]});
  }
  return triangles;
}

}  // namespace

std::vector<glm::vec2> FilledTriangles(const Fill& fill) {
  std::vector<glm::vec2> out;
  // NaN and both infinities count as full, because clamp would let NaN through.
  const float amount = std::isfinite(fill.amount) ? std::clamp(fill.amount, 0.0f, 1.0f) : 1.0f;
  if (fill.method == FillMethod::kNone || amount >= 1.0f) {
    AddRect(out, {0.0f, 0.0f}, {1.0f, 1.0f});
    return out;
  }
  if (amount <= 0.0f) return out;
  switch (fill.method) {
    case FillMethod::kHorizontal:
      if (fill.origin == FillOrigin::kRight)
        AddRect(out, {1.0f - amount, 0.0f}, {1.0f, 1.0f});
      else
        AddRect(out, {0.0f, 0.0f}, {amount, 1.0f});
      break;
    case FillMethod::kVertical:
      if (fill.origin == FillOrigin::kTop)
        AddRect(out, {0.0f, 1.0f - amount}, {1.0f, 1.0f});
      else
        AddRect(out, {0.0f, 0.0f}, {1.0f, amount});
      break;
    case FillMethod::kRadial360:
      out = Radial(fill, amount);
      break;
    case FillMethod::kNone:
      break;
  }
  return out;
}

UiVertexPosUv MapUnitPoint(glm::vec2 unit, const glm::vec4& rect, const glm::vec4& uvRect) {
  // Only the position flips y: unit (0, 1) goes to the rect's top-left, while uv stays y-up.
  return {{rect.x + unit.x * rect.z, rect.y + (1.0f - unit.y) * rect.w},
          {uvRect.x + unit.x * uvRect.z, uvRect.y + unit.y * uvRect.w}};
}

}  // namespace engine::desktop
