// Fonts through SDL_ttf and their glyphs packed into GL atlas pages.
#include <GL/glew.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

#include "app/desktop/gl_internal.h"

namespace engine::desktop::gl {
namespace {

// Measures text through SDL_ttf and packs rasterised glyphs into single-channel atlas pages.
// FaceFor turns a style into a whole-pixel face and a scale; the caches hold values at the face's
// size, and the public methods apply the scale on the way out. Open must come before measuring,
// since a style looked up without a font path is stored as having no font. Measuring needs no GL,
// while Glyph may create and fill pages. BeginFrame may drop all pages, so page numbers from Glyph
// hold until the next BeginFrame. Impl::Font resizes one shared font per style, so its result
// suits the requested size only until the next call.
constexpr int kPageSize = 1024;
// The limit is tested in BeginFrame alone, so a single frame may go past it; the ninth page leads
// to a reset at the next frame.
constexpr std::size_t kPageBudget = 8;  // more than this and the cache starts over
// An empty texel to the right of and below each glyph keeps linear filtering from picking up its
// neighbour.
constexpr int kPadding = 1;

// Faces come at whole pixel sizes; large sizes share a few buckets and are scaled, so
// an animated size does not make a face per frame.
struct FaceKey {
  int pixels = 0;
  bool bold = false;
  bool italic = false;
  auto operator<=>(const FaceKey&) const = default;
};

struct SizedFace {
  FaceKey key;
  float scale = 1.0f;  // requested size / opened size
};

// Up to 48 the size is rounded to a whole pixel, above that to a multiple of 8, with 256 as the
// largest face. Size 20.4 opens 20 with scale 1.02; size 100 opens 104 with scale about 0.96; size
// 1000 opens 256 with scale about 3.9.
SizedFace FaceFor(const TextStyle& style) {
  // NaN would pass through clamp and has no meaningful rounding, so sizes that are not finite
  // become 28 first.
  float size = std::isfinite(style.size) ? std::clamp(style.size, 2.0f, 1024.0f) : 28.0f;
  int pixels = size <= 48.0f ? static_cast<int>(std::lround(size))
                             : static_cast<int>(std::lround(size / 8.0f)) * 8;
  pixels = std::clamp(pixels, 2, 256);
  return {{pixels, style.bold, style.italic}, size / static_cast<float>(pixels)};
}

struct GlyphKey {
  char32_t codepoint;
  FaceKey face;
  auto operator<=>(const GlyphKey&) const = default;
};

// The style part of a face: one font is opened per style and moved between sizes, since a
// font opened at every size the interface asks for (dozens of them) costs megabytes.
struct StyleKey {
  bool bold = false;
  bool italic = false;
  auto operator<=>(const StyleKey&) const = default;
};

// A null font is stored as well, so a style that failed to open is not tried again.
struct OpenFont {
  TTF_Font* font = nullptr;
  int pixels = 0;  // the size it is set to now
};

}  // namespace

struct GlyphCache::Impl {
  std::string fontPath;  // read from the file as needed: the whole file is megabytes
  std::map<StyleKey, OpenFont> fonts;
  std::map<FaceKey, GlyphMetrics::Line> lines;  // at the opened size, scale 1
  std::map<GlyphKey, GlyphImage> glyphs;        // at the opened size, scale 1
  std::map<GlyphKey, float> advances;
  std::map<std::tuple<char32_t, char32_t, FaceKey>, float> kernings;
  // GlyphImage::page is an index into this list, so pages are appended and dropped all together,
  // never removed singly.
  std::vector<GLuint> pages;
  // The free spot on the last page: glyphs go left to right along a shelf, and the next shelf
  // starts below the tallest glyph of this one.
  int shelfX = 0;
  int shelfY = 0;
  int shelfHeight = 0;
  std::uint64_t rasterised = 0;
  bool ttfStarted = false;

