#include "app/desktop/renderer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "app/desktop/gl_internal.h"
#include "app/desktop/png_io.h"
#include "platform/services/log.h"

namespace engine::desktop {
namespace {

// A framebuffer with a colour and a depth attachment. Multisampled ones hold renderbuffers;
// single-sampled ones a colour texture that can be shown or read back.
struct Framebuffer {
  GLuint fbo = 0;
  GLuint colorTexture = 0;
  GLuint colorBuffer = 0;
  GLuint depthBuffer = 0;
  glm::ivec2 size{0};
  int samples = 0;

  Framebuffer() = default;
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;
  Framebuffer(Framebuffer&& other) noexcept { *this = std::move(other); }
  Framebuffer& operator=(Framebuffer&& other) noexcept {
    std::swap(fbo, other.fbo);
    std::swap(colorTexture, other.colorTexture);
    std::swap(colorBuffer, other.colorBuffer);
    std::swap(depthBuffer, other.depthBuffer);
    std::swap(size, other.size);
    std::swap(samples, other.samples);
    return *this;
  }
  ~Framebuffer() { Release(); }

  void Release() {
    if (fbo != 0) glDeleteFramebuffers(1, &fbo);
    if (colorTexture != 0) glDeleteTextures(1, &colorTexture);
    if (colorBuffer != 0) glDeleteRenderbuffers(1, &colorBuffer);
    if (depthBuffer != 0) glDeleteRenderbuffers(1, &depthBuffer);
    fbo = colorTexture = colorBuffer = depthBuffer = 0;
    size = glm::ivec2(0);
  }

  // Makes it this size (no-op when it already is); false when the driver refuses.
  bool Ensure(glm::ivec2 wanted, int wantedSamples, bool withDepth) {
    wanted = glm::max(wanted, glm::ivec2(1));
    const bool hasDepth = depthBuffer != 0;
    if (fbo != 0 && size == wanted && samples == wantedSamples && hasDepth == withDepth)
      return true;
    Release();
    size = wanted;
    samples = wantedSamples;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (samples > 1) {
      glGenRenderbuffers(1, &colorBuffer);
      glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    } else {
      glGenTextures(1, &colorTexture);
      glBindTexture(GL_TEXTURE_2D, colorTexture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glBindTexture(GL_TEXTURE_2D, 0);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    }
    if (withDepth) {
      glGenRenderbuffers(1, &depthBuffer);
      glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
      if (samples > 1) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                         size.y);
      } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
      }
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
      // A new target shows nothing until a view draws into it.
      glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
      glClear(GL_COLOR_BUFFER_BIT | (withDepth ? GL_DEPTH_BUFFER_BIT : 0));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) Release();
    return complete;
  }
};

}  // namespace

bool IsSoftwareRenderer(std::string_view rendererName) {
  for (std::string_view marker : {"llvmpipe", "softpipe", "Software", "SWR"})
    if (rendererName.find(marker) != std::string_view::npos) return true;
  return false;
}

namespace {

// The size a 3D view of `wanted` pixels is drawn at: the same shape within the limit.
glm::ivec2 SceneSizeFor(glm::ivec2 wanted, int pixelLimit) {
  const double pixels = static_cast<double>(wanted.x) * wanted.y;
  if (pixelLimit <= 0 || pixels <= pixelLimit) return wanted;
  const double scale = std::sqrt(pixelLimit / pixels);
  return glm::max(glm::ivec2(glm::round(glm::dvec2(wanted) * scale)), glm::ivec2(1));
}

// The render targets that interface images of the frame show (the quads the interface pass
// draws: with an area and not wholly see-through).
std::set<RenderTargetId> TargetsShown(const std::vector<UiElement>& elements) {
  std::set<RenderTargetId> shown;
  for (const UiElement& element : elements) {
    const auto* quad = std::get_if<UiQuad>(&element.shape);
    if (quad && quad->renderTarget != kScreen && quad->rect.z > 0.0f && quad->rect.w > 0.0f &&
        quad->color.a > 0.0f)
      shown.insert(quad->renderTarget);
  }
  return shown;
}

}  // namespace

struct Renderer::Impl {
  Window* window = nullptr;
  int samples = 0;
  int scenePixelLimit = 0;
  bool software = false;
  gl::Resources resources;
  gl::ScenePass scene;
  gl::UiPass ui;
  Framebuffer screen;    // drawn into when multisampled
  Framebuffer resolved;  // the finished frame, read by screenshots; drawn into otherwise
  Framebuffer smallScene;  // the screen's 3D views when drawn smaller than the frame
  std::map<RenderTargetId, Framebuffer> targets;
  RendererStats stats;
  std::vector<TextRun> measureRuns;
  FrameDescription lastFrame;  // when it was drawn straight into the window
  glm::ivec2 lastWindow{1};

  // Draws a frame into the window (toWindow) or only into `resolved`. True when it went
  // straight into the window, so `resolved` does not hold it.
  bool DrawFrame(const FrameDescription& frame, glm::ivec2 windowSize, bool toWindow);

