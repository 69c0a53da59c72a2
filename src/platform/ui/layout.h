#pragma once
// Automatic layout: rows and columns of children, rectangles that fit their content, and the
// sizes elements ask for.
//
// A layout runs over a tree in two passes, widths first and heights second, because a wrapped
// text is as tall as its width makes it. In each pass a fitter sizes its own object, then a
// group places and sizes its children, top down. Every canvas settles its layout each frame
// before input and before drawing; ForceRebuildLayoutImmediate does it for one subtree at once,
// so code that changed a text can use the new size in the same frame.
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/layout_interfaces.h"
#include "platform/ui/ui_types.h"

namespace engine {

class RectTransform;

// Overrides the sizes the element's other components ask for (values < 0 leave them).
class LayoutElement final : public Behaviour, public ILayoutElement {
  ENGINE_COMPONENT(LayoutElement)

 public:
  bool ignoreLayout = false;  // groups skip this child and leave its rectangle alone
  float minWidth = -1.f;
  float minHeight = -1.f;
  float preferredWidth = -1.f;
  float preferredHeight = -1.f;
  float flexibleWidth = -1.f;
  float flexibleHeight = -1.f;
  int priority = 1;

  LayoutSizes LayoutSizesAlong(int axis) override;
  int layoutPriority() const override { return priority; }
  void VisitFields(FieldVisitor& v) override;
};

// The sizes of an element along an axis (0 width, 1 height) as its components ask for them.
struct LayoutUtility {
  static float GetMinSize(RectTransform& rect, int axis);
  static float GetPreferredSize(RectTransform& rect, int axis);  // at least the min size
  static float GetFlexibleSize(RectTransform& rect, int axis);
  static float GetMinWidth(RectTransform& rect) { return GetMinSize(rect, 0); }
  static float GetMinHeight(RectTransform& rect) { return GetMinSize(rect, 1); }
  static float GetPreferredWidth(RectTransform& rect) { return GetPreferredSize(rect, 0); }
  static float GetPreferredHeight(RectTransform& rect) { return GetPreferredSize(rect, 1); }
  static float GetFlexibleWidth(RectTransform& rect) { return GetFlexibleSize(rect, 0); }
  static float GetFlexibleHeight(RectTransform& rect) { return GetFlexibleSize(rect, 1); }
};

// Base of the groups: padding and where the children sit when they leave room.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutController {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::kUpperLeft;

  // The children it arranges: active, with a rectangle, not ignoring layout.
  std::vector<RectTransform*> rectChildren() const;

  void Awake() override;
  void VisitFields(FieldVisitor& v) override;

 protected:
  RectTransform& ownRect();
  // Offset of content `requiredSpaceWithoutPadding` long inside this rectangle.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding);
  float GetAlignmentOnAxis(int axis) const;
  static void SetChildAlongAxis(RectTransform& child, int axis, float position);
  static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);
};

// A row (horizontal) or a column (vertical) of children with spacing between them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.f;
  // Give children the spare room (as if each had flexible size 1 at least).
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  // Set the children's sizes (else only their positions; sizes stay theirs).
  bool childControlWidth = true;
  bool childControlHeight = true;

  void VisitFields(FieldVisitor& v) override;

 protected:
  LayoutSizes CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                     float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  ENGINE_COMPONENT(HorizontalLayoutGroup)

 public:
  LayoutSizes LayoutSizesAlong(int axis) override { return CalcAlongAxis(axis, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  ENGINE_COMPONENT(VerticalLayoutGroup)

 public:
  LayoutSizes LayoutSizesAlong(int axis) override { return CalcAlongAxis(axis, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

// Sizes its own rectangle to what its content asks for (a label's frame around its name).
class ContentSizeFitter final : public Behaviour, public ILayoutSelfController {
  ENGINE_COMPONENT(ContentSizeFitter)

 public:
  enum class FitMode { kUnconstrained, kMinSize, kPreferredSize };

  FitMode horizontalFit = FitMode::kUnconstrained;
  FitMode verticalFit = FitMode::kUnconstrained;

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  void Awake() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  void Fit(int axis);
};

struct LayoutRebuilder {
  // Lays out the subtree of `layoutRoot` (its own fitter included) now.
  static void ForceRebuildLayoutImmediate(RectTransform& layoutRoot);
};

}  // namespace engine
