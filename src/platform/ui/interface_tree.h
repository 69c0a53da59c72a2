#pragma once
// Walking the interface: the canvases of a scene in draw order, the visible elements of a
// canvas with the canvas groups that apply to them, and the settling of a frame (Transforms
// in line with the layout, layout groups and fitters, transition tints).
#include <functional>
#include <vector>

#include "platform/ui/canvas.h"

namespace engine {

class GameObject;
class RectTransform;
class Scene;

// The outermost canvases of the scene that are active (and enabled unless asked otherwise),
// by sortingOrder, then in hierarchy order.
std::vector<Canvas*> RootCanvasesInDrawOrder(Scene& scene, bool includeDisabled = false);

struct InterfaceVisit {
  GameObject& object;
  RectTransform& rect;
  CanvasGroupState group;
};

// The active elements of a canvas in draw order (parents before children, earlier siblings
// before later ones). Objects without a layout rectangle, and everything below a disabled
// inner canvas, are skipped with their subtrees.
void WalkCanvas(Canvas& root, const std::function<void(const InterfaceVisit&)>& visit);

// Settles every active, enabled canvas of the scene that changed since it last settled (the
// frame does it before input and before drawing; see frame.cpp).
void SettleInterface(Scene& scene);
void SettleCanvas(Canvas& root);

}  // namespace engine