  void DeclareTargets(const FrameDescription& frame) {
    std::set<RenderTargetId> declared;
    for (const RenderTargetDescription& target : frame.renderTargets) {
      if (target.id <= kScreen) {
        gl::LogOnce("render target ids start at 1; " + std::to_string(target.id) + " is ignored");
        continue;
      }
      const glm::ivec2 size = SceneSizeFor(
          glm::clamp(target.size, glm::ivec2(1), glm::ivec2(4096)), scenePixelLimit);
      if (!targets[target.id].Ensure(size, 0, true)) {
        gl::LogOnce("render target " + std::to_string(target.id) + " cannot be made");
        targets.erase(target.id);
        continue;
      }
      declared.insert(target.id);
    }
    for (auto it = targets.begin(); it != targets.end();) {
      it = declared.count(it->first) != 0 ? std::next(it) : targets.erase(it);
    }
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(Window& window, const RendererOptions& options,
                                           std::string& error) {
  std::unique_ptr<Renderer> self(new Renderer());
  Impl& impl = *self->impl_;
  impl.window = &window;
  if (!impl.resources.samplers.Create() || !impl.resources.textures.CreateBuiltins()) {
    error = "cannot create textures and samplers";
    return nullptr;
  }
  if (!impl.scene.Create(error) || !impl.ui.Create(error)) return nullptr;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  impl.software = IsSoftwareRenderer(rendererName ? rendererName : "");
  const int wantedSamples = options.msaaSamples >= 0 ? options.msaaSamples : impl.software ? 0 : 4;
  impl.samples = std::clamp(wantedSamples, 0, static_cast<int>(maxSamples));
  if (impl.samples < 2) impl.samples = 0;
  impl.scenePixelLimit = options.scenePixelLimit >= 0 ? options.scenePixelLimit
                         : impl.software              ? kSoftwareScenePixels
                                                      : 0;
  if (impl.samples > 1) impl.scenePixelLimit = 0;
  std::string fontError;
  if (!impl.resources.glyphs.Open(options.fontPath, fontError)) {
    Log::Error("renderer: " + fontError + "; texts are left out");
  }
  Impl* raw = &impl;
  impl.resources.renderTargetTexture = [raw](RenderTargetId id) -> gl::Handle {
    auto found = raw->targets.find(id);
    return found == raw->targets.end() ? 0 : found->second.colorTexture;
  };
  return self;
}

bool Renderer::Impl::DrawFrame(const FrameDescription& frame, glm::ivec2 windowSize, bool toWindow) {
  resources.glyphs.BeginFrame();
  const bool inArea = frame.areaSize.x > 0 && frame.areaSize.y > 0;
  const glm::ivec2 drawable = inArea ? glm::min(frame.areaSize, windowSize) : windowSize;
  const glm::ivec2 origin = inArea ? glm::clamp(frame.areaOrigin, glm::ivec2(0), windowSize - drawable) : glm::ivec2(0);
  if (samples > 1 && !screen.Ensure(drawable, samples, true)) {
    // Some drivers refuse multisampling at some sizes; fall back to none.
    samples = 0;
    screen.Release();
  }
  const bool multisampled = samples > 1;
  DeclareTargets(frame);

  // Cameras with a render target first, so interface images show this frame's picture. A
  // picture that no interface image of this frame shows is not drawn (the menu's camera keeps
  // running under a match, and would cost as much as the match's own view); its target keeps
  // what it had, and the frame that shows it again draws it first.
  const std::set<RenderTargetId> shown = TargetsShown(frame.ui);
  for (const View3D& view : frame.views) {
    if (view.target == kScreen) continue;
    auto target = targets.find(view.target);
    if (target == targets.end()) {
      gl::LogOnce("a view draws into render target " + std::to_string(view.target) +
                  ", which the frame does not declare; it is skipped");
      continue;
    }
    if (shown.count(view.target) == 0) continue;
    glBindFramebuffer(GL_FRAMEBUFFER, target->second.fbo);
    scene.Draw(view, target->second.size, resources);
  }

  const bool screenViews = std::any_of(frame.views.begin(), frame.views.end(),
                                       [](const View3D& view) { return view.target == kScreen; });
  const glm::ivec2 sceneSize = SceneSizeFor(drawable, scenePixelLimit);
  const bool sceneSmaller =
      screenViews && sceneSize != drawable && smallScene.Ensure(sceneSize, 0, true);
  if (!sceneSmaller) smallScene.Release();
  // A frame that fills the window and needs no depth buffer of its own (its 3D views, if any,
  // go into the smaller scene) is drawn straight into the window, which saves copying every
  // pixel once more. Otherwise it is drawn into the finished frame (multisampled: into
  // `screen`, then resolved), with a depth buffer unless multisampled.
  const bool direct =
      toWindow && !multisampled && drawable == windowSize && (!screenViews || sceneSmaller);
  if (!direct && !resolved.Ensure(drawable, 0, !multisampled)) {
    gl::LogOnce("cannot make the frame's framebuffer; nothing is drawn");
    return false;
  }
  if (direct) resolved.Release();
  const GLuint drawInto = direct ? 0 : multisampled ? screen.fbo : resolved.fbo;

  // The screen's views go into the smaller scene, which is then stretched over the frame
  // (every pixel of it, so the frame needs no clearing); or straight into the frame.
  const GLuint viewsInto = sceneSmaller ? smallScene.fbo : drawInto;
  const glm::ivec2 viewsSize = sceneSmaller ? sceneSize : drawable;
  glBindFramebuffer(GL_FRAMEBUFFER, viewsInto);
  glViewport(0, 0, viewsSize.x, viewsSize.y);
  const glm::vec4& clear = frame.screenClearColor;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glDepthMask(GL_TRUE);
  // Without a view the depth buffer is not used (and the window has none).
  glClear(GL_COLOR_BUFFER_BIT | (screenViews ? GL_DEPTH_BUFFER_BIT : 0));
  for (const View3D& view : frame.views) {
    if (view.target == kScreen) scene.Draw(view, viewsSize, resources);
  }
  if (sceneSmaller) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, smallScene.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawInto);
    glBlitFramebuffer(0, 0, sceneSize.x, sceneSize.y, 0, 0, drawable.x, drawable.y,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, drawInto);
  }
  ui.Draw(frame.ui, drawable, resources);
  if (direct) return true;

