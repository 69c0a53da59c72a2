/*
 * Checks the drawing layer from its distance functions up to finished pixels. A shape is a
 * function from a point to a signed distance; Canvas::Fill turns that into coverage and blends the
 * colour in, and ToImage yields RGBA bytes for the tests to read. The canvases here map one unit
 * to one pixel, which lets the expected bytes be worked out by hand.
 */
#include "content/procedural/canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace content::procedural {
namespace {

// Rows follow one another with four bytes a pixel, alpha last: pixel (3, 0) has its alpha at byte
// 15.
int AlphaAt(const engine::ImageData& image, int x, int y) {
  return image.rgba[static_cast<std::size_t>((y * image.width + x) * 4 + 3)];
}

TEST(Shapes, AreNegativeInsideAndMeasureTheDistanceToTheEdge) {
  EXPECT_FLOAT_EQ(shapes::Circle({0, 0}, 2.0f)({3.0f, 0.0f}), 1.0f);
  EXPECT_FLOAT_EQ(shapes::Circle({0, 0}, 2.0f)({0.0f, 0.5f}), -1.5f);
  EXPECT_FLOAT_EQ(shapes::Box({0, 0}, {1, 1})({3.0f, 0.0f}), 2.0f);
  EXPECT_FLOAT_EQ(shapes::Box({0, 0}, {1, 1})({0.0f, 0.0f}), -1.0f);
  const Shape triangle = shapes::Polygon({{0, 0}, {4, 0}, {0, 4}});
  EXPECT_LT(triangle({1.0f, 1.0f}), 0.0f);
  EXPECT_GT(triangle({3.0f, 3.0f}), 0.0f);
  // The nearest point of the outline is (2, 0) on the bottom edge, one unit away.
  EXPECT_NEAR(triangle({2.0f, -1.0f}), 1.0f, 1e-5f);
  const Shape star = shapes::Star({0, 0}, 10.0f, 4.0f, 5);
  EXPECT_LT(star({0.0f, -9.0f}), 0.0f) << "the first tip points up (y runs down)";
  EXPECT_GT(star({0.0f, 9.0f}), 0.0f) << "between two lower tips";
  const Shape ring = shapes::Subtract(shapes::Circle({0, 0}, 5.0f), shapes::Circle({0, 0}, 3.0f));
  EXPECT_GT(ring({0.0f, 0.0f}), 0.0f);
  EXPECT_LT(ring({4.0f, 0.0f}), 0.0f);
}

TEST(Canvas, CoversEdgePixelsByTheirShareOfTheShape) {
  Canvas canvas(8, 1, 8.0f, 1.0f);
  // An edge through the middle of pixel 3 (its centre is at 3.5) half covers it.
  canvas.Fill(shapes::Box({0.0f, 0.5f}, {3.5f, 4.0f}), glm::vec4(1.0f));
  const engine::ImageData image = canvas.ToImage("edge");
  EXPECT_EQ(AlphaAt(image, 2, 0), 255);
  // Half of 255 is 127.5, which rounds up to 128.
  EXPECT_EQ(AlphaAt(image, 3, 0), 128);
  EXPECT_EQ(AlphaAt(image, 4, 0), 0);
}

TEST(Canvas, LaysShapesOverEachOther) {
  Canvas canvas(4, 4, 4.0f, 4.0f);
  canvas.Fill(shapes::Box({2, 2}, {8, 8}), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  canvas.Fill(shapes::Box({2, 2}, {8, 8}), glm::vec4(0.0f, 0.0f, 1.0f, 0.5f));
  const engine::ImageData image = canvas.ToImage("layers");
  // Half-transparent blue leaves half of the red beneath it, and alpha adds up to 0.5 + 1.0 * 0.5,
  // fully opaque.
  EXPECT_EQ(image.rgba[0], 128);
  EXPECT_EQ(image.rgba[1], 0);
  EXPECT_EQ(image.rgba[2], 128);
  EXPECT_EQ(image.rgba[3], 255);
}

TEST(Canvas, KeepsTheBleedColourInEmptyPixels) {
  Canvas canvas(4, 4, 4.0f, 4.0f);
  canvas.SetBleedColor({0.0f, 1.0f, 0.0f});
  const engine::ImageData image = canvas.ToImage("empty");
  ASSERT_TRUE(image.Valid());
  // Colour stays under zero alpha, so texture filtering at an edge doesn't mix in black.
  EXPECT_EQ(image.rgba[0], 0);
  EXPECT_EQ(image.rgba[1], 255);
  EXPECT_EQ(image.rgba[3], 0);
}

}  // namespace
}  // namespace content::procedural
