/*
 * Sizes and places the rectangles of a subtree in two passes, first along the horizontal axis and
 * then along the vertical one. Each pass goes from parents to children, because a parent's size
 * must be settled before it can be shared out among its children. Rows and columns ask
 * CombinedSizes what each controlled child needs, add that up in CalcAlongAxis and write sizes and
 * positions in SetChildrenAlongAxis. For the length of a pass, activeCache remembers the combined
 * sizes already worked out. Throughout, axis 0 is horizontal and axis 1 vertical.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <climits>
#include <map>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {

// During a layout pass along one axis the sizes of an element cannot change (widths are all
// known before heights are asked), so each is worked out once per pass.
struct SizeCache {
  // Requests for the other axis bypass the cache, both when reading and when storing.
  int axis;
  std::map<const RectTransform*, LayoutSizes> sizes;
};
// Points to a local of RunLayout during a pass. Outside one it is null, and each request is worked
// out afresh.
SizeCache* activeCache = nullptr;

bool IsReady(const Component& c) {
  // Components that are not behaviours have no enabled state to check, so they count as ready.
  return !c.IsBehaviour() || static_cast<const Behaviour&>(c).isActiveAndEnabled();
}

// For each size the element with the highest priority that has an opinion decides; among
// equals the largest wins. Without any opinion a size is 0.
LayoutSizes CombinedSizes(RectTransform& rect, int axis) {
  if (activeCache && activeCache->axis == axis) {
    auto it = activeCache->sizes.find(&rect);
    if (it != activeCache->sizes.end()) return it->second;
  }
  LayoutSizes combined{0.f, 0.f, 0.f};
  // Each of the three sizes keeps its own priority, so different elements may decide them. If
  // priority 1 offers min -1 and preferred 200, and priority 0 offers min 50 and preferred 80, the
  // result is min 50 and preferred 200.
  int minPriority = INT_MIN;
  int preferredPriority = INT_MIN;
  int flexiblePriority = INT_MIN;
  auto consider = [](float value, int priority, float& best, int& bestPriority) {
    // A negative value means no opinion; 0 is an opinion and can override a larger value of lower
    // priority.
    if (value < 0.f) return;
    if (priority > bestPriority) {
      best = value;
      bestPriority = priority;
    } else if (priority == bestPriority && value > best) {
      best = value;
    }
  };
  for (const auto& c : rect.gameObject().components()) {
    auto* element = ComponentCast<ILayoutElement>(c.get());
    if (!element || !IsReady(*c)) continue;
    const LayoutSizes s = element->LayoutSizesAlong(axis);
    const int priority = element->layoutPriority();
    consider(s.min, priority, combined.min, minPriority);
    consider(s.preferred, priority, combined.preferred, preferredPriority);
    consider(s.flexible, priority, combined.flexible, flexiblePriority);
  }
  // The two may come from different elements, so min 100 with preferred 60 has to be raised to
  // preferred 100. The shrinking in SetChildrenAlongAxis counts on preferred never being below
  // min.
  combined.preferred = std::max(combined.min, combined.preferred);
  if (activeCache && activeCache->axis == axis) activeCache->sizes[&rect] = combined;
  return combined;
}

bool IgnoresLayout(const GameObject& object) {
  // One enabled element that asks for it is enough to take the object out of its parent's group.
  for (const LayoutElement* e : object.GetComponents<LayoutElement>())
    if (e->enabled() && e->ignoreLayout) return true;
  return false;
}

void RunAxis(RectTransform& rect, int axis) {
  GameObject& object = rect.gameObject();
  if (!object.activeInHierarchy()) return;
  std::vector<ILayoutController*> own;
  std::vector<ILayoutController*> arranging;
  for (const auto& c : object.components()) {
    auto* controller = ComponentCast<ILayoutController>(c.get());
    if (!controller || !IsReady(*c)) continue;
    // Controllers that size this object itself go into their own list and run first, because the
    // arranging ones share out the object's size and would otherwise use the old one.
    if (ComponentCast<ILayoutSelfController>(c.get()))
      own.push_back(controller);
    else
      arranging.push_back(controller);
  }
  for (auto* list : {&own, &arranging})
    for (ILayoutController* controller : *list)
      axis == 0 ? controller->SetLayoutHorizontal() : controller->SetLayoutVertical();
  // Children come last, once this object's controllers have given them their size on this axis.
  // The descent stops at a child without a RectTransform, even if rectangles lie below it.
  for (Transform* child : rect.transform().children())
    if (auto* childRect = child->gameObject().GetComponent<RectTransform>())
      RunAxis(*childRect, axis);
}

// Lays out a subtree: every width, then every height.
void RunLayout(RectTransform& root) {
  for (int axis = 0; axis < 2; ++axis) {
    SizeCache cache{axis, {}};
    // The enclosing pass's cache is put back afterwards, so a layout started inside another does
    // not leave activeCache pointing at a local that is gone.
    SizeCache* outer = activeCache;
    activeCache = &cache;
    RunAxis(root, axis);
    activeCache = outer;
  }
}

}  // namespace

// ---- sizes ----------------------------------------------------------------------------------

float LayoutUtility::GetMinSize(RectTransform& rect, int axis) {
  return CombinedSizes(rect, axis).min;
}
float LayoutUtility::GetPreferredSize(RectTransform& rect, int axis) {
  return CombinedSizes(rect, axis).preferred;
}
float LayoutUtility::GetFlexibleSize(RectTransform& rect, int axis) {
  return CombinedSizes(rect, axis).flexible;
}

// Negative fields are handed on as they are; CombinedSizes reads them as no opinion.
LayoutSizes LayoutElement::LayoutSizesAlong(int axis) {
  return axis == 0 ? LayoutSizes{minWidth, preferredWidth, flexibleWidth}
                   : LayoutSizes{minHeight, preferredHeight, flexibleHeight};
}

void LayoutElement::VisitFields(FieldVisitor& v) {
  v("ignoreLayout", ignoreLayout);
  v("minWidth", minWidth);
  v("minHeight", minHeight);
  v("preferredWidth", preferredWidth);
  v("preferredHeight", preferredHeight);
  v("flexibleWidth", flexibleWidth);
  v("flexibleHeight", flexibleHeight);
  v("layoutPriority", priority);
}

// ---- LayoutGroup ----------------------------------------------------------------------------

RectTransform& LayoutGroup::ownRect() {
  return RectTransformOf(gameObject());
}

void LayoutGroup::Awake() {
  RectTransformOf(gameObject());
}

// Both measuring and placing use this list, so a child that is inactive, ignores layout or has no
// rectangle takes up neither room nor spacing. The order is that of the siblings.
std::vector<RectTransform*> LayoutGroup::rectChildren() const {
  std::vector<RectTransform*> children;
  for (Transform* child : transform().children()) {
    GameObject& o = child->gameObject();
    if (!o.activeInHierarchy() || IgnoresLayout(o)) continue;
    if (auto* rect = o.GetComponent<RectTransform>()) children.push_back(rect);
  }
  return children;
}

// The share of the spare room that goes before the content, as GetStartOffset uses it.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  return axis == 0 ? HorizontalFraction(childAlignment) : FractionFromTop(childAlignment);
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) {
  const float required = requiredSpaceWithoutPadding +
                         static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const float available = ownRect().rect().size()[axis];
  // With 300 available, 30 of padding of which 10 on the left, and content of 150, the surplus is
  // 120; at a fraction of 0.5 the content starts at 10 + 60 = 70. A negative surplus is spread the
  // same way, so centred content that is too large sticks out on both sides.
  const float surplus = available - required;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) +
         surplus * GetAlignmentOnAxis(axis);
}

// Children are pinned to the parent's upper-left corner; positions run right and down.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position) {
  // Keeps the child's present size and only moves it.
  SetChildAlongAxis(child, axis, position, child.sizeDelta[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
  // With both anchors in one corner, sizeDelta is the plain size and anchoredPosition the offset
  // of the pivot from that corner.
  child.SetAnchors(Vector2(0.f, 1.f), Vector2(0.f, 1.f));
  Vector2 delta = child.sizeDelta;
  delta[axis] = size;
  child.SetSizeDelta(delta);
  Vector2 anchored = child.anchoredPosition;
  // Converts the near edge into the pivot's place. Position 20, size 100 and pivot 0.5 give 70
  // horizontally and -70 vertically: y grows upward and the pivot is measured from the bottom,
  // hence the minus signs and 1 - pivot.
  anchored[axis] = axis == 0 ? position + size * child.pivot[axis]
                             : -position - size * (1.f - child.pivot[axis]);
  child.SetAnchoredPosition(anchored);
}

void LayoutGroup::VisitFields(FieldVisitor& v) {
  v("paddingLeft", padding.left);
  v("paddingRight", padding.right);
  v("paddingTop", padding.top);
  v("paddingBottom", padding.bottom);
  v("childAlignment", childAlignment);
}

// ---- rows and columns -----------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis,
                                                    bool controlSize, bool forceExpand, float& min,
                                                    float& preferred, float& flexible) const {
  // A child whose size is not controlled needs exactly what it has, so it never shrinks.
  if (!controlSize) {
    min = child.sizeDelta[axis];
    preferred = min;
    flexible = 0.f;
  } else {
    const LayoutSizes sizes = CombinedSizes(child, axis);
    min = sizes.min;
    preferred = sizes.preferred;
    flexible = sizes.flexible;
  }
  // This applies to uncontrolled children too: their cell grows with the spare room while they
  // keep their size inside it.
  if (forceExpand) flexible = std::max(flexible, 1.f);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float padded = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  // Across the row (heights of a row, widths of a column) the largest child decides;
  // along it the children add up.
  const bool across = isVertical != (axis == 1);
  // Starting from the padding means a group without children still asks for that much.
  float totalMin = padded;
  float totalPreferred = padded;
  float totalFlexible = 0.f;
  const std::vector<RectTransform*> children = rectChildren();
  for (RectTransform* child : children) {
    float min = 0.f, preferred = 0.f, flexible = 0.f;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (across) {
      totalMin = std::max(min + padded, totalMin);
      totalPreferred = std::max(preferred + padded, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // Every child added a gap after itself, but the last has none: three of 50 with spacing 10 add
  // up to 180, less 10 is 170. Without children no gap was added, so none may be taken off.
  if (!across && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  return LayoutSizes{totalMin, totalPreferred, totalFlexible};
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = ownRect().rect().size()[axis];
  const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float alignment = GetAlignmentOnAxis(axis);
  // True for the heights of a row and the widths of a column. Both callers of this test must
  // agree, or children would be placed by totals of the wrong kind.
  const bool across = isVertical != (axis == 1);
  const float padded = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const std::vector<RectTransform*> children = rectChildren();

  if (across) {
    const float inner = size - padded;
    for (RectTransform* child : children) {
      float min = 0.f, preferred = 0.f, flexible = 0.f;
      GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
      // A flexible child fills the inner room, another stops at its preferred size, and neither
      // goes below min. With size 100, padding 20, min 20 and preferred 50 the result is 80 or 50.
      // Taking the larger of min and the upper bound keeps the bounds in the order std::clamp
      // requires.
      const float required =
          std::clamp(inner, min, flexible > 0.f ? std::max(min, size) : std::max(min, preferred));
      const float start = GetStartOffset(axis, required);
      if (controlSize) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        // The child keeps its size and is aligned within its cell: 50 wide in a cell of 80,
        // centred, it moves by 15.
        const float offsetInCell = (required - child->sizeDelta[axis]) * alignment;
        SetChildAlongAxis(*child, axis, start + offsetInCell);
      }
    }
    return;
  }

  const LayoutSizes totals = CalcAlongAxis(axis, isVertical);
  float position = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float flexibleMultiplier = 0.f;
  // The totals include padding, so they compare directly with the full size.
  const float surplus = size - totals.preferred;
  if (surplus > 0.f) {
    // When nothing can grow, the children move as one block by the alignment. The padding is taken
    // off the argument because GetStartOffset adds it again. Otherwise the surplus is split by
    // flexible weight: 60 over weights 1 and 2 gives 20 and 40.
    if (totals.flexible == 0.f)
      position = GetStartOffset(axis, totals.preferred - padded);
    else if (totals.flexible > 0.f)
      flexibleMultiplier = surplus / totals.flexible;
  }
  // Short of room, children shrink from preferred toward min together.
  float minToPreferred = 0.f;
  // Equal totals would divide by zero; then min and preferred agree for the children too, and 0 is
  // as good as 1. With size 200 between min 100 and preferred 300 the factor is 0.5, so a child of
  // min 40 and preferred 100 gets 70.
  if (totals.min != totals.preferred)
    minToPreferred = Clamp01((size - totals.min) / (totals.preferred - totals.min));
  for (RectTransform* child : children) {
    float min = 0.f, preferred = 0.f, flexible = 0.f;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    float childSize = min + (preferred - min) * minToPreferred;
    childSize += flexible * flexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(*child, axis, position, childSize);
    } else {
      const float offsetInCell = (childSize - child->sizeDelta[axis]) * alignment;
      SetChildAlongAxis(*child, axis, position + offsetInCell);
    }
    // Advances by the cell and not by the child's own size, so an uncontrolled child in a wider
    // cell does not pull the next one closer.
    position += childSize + spacing;
  }
}

void HorizontalOrVerticalLayoutGroup::VisitFields(FieldVisitor& v) {
  LayoutGroup::VisitFields(v);
  v("spacing", spacing);
  v("childForceExpandWidth", childForceExpandWidth);
  v("childForceExpandHeight", childForceExpandHeight);
  v("childControlWidth", childControlWidth);
  v("childControlHeight", childControlHeight);
}

// ---- ContentSizeFitter ----------------------------------------------------------------------

void ContentSizeFitter::Awake() {
  RectTransformOf(gameObject());
}

void ContentSizeFitter::Fit(int axis) {
  const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  // Leaves the size on this axis to whatever else sets it.
  if (mode == FitMode::kUnconstrained) return;
  RectTransform& rect = RectTransformOf(gameObject());
  // Asks the components on this same object, so a fitter beside a row or column follows the size
  // that group reports.
  const float size = mode == FitMode::kMinSize ? LayoutUtility::GetMinSize(rect, axis)
                                               : LayoutUtility::GetPreferredSize(rect, axis);
  // The cast relies on RectTransform::Axis numbering horizontal 0 and vertical 1.
  rect.SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::VisitFields(FieldVisitor& v) {
  v("horizontalFit", horizontalFit);
  v("verticalFit", verticalFit);
}

// ---- rebuilding -----------------------------------------------------------------------------

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& layoutRoot) {
  // The root is refreshed alone before the passes, which start from its rectangle. The whole
  // subtree follows once all sizes and positions have been written.
  layoutRoot.Refresh();
  RunLayout(layoutRoot);
  layoutRoot.RefreshSubtree();
}

}  // namespace engine
