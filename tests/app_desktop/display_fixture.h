/*
 * Opens a window and a renderer for each test and skips the test when DISPLAY is unset or empty. A
 * test fills a FrameDescription, Render draws and presents it and hands back the pixels, and Pixel
 * and Find turn those into colours and boxes to compare. The window must exist before the renderer
 * and outlive it.
 */
#pragma once
// A real window and renderer for the display tests (run under xvfb-run), and helpers that read
// the pictures they draw.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/desktop/frame_description.h"
#include "app/desktop/renderer.h"
#include "app/desktop/window.h"

namespace engine::desktop::testing {

inline constexpr int kWidth = 360;
inline constexpr int kHeight = 640;

// Both corners are inclusive. When nothing matched, Find leaves min huge, max at -1 and centre at
// 0, so check count before reading the rest.
struct Box {
  int count = 0;
  glm::ivec2 min{0};
  glm::ivec2 max{0};
  glm::vec2 centre{0.0f};
};

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
      GTEST_SKIP() << "no display; these tests run under xvfb-run";
    }
    WindowOptions options;
    options.title = "display test";
    options.width = kWidth;
    options.height = kHeight;
    options.fitToDisplay = false;
    options.vsync = false;
    options.targetFps = 0;
    std::string error;
    window_ = Window::Create(options, error);
    ASSERT_TRUE(window_) << error;
    renderer_ = Renderer::Create(*window_, RendererOptions{}, error);
    ASSERT_TRUE(renderer_) << error;
  }
  void TearDown() override {
    renderer_.reset();  // before its window: it holds GL objects of the window's context
    window_.reset();
  }

  ImageData Render(const FrameDescription& frame) {
    renderer_->Draw(frame);
    window_->Present();
    // A fatal assertion cannot be used in a function that returns a value, so an error is noted
    // and the picture is still returned.
    EXPECT_EQ(renderer_->Stats().glErrors, 0u) << "OpenGL reported errors";
    return renderer_->ReadScreen();
  }

  // Row 0 is the top of the picture, and x and y must lie inside it. At width 360, pixel (20, 1)
  // starts at byte (360 + 20) * 4 = 1520.
  static glm::ivec4 Pixel(const ImageData& image, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
  }

  // The pixels of a picture (in a rect, or all) that pass a test.
  static Box Find(const ImageData& image, const std::function<bool(glm::ivec4)>& test,
                  glm::ivec4 rect = glm::ivec4(0, 0, 1 << 20, 1 << 20)) {
    Box box;
    box.min = glm::ivec2(1 << 30);
    box.max = glm::ivec2(-1);
    // Summed in double: the y values of a full 360 by 640 picture add up to about 73 million, past
    // the range where float holds every whole number.
    glm::dvec2 sum{0.0};
    const int x1 = std::min(image.width, rect.x + rect.z);
    const int y1 = std::min(image.height, rect.y + rect.w);
    for (int y = std::max(rect.y, 0); y < y1; ++y) {
      for (int x = std::max(rect.x, 0); x < x1; ++x) {
        if (!test(Pixel(image, x, y))) continue;
        ++box.count;
        box.min = glm::min(box.min, glm::ivec2(x, y));
        box.max = glm::max(box.max, glm::ivec2(x, y));
        sum += glm::dvec2(x, y);
      }
    }
    if (box.count > 0) box.centre = glm::vec2(sum / static_cast<double>(box.count));
    return box;
  }

  // The gap between 90 and 150 keeps blended edge pixels out, and no pixel passes two of these
  // three tests.
  static bool Reddish(glm::ivec4 p) { return p.r > 150 && p.g < 90 && p.b < 90; }
  static bool Greenish(glm::ivec4 p) { return p.g > 150 && p.r < 90 && p.b < 90; }
  static bool Bluish(glm::ivec4 p) { return p.b > 150 && p.r < 90 && p.g < 90; }
  static bool NearlyBlack(glm::ivec4 p) { return p.r < 20 && p.g < 20 && p.b < 20; }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
};

// A camera at the origin looking along +Z, clearing to black.
inline View3D BlackView() {
  View3D view;
  view.clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
  return view;
}

inline UiElement Element(UiQuad quad) {
  return UiElement{std::move(quad), std::nullopt};
}
inline UiElement Element(UiText text) {
  return UiElement{std::move(text), std::nullopt};
}

}  // namespace engine::desktop::testing
