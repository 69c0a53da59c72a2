/*
 * Resolves what a renderer or camera draws with: colour, target id and aspect ratio.
 */
#include "platform/components/render_components.h"

#include "platform/core/input.h"

namespace engine {

Color Renderer::EffectiveColor() const {
  // An override replaces the material's colour outright; the two are not multiplied.
  if (block_.HasColor("_Color")) return block_.GetColor("_Color");
  return sharedMaterial ? sharedMaterial->color : Color::White();
}

RenderTexture NewRenderTexture(int width, int height, int depthBits) {
  // Fixed ids of the scene's own targets are small numbers.
  static int nextId = 1000;
  return {nextId++, Vector2(static_cast<float>(width), static_cast<float>(height)), depthBits};
}

float Camera::aspect() const {
  // The size stored by DrawInto counts only while targetTexture is positive: 512 by 256 gives 2.
  const Vector2 size = targetTexture > 0 ? targetSize
                                         : Vector2(static_cast<float>(Screen::width()),
                                                   static_cast<float>(Screen::height()));
  // A zero height would divide by zero, so the ratio falls back to 1.
  return size.y > 0.f ? size.x / size.y : 1.f;
}

void Camera::DrawInto(const RenderTexture& target) {
  targetTexture = target.id;
  targetSize = target.size;
}

}  // namespace engine