  // Resolve the samples into the finished frame, then show it.
  if (multisampled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.fbo);
    glBlitFramebuffer(0, 0, drawable.x, drawable.y, 0, 0, drawable.x, drawable.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  if (toWindow) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (drawable != windowSize) {
      // The bars beside (or above and below) the game's area.
      glViewport(0, 0, windowSize.x, windowSize.y);
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    // GL counts rows from the bottom.
    const int x0 = origin.x;
    const int y0 = windowSize.y - origin.y - drawable.y;
    glBlitFramebuffer(0, 0, drawable.x, drawable.y, x0, y0, x0 + drawable.x, y0 + drawable.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return false;
}

void Renderer::Draw(const FrameDescription& frame) {
  Draw(FrameDescription(frame));
}

void Renderer::Draw(FrameDescription&& frame) {
  Impl& impl = *impl_;
  impl.resources.drawCalls = 0;
  const glm::ivec2 window = glm::max(impl.window->DrawableSize(), glm::ivec2(1));
  // A frame that went straight to the window is kept, so a screenshot can draw it again.
  const bool direct = impl.DrawFrame(frame, window, /*toWindow=*/true);
  impl.lastWindow = window;
  impl.lastFrame = direct ? std::move(frame) : FrameDescription{};

  impl.resources.meshes.ReleaseUnreferenced();
  impl.resources.textures.ReleaseUnreferenced();
  for (GLenum code = glGetError(); code != GL_NO_ERROR; code = glGetError()) {
    ++impl.stats.glErrors;
    gl::LogOnce("OpenGL reported error " + std::to_string(code) + " while drawing a frame");
  }
  impl.stats.drawCalls = impl.resources.drawCalls;
  ++impl.stats.framesDrawn;
}

ImageData Renderer::ReadScreen() const {
  ImageData image;
  image.name = "screen";
  Impl& impl = *impl_;
  if (impl.stats.framesDrawn == 0) return image;
  if (impl.resolved.fbo == 0) {
    // The last frame went straight to the window, whose pixels are not kept once shown: it
    // is drawn again, into the finished frame, the same way.
    const int drawCalls = impl.resources.drawCalls;
    impl.DrawFrame(impl.lastFrame, impl.lastWindow, /*toWindow=*/false);
    impl.resources.drawCalls = drawCalls;
  }
  const Framebuffer& frame = impl.resolved;
  if (frame.fbo == 0) return image;
  image.width = frame.size.x;
  image.height = frame.size.y;
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(image.width) * image.height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  image.rgba.resize(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    std::copy_n(bottomUp.data() + static_cast<std::size_t>(image.height - 1 - y) * row, row,
                image.rgba.data() + static_cast<std::size_t>(y) * row);
  }
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

bool Renderer::Screenshot(const std::string& path, std::string& error) const {
  const ImageData image = ReadScreen();
  if (!image.Valid()) {
    error = "no frame has been drawn yet";
    return false;
  }
  return WritePng(path, image, error);
}

glm::vec2 Renderer::MeasureText(const UiText& text) {
  if (!impl_->resources.glyphs.Ready()) return glm::vec2(0.0f);
  return gl::UiPass::LayOut(text, impl_->measureRuns, impl_->resources.glyphs).size;
}

bool Renderer::SoftwareRenderer() const {
  return impl_->software;
}

bool Renderer::HasFont() const {
  return impl_->resources.glyphs.Ready();
}

RendererStats Renderer::Stats() const {
  RendererStats stats = impl_->stats;
  stats.meshesOnGpu = impl_->resources.meshes.Size();
  stats.texturesOnGpu = impl_->resources.textures.Size();
  stats.renderTargets = impl_->targets.size();
  stats.glyphsCached = impl_->resources.glyphs.CachedCount();
  stats.glyphsRasterised = impl_->resources.glyphs.RasterisedCount();
  return stats;
}

}  // namespace engine::desktop
