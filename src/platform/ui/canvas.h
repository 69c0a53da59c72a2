#pragma once
// The root of an interface tree, its scaler and the groups that fade or lock parts of it.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class GameObject;
class RectTransform;

// An interface tree. A screen-space canvas covers the screen (its rectangle is the screen in
// canvas units, see CanvasScaler) and draws over the 3D views; a world-space canvas is a flat
// panel in the world (a name label floating over a cat), sized by its own rectangle and placed
// by its Transform. Disabling the canvas hides its tree and takes it out of pointer input
// without deactivating any object. Canvases draw by sortingOrder (higher on top), then in
// hierarchy order; a canvas inside another one belongs to the outer canvas's order.
class Canvas final : public Behaviour {
  ENGINE_COMPONENT(Canvas)

 public:
  enum class RenderMode { kScreenSpaceOverlay, kWorldSpace };

  RenderMode renderMode = RenderMode::kScreenSpaceOverlay;
  int sortingOrder = 0;

  bool isRootCanvas() const;
  // The outermost canvas above or on this one.
  Canvas* rootCanvas() const;
  // Screen pixels per canvas unit (from the scaler of the root canvas; 1 without one).
  float scaleFactor() const;
  // The canvas rectangle's size in canvas units.
  Vector2 canvasSize() const;

  void Awake() override;
  void VisitFields(FieldVisitor& v) override;

  // The canvas's layout inputs when it last settled (see SettleCanvas); never copied, so a
  // copy settles afresh.
  NotCopied<std::uint64_t> settledFingerprint;
};

// Decides how many screen pixels a canvas unit is, so one layout fits many screens.
class CanvasScaler final : public Behaviour {
  ENGINE_COMPONENT(CanvasScaler)

 public:
  enum class ScaleMode { kConstantPixelSize, kScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::kScaleWithScreenSize;
  // kConstantPixelSize: pixels per canvas unit.
  float scaleFactor = 1.f;
  // kScaleWithScreenSize: the screen the layout was made for (portrait phone) ...
  Vector2 referenceResolution{720.f, 1280.f};
  // ... and how to fit another: 0 keeps the width's proportion, 1 the height's, values
  // between blend the two (in log space, so 0.5 treats halving and doubling alike).
  float matchWidthOrHeight = 0.f;

  float ComputeScaleFactor(Vector2 screenPixels) const;
  void VisitFields(FieldVisitor& v) override;
};

// Fades and locks a subtree: its alpha multiplies the colour of everything below (groups
// below multiply in turn), `interactable` false makes the buttons and fields below ignore
// input, `blocksRaycasts` false lets pointers pass through to what lies behind.
class CanvasGroup final : public Behaviour {
  ENGINE_COMPONENT(CanvasGroup)

 public:
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Groups above this one do not apply below it.
  bool ignoreParentGroups = false;

  void VisitFields(FieldVisitor& v) override;
};

// The combined effect of the enabled groups on and above an object.
struct CanvasGroupState {
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
CanvasGroupState EffectiveGroupState(const GameObject& object);

}  // namespace engine
