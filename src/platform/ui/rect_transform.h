#pragma once
// The layout rectangle of an interface element, beside the object's Transform.
//
// An element's rectangle is placed relative to its parent's: the anchors are fractions of the
// parent's rectangle (equal anchors pin a point, different ones stretch), sizeDelta is the
// size beyond what the anchors span, and anchoredPosition moves the pivot away from the point
// the anchors give. All of it is in canvas units; a canvas scaler turns them into pixels.
//
// The object's Transform mirrors the result, as game code written for this kind of engine
// expects: under a screen-space canvas an element's world position is its pivot in screen
// pixels. Its local rotation and scale turn and scale the element (a pop animation scales
// it). When the game moves the Transform itself (transform().SetPosition, as the reward icons
// are placed), the element takes that as its new anchoredPosition at the next refresh, unless
// anchoredPosition was written since (the layout fields win). The Set* methods below move the
// Transform at once, so the later of a Set* call and a Transform move counts; writes to the
// fields show from the next refresh. The interface refreshes every canvas each frame before
// input and before drawing, and every query below refreshes the chain of parents it depends on
// first.
#include <array>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/ui_types.h"

namespace engine {

class Camera;
class Canvas;
class GameObject;

class RectTransform final : public Component {
  ENGINE_COMPONENT(RectTransform)

 public:
  enum class Axis { kHorizontal = 0, kVertical = 1 };
  enum class Edge { kLeftEdge, kRightEdge, kTopEdge, kBottomEdge };

  RectTransform() = default;

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  // Where the pivot is, from the point the anchors give (interpolated by the pivot).
  Vector2 anchoredPosition{0.f, 0.f};
  Vector2 sizeDelta{100.f, 100.f};
  Vector2 pivot{0.5f, 0.5f};

  // The same as writing the fields, with the Transforms (this one's and its children's) moved
  // at once.
  void SetAnchorMin(Vector2 value) { SetAnchors(value, anchorMax); }
  void SetAnchorMax(Vector2 value) { SetAnchors(anchorMin, value); }
  void SetAnchors(Vector2 min, Vector2 max);
  void SetAnchoredPosition(Vector2 value);
  void SetSizeDelta(Vector2 value);
  void SetPivot(Vector2 value);

  // The rectangle in the element's own space (the pivot is the origin), in canvas units.
  Rect rect() const;
  // Edges relative to the anchors: lower-left and upper-right.
  Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1.f) - pivot); }
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);
  // Makes the rectangle that wide (or tall) under the current anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Pins the element to one edge of its parent: `inset` from that edge, `size` long.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The parent's layout rectangle, if the parent has one.
  RectTransform* parentRectTransform() const;
  // The outermost canvas above or on this element (it decides placement and draw order).
  Canvas* rootCanvas() const;

  // Brings the Transforms from the root canvas down to this element in line with the layout.
  void Refresh();
  // The same for the whole subtree below it as well.
  void RefreshSubtree();
  // Element space to world space (for a screen-space canvas, world space is screen pixels).
  glm::mat4 localToWorldMatrix();
  // The corners in world space: lower-left, upper-left, upper-right, lower-right.
  std::array<Vector3, 4> GetWorldCorners();
  // The smallest screen rectangle (pixels, origin bottom-left) holding the element, for
  // elements of a screen-space canvas.
  Rect screenRect();

  void VisitFields(FieldVisitor& v) override;

 private:
  friend struct RectTransformSync;
  // Takes a move of the Transform made by the game as the new anchoredPosition.
  void AdoptTransformMove();
  // Moves the Transform to where the layout puts the pivot.
  void PushToTransform();
  template <class Change>
  void Edit(Change change) {
    AdoptTransformMove();
    change();
    PushToTransform();
  }

  // What the last refresh wrote and saw (a new Transform sits at the origin).
  Vector2 syncedLocalPosition_{0.f, 0.f};
  Vector2 syncedAnchoredPosition_{0.f, 0.f};
};

// The element's layout rectangle, added when it has none (interface components call it in
// Awake, so an element always has one).
RectTransform& RectTransformOf(GameObject& object);

// Conversions between screen pixels and element space. The camera arguments are for code
// written against engines with camera-space canvases; ours draw over the screen or in the
// world without one, so pass nullptr (a camera is ignored, with a logged error).
struct RectTransformUtility {
  // The point where the screen point's ray meets the element's plane, in element space
  // (pivot at the origin, canvas units). False when the element is seen edge-on.
  static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                 Vector2* localPoint);
  static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                 const Camera* camera, Vector2* localPoint);
  static bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint);
  static bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint,
                                           const Camera* camera);
  // A world position on screen without a camera: its x and y, which for a screen-space
  // element are its screen pixels.
  static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
};

}  // namespace engine
