/*
 * Paints sprites on the CPU from signed distance functions and turns them into 8-bit RGBA images.
 * The shape functions return closures that own copies of their parameters, so shapes can be nested
 * and kept freely. A Canvas samples a shape at each pixel's centre, turns distance into coverage
 * and blends the colour into a premultiplied float buffer, so later fills lie over earlier ones.
 * ToImage converts that buffer to straight alpha. A per-thread flag, read when a canvas is
 * constructed, makes it skip the drawing but keep the picture's size.
 */
#include "content/procedural/canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <utility>

namespace content::procedural {
namespace shapes {

Shape Circle(glm::vec2 centre, float radius) {
  return [=](glm::vec2 p) { return glm::distance(p, centre) - radius; };
}

Shape Box(glm::vec2 centre, glm::vec2 halfSize) {
  return RoundedBox(centre, halfSize, 0.0f);
}

Shape RoundedBox(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius) {
  return [=](glm::vec2 p) {
    // Folds the point into one quadrant and measures from the box shrunk by the corner radius.
    // With half size (10, 5) and radius 2, a point 12 to the right gives q = (4, -3), length 4,
    // and so a distance of 4 - 2 = 2. The min term supplies the negative distance inside.
    const glm::vec2 q = glm::abs(p - centre) - halfSize + glm::vec2(cornerRadius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) -
           cornerRadius;
  };
}

Shape Segment(glm::vec2 a, glm::vec2 b, float halfWidth) {
  return [=](glm::vec2 p) {
    const glm::vec2 ab = b - a;
    // When a and b coincide, t stays 0 and the stroke becomes a dot around a, without a division
    // by zero.
    const float lengthSquared = glm::dot(ab, ab);
    const float t =
        lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + ab * t) - halfWidth;
  };
}

Shape Ring(glm::vec2 centre, float radius, float halfWidth) {
  return [=](glm::vec2 p) { return std::abs(glm::distance(p, centre) - radius) - halfWidth; };
}

Shape Polygon(std::vector<glm::vec2> corners) {
  return [corners = std::move(corners)](glm::vec2 p) {
    // Distance to the nearest edge, signed by the even-odd inside test.
    float best = 1e30f;
    bool inside = false;
    // j starts at the last corner, so the closing edge is included. With no corners the loop does
    // not run and every point is far outside.
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const glm::vec2 a = corners[j];
      const glm::vec2 b = corners[i];
      const glm::vec2 ab = b - a;
      const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
      best = std::min(best, glm::distance(p, a + ab * t));
      // Counts the edges crossed by a ray towards +x. A horizontal edge fails the first test, so
      // the slope's division never sees a zero height.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
        inside = !inside;
      }
    }
    return inside ? -best : best;
  };
}

Shape Star(glm::vec2 centre, float outerRadius, float innerRadius, int points, float rotation) {
  std::vector<glm::vec2> corners;
  points = std::max(points, 3);
  // Tips and notches alternate, half a tip's angle apart: five points make ten corners at 36
  // degrees. The negated cosine makes angle 0 point up, as y runs down.
  for (int i = 0; i < points * 2; ++i) {
    const float angle = glm::radians(rotation) +
                        glm::pi<float>() * static_cast<float>(i) / static_cast<float>(points);
    const float radius = i % 2 == 0 ? outerRadius : innerRadius;
    corners.push_back(centre + glm::vec2(std::sin(angle), -std::cos(angle)) * radius);
  }
  return Polygon(std::move(corners));
}

Shape HalfPlane(glm::vec2 a, glm::vec2 b) {
  return [=](glm::vec2 p) {
    const glm::vec2 direction = glm::normalize(b - a);
    // With y down, "left" of the direction is its clockwise-rotated normal.
    const glm::vec2 normal(-direction.y, direction.x);
    // For a line from (0, 0) to (1, 0), the point (0, -3) gives -3: above the line on screen, and
    // so inside.
    return glm::dot(p - a, normal);
  };
}

// Combining by min and max keeps the sign right, but away from the edge the value may be less than
// exact. Filling needs exactness just within about half a pixel of an edge.
Shape Union(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::min(a(p), b(p)); };
}

Shape Intersect(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), b(p)); };
}

Shape Subtract(Shape from, Shape cut) {
  return [from = std::move(from), cut = std::move(cut)](glm::vec2 p) {
    // Negating the cut swaps its inside and outside, so this is the intersection with everything
    // outside it.
    return std::max(from(p), -cut(p));
  };
}