  ~Impl() {
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [key, open] : fonts)
      if (open.font != nullptr) TTF_CloseFont(open.font);
    // The test also keeps a cache that was used just for measuring free of GL calls.
    if (!pages.empty()) glDeleteTextures(static_cast<GLsizei>(pages.size()), pages.data());
    if (ttfStarted) TTF_Quit();
  }

  // The font of the face's style, set to the face's size.
  TTF_Font* Font(const FaceKey& key) {
    const StyleKey style{key.bold, key.italic};
    auto found = fonts.find(style);
    if (found == fonts.end()) {
      OpenFont open;
      if (!fontPath.empty()) {
        SDL_RWops* file = SDL_RWFromFile(fontPath.c_str(), "rb");
        // The argument 1 hands the file to SDL_ttf, which closes it with the font or when opening
        // fails, so it must not be closed here.
        open.font = file != nullptr ? TTF_OpenFontIndexRW(file, 1, key.pixels, 0) : nullptr;
        if (open.font == nullptr) {
          LogOnce(std::string("cannot open the font at size ") + std::to_string(key.pixels) +
                  ": " + TTF_GetError());
        } else {
          // Bold and italic are styles SDL_ttf applies to the same font file; no separate file is
          // opened for them.
          TTF_SetFontStyle(open.font, (key.bold ? TTF_STYLE_BOLD : 0) |
                                          (key.italic ? TTF_STYLE_ITALIC : 0));
          TTF_SetFontHinting(open.font, TTF_HINTING_LIGHT);
          open.pixels = key.pixels;
        }
      }
      found = fonts.emplace(style, open).first;
    }
    OpenFont& open = found->second;
    // Resizing is skipped when the font already has the size, so runs of text in one style and
    // size cost just the lookup.
    if (open.font != nullptr && open.pixels != key.pixels) {
      if (TTF_SetFontSize(open.font, key.pixels) != 0) {
        LogOnce(std::string("cannot set the font to size ") + std::to_string(key.pixels) + ": " +
                TTF_GetError());
        // open.pixels keeps its old value, so a later request for this size tries again.
        return nullptr;
      }
      open.pixels = key.pixels;
    }
    return open.font;
  }

  // Glyph entries point into the pages and must go with them. Fonts, line heights and advances do
  // not depend on pages and survive.
  void Reset() {
    glyphs.clear();
    kernings.clear();
    if (!pages.empty()) glDeleteTextures(static_cast<GLsizei>(pages.size()), pages.data());
    pages.clear();
    shelfX = shelfY = shelfHeight = 0;
  }

  void NewPage() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Zeroed texels mean no coverage, so the padding between glyphs is transparent. One byte per
    // pixel is enough because colour is not stored.
    std::vector<std::uint8_t> clear(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    pages.push_back(texture);
    // Packing restarts at the corner of the new page; room left on earlier pages is not used
    // again.
    shelfX = shelfY = shelfHeight = 0;
  }

  // Finds room for a w x h block; returns its page and corner.
  bool Place(int w, int h, int& page, glm::ivec2& corner) {
    // With the padding, the largest side that fits is 1023 pixels. Refusing here also avoids
    // opening new pages for a block none could hold.
    if (w + kPadding > kPageSize || h + kPadding > kPageSize) return false;
    if (pages.empty()) NewPage();
    // At shelfX = 1000 a glyph 30 wide would need 1031 pixels, so it starts a new shelf at x = 0.
    if (shelfX + w + kPadding > kPageSize) {
      shelfX = 0;
      shelfY += shelfHeight;
      shelfHeight = 0;
    }
    // NewPage moves the shelf back to 0, 0, so the corner and page must be read after this line.
    if (shelfY + h + kPadding > kPageSize) NewPage();
    corner = {shelfX, shelfY};
    page = static_cast<int>(pages.size()) - 1;
    shelfX += w + kPadding;
    shelfHeight = std::max(shelfHeight, h + kPadding);
    return true;
  }

