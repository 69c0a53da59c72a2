#pragma once
// A small vector painter for sprites: shapes are signed distance functions (negative inside)
// and each pixel takes the share of the shape that covers it, so edges come out anti-aliased
// at any output size.
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/render/image_data.h"

namespace content::procedural {

// Signed distance from a point to a shape's edge, in design units; negative inside.
using Shape = std::function<float(glm::vec2)>;

namespace shapes {

Shape Circle(glm::vec2 centre, float radius);
Shape Box(glm::vec2 centre, glm::vec2 halfSize);
Shape RoundedBox(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius);
// A stroke from a to b with round ends, `halfWidth` either side of the line.
Shape Segment(glm::vec2 a, glm::vec2 b, float halfWidth);
// A band `halfWidth` either side of a circle.
Shape Ring(glm::vec2 centre, float radius, float halfWidth);
// Any simple polygon, corners in either order.
Shape Polygon(std::vector<glm::vec2> corners);
// A star with `points` tips; `rotation` in degrees, 0 has a tip straight up.
Shape Star(glm::vec2 centre, float outerRadius, float innerRadius, int points,
           float rotation = 0.0f);
// The part of the plane on the left of the directed line through a and b (y down).
Shape HalfPlane(glm::vec2 a, glm::vec2 b);

Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape from, Shape cut);
// Grows (positive) or shrinks (negative) a shape, rounding its corners when growing.
Shape Grow(Shape shape, float amount);

}  // namespace shapes

// Where no one will ever look at the pictures (the simulator), a scope of this on the thread
// makes every canvas begun within it skip its drawing: its picture has the size it would have
// and is clear all over. What reads a picture's size (the interface's layout) reads the same.
// Pictures kept for reuse are kept apart for the two kinds.
class UndrawnPictures {
 public:
  UndrawnPictures();
  ~UndrawnPictures();
  UndrawnPictures(const UndrawnPictures&) = delete;
  UndrawnPictures& operator=(const UndrawnPictures&) = delete;

  // True within such a scope on this thread.
  static bool active();

 private:
  bool before_;
};

class Canvas {
 public:
  // The picture is drawn in design units, designWidth x designHeight, with y running down,
  // and rendered at width x height pixels.
  Canvas(int width, int height, float designWidth, float designHeight);

  void Fill(const Shape& shape, const glm::vec4& color);
  // Fill whose colour varies over the design plane.
  void Fill(const Shape& shape, const std::function<glm::vec4(glm::vec2)>& color);
  // Lays a colour field over the whole canvas, each pixel taking `colorAt` its centre with that
  // colour's alpha: soft gradients that have no edge (glows, textures).
  void Paint(const std::function<glm::vec4(glm::vec2)>& colorAt);

  // The colour stored in fully transparent pixels. Filtering mixes it into the edges, so it
  // should match the colour at the sprite's rim (white for tintable sprites, the outline colour
  // for outlined icons).
  void SetBleedColor(const glm::vec3& color) { bleed_ = color; }

  engine::ImageData ToImage(std::string name) const;

 private:
  glm::vec2 DesignPoint(int x, int y) const;

  int width_;
  int height_;
  float unitsPerPixel_;
  glm::vec2 scale_;
  std::vector<glm::vec4> premultiplied_;
  glm::vec3 bleed_{1.0f, 1.0f, 1.0f};
  bool drawn_ = !UndrawnPictures::active();
};

}  // namespace content::procedural
