#pragma once
// The interface of a scene as plain data, in draw order, for the front ends: the renderer
// draws these items and needs no knowledge of canvases, layouts or controls.
//
// Screen-space items are in screen pixels with the origin at the bottom left and y up (as
// Screen and pointer positions are); a front end with a top-left origin flips y. Each item
// is its rectangle, turned about `rotationCenter` by `rotationDegrees` counter-clockwise.
// World-space items (canvases in the world, such as a name label over a cat) carry their
// four corners in world units; their rectangle, turn and sizes are given in the plane of their
// canvas, in canvas units with the canvas's pivot at the origin (so the pixels a projected
// rectangle covers, divided by its rectangle's height, scale its text).
#include <array>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/image_data.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_types.h"

namespace engine {

class Scene;

struct InterfaceDrawItem {
  enum class Kind {
    kImage,     // a sprite, or a plain rectangle of `color` without one
    kRawImage,  // a picture or a render target, through uvRect
    kText,
    kCaret,  // a focused input field's caret: a plain rectangle
  };
  enum class FillOrigin { kLeftEdge, kRightEdge, kBottomEdge, kTopEdge };

  Kind kind = Kind::kImage;
  ObjectHandle source;  // the object that draws it
  int canvasSortingOrder = 0;
  bool worldSpace = false;

  // Placement.
  Rect screenRect;              // before rotation (world-space items: in the canvas plane)
  Vector2 rotationCenter{0.f};  // the element's pivot on screen
  float rotationDegrees = 0.f;  // counter-clockwise on screen
  // Lower-left, upper-left, upper-right, lower-right: screen pixels (z 0) for screen-space
  // items, world positions for world-space items.
  std::array<Vector3, 4> corners{};

  // graphic colour x transition tint x canvas groups' alpha.
  Color color = Color::White();

  // Pictures.
  SharedImage image;
  int renderTarget = 0;
  Rect uvRect{0.f, 0.f, 1.f, 1.f};
  bool filled = false;
  Image::FillMethod fillMethod = Image::FillMethod::kHorizontal;
  float fillAmount = 1.f;                         // 0..1
  FillOrigin fillOrigin = FillOrigin::kLeftEdge;  // radial fills start at the middle of this edge
  bool fillClockwise = true;

  // Text (kText).
  std::string text;          // as written, tags included when richText
  float fontSize = 14.f;     // pixels on screen; canvas units for world-space items
  float sizeTagScale = 1.f;  // multiplies the sizes of <size=N> tags the same way
  TextAnchor alignment = TextAnchor::kUpperLeft;
  bool richText = true;
  bool wrap = true;      // break lines at the rectangle's width
  bool truncate = true;  // drop lines below the rectangle
  bool bold = false;
  bool italic = false;
  float lineSpacing = 1.f;
};

// Lists what the settled interface shows, bottom first (the frame settles it before drawing;
// anything else settles it first with SettleInterface).
std::vector<InterfaceDrawItem> CollectInterfaceDrawList(Scene& scene);

}  // namespace engine
