#pragma once
// Small value types shared by the interface model: rectangles, the nine anchors of a text or a
// layout group, and padding.
#include "platform/core/math.h"

namespace engine {

// An axis-aligned rectangle: (x, y) is its minimum corner, y grows upwards.
struct Rect {
  float x = 0.f;
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;

  constexpr Rect() = default;
  constexpr Rect(float rectX, float rectY, float rectWidth, float rectHeight)
      : x(rectX), y(rectY), width(rectWidth), height(rectHeight) {}
  static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
    return Rect(xMin, yMin, xMax - xMin, yMax - yMin);
  }

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 position() const { return {x, y}; }
  Vector2 size() const { return {width, height}; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Minimum edges inside, maximum edges outside, so two rects that share an edge never both
  // claim a point on it.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Where content sits in its box: rows upper/middle/lower, columns left/center/right.
enum class TextAnchor {
  kUpperLeft,
  kUpperCenter,
  kUpperRight,
  kMiddleLeft,
  kMiddleCenter,
  kMiddleRight,
  kLowerLeft,
  kLowerCenter,
  kLowerRight,
};

// 0 for left, 0.5 for center, 1 for right.
inline float HorizontalFraction(TextAnchor anchor) {
  return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}
// 0 for upper, 0.5 for middle, 1 for lower (counted downwards from the top edge).
inline float FractionFromTop(TextAnchor anchor) {
  return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

// Padding inside a layout group, in canvas units.
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

}  // namespace engine