  // Draws one glyph at the face's size and copies its ink into a page. On failure, or without ink,
  // the image keeps page -1; Glyph caches that too, so it is not attempted at each use.
  GlyphImage Rasterise(char32_t codepoint, const FaceKey& key) {
    GlyphImage image;
    TTF_Font* font = Font(key);
    if (font == nullptr) return image;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) {
      return image;
    }
    SDL_Surface* rendered =
        TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) return image;
    // Converting to one known format lets alphaAt take alpha from the top byte of each 32-bit
    // pixel.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (surface == nullptr) return image;
    ++rasterised;

    // Keep only the inked part of the cell.
    SDL_LockSurface(surface);
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    auto alphaAt = [&](int x, int y) {
      // pitch is in bytes and may exceed the row's pixels, so rows are stepped in bytes and
      // columns in whole pixels.
      const auto* pixel = reinterpret_cast<const Uint32*>(pixels + y * surface->pitch) + x;
      return static_cast<std::uint8_t>(*pixel >> 24);
    };
    // The box starts inside out. If no pixel has alpha, right stays -1 below left and the glyph
    // takes no room in the atlas.
    int left = surface->w, right = -1, top = surface->h, bottom = -1;
    for (int y = 0; y < surface->h; ++y) {
      for (int x = 0; x < surface->w; ++x) {
        if (alphaAt(x, y) == 0) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    if (right >= left) {
      // Both edges are inclusive, hence the + 1: ink from column 3 to 7 is 5 wide.
      const int w = right - left + 1;
      const int h = bottom - top + 1;
      int page = -1;
      glm::ivec2 corner{0};
      if (Place(w, h, page, corner)) {
        std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x)
            alpha[static_cast<std::size_t>(y * w + x)] = alphaAt(left + x, top + y);
        }
        glBindTexture(GL_TEXTURE_2D, pages[static_cast<std::size_t>(page)]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, corner.x, corner.y, w, h, GL_RED, GL_UNSIGNED_BYTE,
                        alpha.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        image.page = page;
        image.atlasMin = corner;
        image.size = {w, h};
        // SDL_ttf draws a glyph's cell with the pen at its left edge (moved left by a
        // negative bearing) and the font's ascent (or the glyph's top, if higher) at its top.
        const float cellLeft = static_cast<float>(std::min(0, minX));
        // Offsets grow downwards from the baseline, while ascent and maxY count upwards, hence the
        // minus. With ascent 22, maxY 18 and ink starting at row 5, the ink's top is at -22 + 5 =
        // -17, 17 pixels above the baseline.
        const float cellTop = -static_cast<float>(std::max(TTF_FontAscent(font), maxY));
        image.offset = {cellLeft + static_cast<float>(left), cellTop + static_cast<float>(top)};
      } else {
        LogOnce("a glyph is too large for the atlas and is left out");
      }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return image;
  }
};

GlyphCache::GlyphCache() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it, and the header just
// declares it.
GlyphCache::~GlyphCache() = default;

bool GlyphCache::Open(const std::string& fontPath, std::string& error) {
  // The flag keeps repeated calls to Open from starting SDL_ttf again, so the one TTF_Quit in
  // ~Impl balances one TTF_Init.
  if (!impl_->ttfStarted) {
    if (TTF_Init() != 0) {
      error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
      return false;
    }
    impl_->ttfStarted = true;
  }
  SDL_RWops* file = SDL_RWFromFile(fontPath.c_str(), "rb");
  if (file == nullptr || SDL_RWsize(file) <= 0) {
    if (file != nullptr) SDL_RWclose(file);
    error =
        "cannot open the font " + fontPath + " (install fonts-wqy-microhei, or pass another font)";
    return false;
  }
  SDL_RWclose(file);
  impl_->fontPath = fontPath;
  // Opening a regular face now reports an unreadable font here instead of at the first text drawn.
  // The face stays cached for later use.
  if (impl_->Font(FaceKey{28, false, false}) == nullptr) {
    error = "cannot read the font " + fontPath + ": " + TTF_GetError();
    // Ready() looks at the path, so clearing it makes the cache report that it has no font.
    impl_->fontPath.clear();
    return false;
  }
  return true;
}

