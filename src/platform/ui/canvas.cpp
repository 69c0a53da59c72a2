/*
 * Works out a canvas's place in the hierarchy, its scale and size, and the combined effect of the
 * groups over an object. These answers are computed on request by walking up the parent
 * transforms, so they follow changes to the tree at once. The scale runs from the scaler on the
 * outermost canvas through scaleFactor into canvasSize.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/ui/rect_transform.h"

namespace engine {

// The walk starts at the parent, so the canvas does not count itself; a disabled canvas above
// still counts.
bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

// Each canvas met replaces the last, so the topmost one remains, or this one if there is none
// above.
Canvas* Canvas::rootCanvas() const {
  Canvas* outermost = const_cast<Canvas*>(this);
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) outermost = c;
  return outermost;
}

// A nested canvas takes the outermost one's scale, and a scaler of its own has no effect.
float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode != RenderMode::kScreenSpaceOverlay) return 1.f;
  const CanvasScaler* scaler = root->gameObject().GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1.f;
  return scaler->ComputeScaleFactor(
      Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
}

Vector2 Canvas::canvasSize() const {
  if (isRootCanvas() && renderMode == RenderMode::kScreenSpaceOverlay) {
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const float scale = scaleFactor();
    // A 1440x2560 screen at scale 2 is 720x1280 canvas units.
    return scale > 0.f ? screen / scale : screen;
  }
  const RectTransform* rt = gameObject().GetComponent<RectTransform>();
  return rt ? rt->rect().size() : Vector2(0.f);
}

void Canvas::Awake() {
  RectTransformOf(gameObject());
}

void Canvas::VisitFields(FieldVisitor& v) {
  v("renderMode", renderMode);
  v("sortingOrder", sortingOrder);
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::kConstantPixelSize)
    return scaleFactor > 0.f && std::isfinite(scaleFactor) ? scaleFactor : 1.f;
  // Keeps zero and negative sizes out of the division and the logarithms below.
  if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screen.x <= 0.f ||
      screen.y <= 0.f)
    return 1.f;
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  const float match = std::isfinite(matchWidthOrHeight) ? Clamp01(matchWidthOrHeight) : 0.f;
  // For a 1440x1280 screen against 720x1280 the logs are 1 and 0: match 0 gives scale 2, match 1
  // gives 1, and 0.5 gives about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::VisitFields(FieldVisitor& v) {
  v("uiScaleMode", uiScaleMode);
  v("scaleFactor", scaleFactor);
  v("referenceResolution", referenceResolution);
  v("matchWidthOrHeight", matchWidthOrHeight);
}

void CanvasGroup::VisitFields(FieldVisitor& v) {
  v("alpha", alpha);
  v("interactable", interactable);
  v("blocksRaycasts", blocksRaycasts);
  v("ignoreParentGroups", ignoreParentGroups);
}

CanvasGroupState EffectiveGroupState(const GameObject& object) {
  CanvasGroupState state;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    bool stop = false;
    for (const CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      state.alpha *= Clamp01(group->alpha);
      state.interactable = state.interactable && group->interactable;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
      // Only noted here, so other groups on the same object still count whatever their order. With
      // alpha 0.5 and this flag set, a parent group's 0.5 is left out and the result is 0.5, not
      // 0.25.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) break;
  }
  return state;
}

}  // namespace engine