Shape Grow(Shape shape, float amount) {
  return [shape = std::move(shape), amount](glm::vec2 p) { return shape(p) - amount; };
}

}  // namespace shapes

namespace {
thread_local bool picturesUndrawn = false;
}  // namespace

// Keeps the flag's previous value, so that leaving a nested scope does not end the outer one.
UndrawnPictures::UndrawnPictures() : before_(picturesUndrawn) {
  picturesUndrawn = true;
}

UndrawnPictures::~UndrawnPictures() {
  picturesUndrawn = before_;
}

bool UndrawnPictures::active() {
  return picturesUndrawn;
}

Canvas::Canvas(int width, int height, float designWidth, float designHeight)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      scale_(designWidth / static_cast<float>(std::max(width, 1)),
             designHeight / static_cast<float>(std::max(height, 1))),
      premultiplied_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                     glm::vec4(0.0f)) {
  // When the two axes scale differently, the coarser one sets the width of the soft edge for both.
  unitsPerPixel_ = std::max(scale_.x, scale_.y);
}

glm::vec2 Canvas::DesignPoint(int x, int y) const {
  return {(static_cast<float>(x) + 0.5f) * scale_.x, (static_cast<float>(y) + 0.5f) * scale_.y};
}

void Canvas::Fill(const Shape& shape, const glm::vec4& color) {
  // Capturing by reference is enough, since the function is used just for the length of this call.
  Fill(shape, [&color](glm::vec2) { return color; });
}

void Canvas::Fill(const Shape& shape, const std::function<glm::vec4(glm::vec2)>& color) {
  if (!drawn_) return;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const glm::vec2 p = DesignPoint(x, y);
      // A pixel whose centre lies on the edge is half covered; a pixel away from it by half a
      // pixel or more is fully in or out.
      const float coverage = std::clamp(0.5f - shape(p) / unitsPerPixel_, 0.0f, 1.0f);
      // Skips the colour function for pixels the shape does not touch.
      if (coverage <= 0.0f) continue;
      const glm::vec4 c = color(p);
      const float alpha = std::clamp(c.a, 0.0f, 1.0f) * coverage;
      glm::vec4& dst = premultiplied_[static_cast<std::size_t>(y * width_ + x)];
      // Source-over blending on premultiplied colour: half-opaque white on a clear pixel gives 0.5
      // in all channels, and a second coat gives 0.75.
      dst = glm::vec4(glm::vec3(c) * alpha, alpha) + dst * (1.0f - alpha);
    }
  }
}

void Canvas::Paint(const std::function<glm::vec4(glm::vec2)>& colorAt) {
  if (!drawn_) return;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const glm::vec4 c = colorAt(DesignPoint(x, y));
      const float alpha = std::clamp(c.a, 0.0f, 1.0f);
      glm::vec4& dst = premultiplied_[static_cast<std::size_t>(y * width_ + x)];
      dst = glm::vec4(glm::vec3(c) * alpha, alpha) + dst * (1.0f - alpha);
    }
  }
}

engine::ImageData Canvas::ToImage(std::string name) const {
  engine::ImageData image;
  image.name = std::move(name);
  image.width = width_;
  image.height = height_;
  image.rgba.resize(premultiplied_.size() * 4);
  const auto byte = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  if (!drawn_) {
    // Clear all over: the colour kept in clear pixels, as below.
    const std::uint8_t clear[4] = {byte(bleed_.r), byte(bleed_.g), byte(bleed_.b), 0};
    for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = clear[i % 4];
    return image;
  }
  for (std::size_t i = 0; i < premultiplied_.size(); ++i) {
    const glm::vec4& c = premultiplied_[i];
    // Undoes the premultiplication. Near-zero alpha takes the bleed colour, because dividing by it
    // would fail or magnify rounding noise.
    const glm::vec3 straight = c.a > 1e-6f ? glm::vec3(c) / c.a : bleed_;
    image.rgba[i * 4 + 0] = byte(straight.r);
    image.rgba[i * 4 + 1] = byte(straight.g);
    image.rgba[i * 4 + 2] = byte(straight.b);
    image.rgba[i * 4 + 3] = byte(c.a);
    // Alpha below about 0.002 is small enough to round to 0 as a byte, so those pixels get the
    // bleed colour as well.
    if (image.rgba[i * 4 + 3] == 0) {
      image.rgba[i * 4 + 0] = byte(bleed_.r);
      image.rgba[i * 4 + 1] = byte(bleed_.g);
      image.rgba[i * 4 + 2] = byte(bleed_.b);
    }
  }
  return image;
}

}  // namespace content::procedural