bool GlyphCache::Ready() const {
  return !impl_->fontPath.empty();
}

// Call this before any Glyph of the frame: Reset deletes page textures, and quads already built
// from them would refer to missing pages.
void GlyphCache::BeginFrame() {
  if (impl_->pages.size() > kPageBudget) impl_->Reset();
}

GlyphMetrics::Line GlyphCache::LineFor(const TextStyle& style) {
  const SizedFace face = FaceFor(style);
  auto found = impl_->lines.find(face.key);
  if (found == impl_->lines.end()) {
    TTF_Font* font = impl_->Font(face.key);
    // A failure is not stored, so the next call asks Font again.
    if (font == nullptr) return {};
    found = impl_->lines
                .emplace(face.key, Line{static_cast<float>(TTF_FontAscent(font)),
                                        static_cast<float>(TTF_FontLineSkip(font))})
                .first;
  }
  // Stored values belong to the opened size. For size 100, opened at 104, an ascent of 104 comes
  // out as 100.
  return {found->second.ascent * face.scale, found->second.lineHeight * face.scale};
}

float GlyphCache::Advance(char32_t codepoint, const TextStyle& style) {
  const SizedFace face = FaceFor(style);
  const GlyphKey key{codepoint, face.key};
  auto found = impl_->advances.find(key);
  if (found != impl_->advances.end()) return found->second * face.scale;
  TTF_Font* font = impl_->Font(face.key);
  int advance = 0;
  if (font != nullptr) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) {
      advance = 0;
    }
  }
  // Failures are stored as an advance of 0, so such a character takes no width and is not looked
  // up again.
  impl_->advances[key] = static_cast<float>(advance);
  return static_cast<float>(advance) * face.scale;
}

// The pair is ordered: the key holds previous before next, so swapping them is a separate entry.
float GlyphCache::Kerning(char32_t previous, char32_t next, const TextStyle& style) {
  const SizedFace face = FaceFor(style);
  const auto key = std::make_tuple(previous, next, face.key);
  auto found = impl_->kernings.find(key);
  if (found == impl_->kernings.end()) {
    TTF_Font* font = impl_->Font(face.key);
    if (font == nullptr) return 0.0f;
    found = impl_->kernings
                .emplace(key, static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, previous, next)))
                .first;
  }
  return found->second * face.scale;
}

GlyphImage GlyphCache::Glyph(char32_t codepoint, const TextStyle& style) {
  const SizedFace face = FaceFor(style);
  const GlyphKey key{codepoint, face.key};
  auto found = impl_->glyphs.find(key);
  if (found == impl_->glyphs.end()) {
    found = impl_->glyphs.emplace(key, impl_->Rasterise(codepoint, face.key)).first;
  }
  GlyphImage image = found->second;
  // The scale goes on the copy because sizes share a face: 100 and 106 both use the glyph at 104,
  // with scales of about 0.96 and 1.02.
  image.scale = face.scale;
  return image;
}

// Returns 0 for page -1, which marks a glyph with nothing to draw, and for numbers past the end.
Handle GlyphCache::PageTexture(int page) const {
  return page >= 0 && static_cast<std::size_t>(page) < impl_->pages.size()
             ? impl_->pages[static_cast<std::size_t>(page)]
             : 0;
}

glm::vec2 GlyphCache::PageSize() const {
  return glm::vec2(static_cast<float>(kPageSize));
}
std::size_t GlyphCache::CachedCount() const {
  // Glyphs without ink are counted too, as they have entries of their own.
  return impl_->glyphs.size();
}
std::uint64_t GlyphCache::RasterisedCount() const {
  // Reset leaves this count alone, so it keeps rising when glyphs are rasterised again after the
  // pages were dropped.
  return impl_->rasterised;
}

}  // namespace engine::desktop::gl
