#pragma once
// What an element tells the layout (its sizes) and what arranges elements (a controller).
// Components implement these beside Behaviour by multiple inheritance.

namespace engine {

// Sizes along one axis in canvas units; a negative value means "no opinion".
struct LayoutSizes {
  float min = -1.f;
  float preferred = -1.f;
  float flexible = -1.f;
};

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // axis 0: width, 1: height. Heights may depend on the current width (wrapped text).
  virtual LayoutSizes LayoutSizesAlong(int axis) = 0;
  // Among the elements of one object the highest priority with an opinion wins.
  virtual int layoutPriority() const { return 0; }
};

// Arranges: sets sizes and positions, first every width of a tree, then every height.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// A controller of its own object's rectangle (runs before the ones that arrange children).
class ILayoutSelfController : public ILayoutController {};

}  // namespace engine
