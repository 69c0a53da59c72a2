#include "platform/components/render_components.h"

namespace engine {

Color Renderer::EffectiveColor() const {
  if (block_.HasColor("_Color")) return block_.GetColor("_Color");
  return sharedMaterial ? sharedMaterial->color : Color::White();
}

}  // namespace engine
