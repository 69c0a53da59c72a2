/*
 * Turns a count of steps into a texture offset; an axis that does not scroll keeps its saved
 * offset.
 */
#include "behaviours/offset_material_scroller.h"

#include <cmath>

void OffsetMaterialScroller::Start() {
  if (myRenderer && myRenderer->sharedMaterial) savedOffset = myRenderer->sharedMaterial->textureOffset;
}

void OffsetMaterialScroller::FixedUpdate() {
  const float v = timeElapsed * 0.01f * scrollSpeed * multiplier;
  timeElapsed += 1.f;
  // Keeps only the fraction, for a negative speed too: 1.25 gives 0.25 and -0.25 gives 0.75.
  const float wrapped = v - std::floor(v);
  const engine::Vector2 offset(scrollHorizontal ? wrapped : savedOffset.x,
                               scrollVertical ? wrapped : savedOffset.y);
  if (myRenderer && myRenderer->sharedMaterial) myRenderer->sharedMaterial->textureOffset = offset;
}
