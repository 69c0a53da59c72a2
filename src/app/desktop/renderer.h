#pragma once
// Draws a FrameDescription with OpenGL 3.3 core into a Window, and reads frames back.
//
// Per frame: Renderer::Draw(frame), then Window::Present(). Draw renders into the renderer's
// own framebuffer (multisampled) and copies it to the window, or, when the frame fills the
// window and needs no depth buffer of its own, straight into the window; Screenshot and
// ReadScreen work at any time after a Draw and always show the last frame drawn (drawing it
// again when it went straight to the window). The 3D views may be drawn at fewer pixels than
// the frame (RendererOptions::scenePixelLimit) and stretched.
#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "app/desktop/frame_description.h"
#include "app/desktop/window.h"
#include "platform/render/image_data.h"

namespace engine::desktop {

struct RendererOptions {
  // A font with Chinese glyphs; the first face of a collection is used.
  std::string fontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  // Multisampling: 0 or 1 for none, capped at what the driver offers. The default, -1, takes
  // 4 on a graphics card and none on a software renderer, where every sample is shaded and
  // four of them cost twice the frame.
  int msaaSamples = -1;
  // The most pixels a 3D view is drawn with, on the screen or into a render target; a larger
  // one is drawn smaller (same shape) and stretched to its size, while the interface stays
  // sharp. 0 for no limit. The default, -1, sets no limit on a graphics card and
  // kSoftwareScenePixels on a software renderer, where each pixel of a lit, shadowed scene
  // costs the processor and a 720x1280 window has 920 thousand of them. Only without
  // multisampling.
  int scenePixelLimit = -1;
};

// About three quarters of the width and height of a 720x1280 window.
inline constexpr int kSoftwareScenePixels = 540 * 960;

// Counters for tests and the debug overlay.
struct RendererStats {
  int drawCalls = 0;  // in the last frame
  std::size_t meshesOnGpu = 0;
  std::size_t texturesOnGpu = 0;  // images, not render targets or glyph pages
  std::size_t renderTargets = 0;
  std::size_t glyphsCached = 0;
  std::uint64_t glyphsRasterised = 0;  // since start; unchanged by frames that repeat text
  std::uint64_t framesDrawn = 0;
  std::uint64_t glErrors = 0;  // since start; anything but 0 is a renderer bug (and logged)
};

// Whether GL_RENDERER names a driver that draws on the processor.
bool IsSoftwareRenderer(std::string_view rendererName);

class Renderer {
 public:
  // Needs the window's GL context current (it is, on the thread that made the window), and
  // must be destroyed before that window: it owns objects of the window's GL context.
  // Nothing and a message when the GL set-up fails. A missing font is not fatal: texts are
  // then left out and logged once.
  static std::unique_ptr<Renderer> Create(Window& window, const RendererOptions& options,
                                          std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Draw(const FrameDescription& frame);
  void Draw(FrameDescription&& frame);  // the same, keeping the frame without copying it

  // The last frame drawn as an opaque RGBA image, rows top to bottom: the frame's own area,
  // without the bars around it.
  ImageData ReadScreen() const;
  // Writes ReadScreen() as a PNG. False and a message when there is no frame yet or the file
  // cannot be written.
  bool Screenshot(const std::string& path, std::string& error) const;

  // The size the text takes when drawn (its rect's width wraps it when text.wrap; the rect's
  // position and height do not matter). Zero for empty text or without a font.
  glm::vec2 MeasureText(const UiText& text);

  bool HasFont() const;
  // The driver draws on the processor (Mesa's llvmpipe or softpipe, or another software
  // renderer).
  bool SoftwareRenderer() const;
  RendererStats Stats() const;

 private:
  Renderer();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::desktop
