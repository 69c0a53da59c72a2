/*
 * Computes element rectangles from anchors, sizes and pivots, and keeps each Transform in step
 * with them in both directions. A sync first adopts a Transform move into anchoredPosition, then
 * writes the resulting pivot position back and records both values, so that the next sync can tell
 * which side changed. Root canvases skip the anchors: an overlay one is placed from the screen
 * size. World and screen queries sync the chain of parents before they read a matrix, while rect()
 * works from the fields alone.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/services/log.h"
#include "platform/ui/canvas.h"

namespace engine {

namespace {

// A nested canvas gives null, so it is laid out by its anchors like an ordinary element.
Canvas* RootCanvasOn(const GameObject& object) {
  Canvas* canvas = object.GetComponent<Canvas>();
  return canvas && canvas->isRootCanvas() ? canvas : nullptr;
}

Rect ParentRect(const RectTransform& rt) {
  const RectTransform* parent = rt.parentRectTransform();
  return parent ? parent->rect() : Rect{};
}

// The point in the parent's space (its pivot at the origin) that anchoredPosition is
// measured from: the anchors' rectangle, interpolated by the pivot.
Vector2 AnchorReference(const RectTransform& rt, const Rect& parent) {
  // With a parent 200 wide and its pivot at 0.5, min x is -100; anchors 0 and 1 give low -100 and
  // high 100, and a pivot of 0.25 puts the reference at -50.
  const Vector2 low = parent.min() + rt.anchorMin * parent.size();
  const Vector2 high = parent.min() + rt.anchorMax * parent.size();
  return low + (high - low) * rt.pivot;
}

// A parent flattened to zero scale yields 0 here instead of an infinity or NaN in the local scale.
float SafeDivide(float value, float by) {
  return by != 0.f ? value / by : 0.f;
}

void WarnAboutCamera(const char* operation) {
  Log::Error(std::string("RectTransformUtility::") + operation +
             ": canvases here need no camera; the camera is ignored (pass nullptr)");
}

}  // namespace

// Keeps the Transforms of elements in line with their layout rectangles.
struct RectTransformSync {
  // A root canvas is placed by the screen (or, in the world, by the game), not by anchors.
  static void PlaceRootCanvas(RectTransform& rt, const Canvas& canvas) {
    if (canvas.renderMode != Canvas::RenderMode::kScreenSpaceOverlay) return;
    Transform& t = rt.transform();
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const float scale = canvas.scaleFactor();
    // The position is the pivot in screen pixels: 0.5 on a 1920 by 1080 screen gives (960, 540).
    t.SetPosition(Vector3(rt.pivot * screen, 0.f));
    t.SetRotation(Quaternion(1.f, 0.f, 0.f, 0.f));
    // Dividing by the parent's world scale makes the canvas end up at its own scale factor: a
    // factor of 2 under a parent scaled by 4 needs a local scale of 0.5.
    const Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3(1.f);
    t.SetLocalScale(Vector3(SafeDivide(scale, parentScale.x), SafeDivide(scale, parentScale.y),
                            SafeDivide(scale, parentScale.z)));
  }

  static void SyncOne(RectTransform& rt) {
    // Adopting has to come first, because the push overwrites the local position and would erase
    // the game's move.
    rt.AdoptTransformMove();
    rt.PushToTransform();
  }

  // From the outermost rectangle (a root canvas, or the first without a parent rectangle)
  // down to `rt`.
  static void SyncChain(RectTransform& rt) {
    // Collected upwards and then walked in reverse, so parents are synced before their children;
    // the climb ends at a root canvas even if that has a parent rectangle.
    std::vector<RectTransform*> chain;
    for (RectTransform* r = &rt; r; r = r->parentRectTransform()) {
      chain.push_back(r);
      if (RootCanvasOn(r->gameObject())) break;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) SyncOne(**it);
  }

  // A child without a RectTransform is skipped together with everything below it.
  static void SyncChildren(RectTransform& rt) {
    for (Transform* child : rt.transform().children())
      if (auto* childRect = child->gameObject().GetComponent<RectTransform>()) SyncTree(*childRect);
  }

  static void SyncTree(RectTransform& rt) {
    SyncOne(rt);
    SyncChildren(rt);
  }
};

void RectTransform::AdoptTransformMove() {
  if (RootCanvasOn(gameObject())) return;
  const Vector3 local = transform().localPosition();
  const bool transformMoved =
      local.x != syncedLocalPosition_.x || local.y != syncedLocalPosition_.y;
  // If anchoredPosition changed as well, the move is dropped and the next push overwrites it.
  if (!transformMoved || anchoredPosition != syncedAnchoredPosition_) return;
  // The inverse of PushToTransform: a local x of 30 with the reference at -50 becomes an
  // anchoredPosition of 80.
  anchoredPosition = Vector2(local.x, local.y) - AnchorReference(*this, ParentRect(*this));
  syncedLocalPosition_ = Vector2(local.x, local.y);
  syncedAnchoredPosition_ = anchoredPosition;
}

void RectTransform::PushToTransform() {
  if (Canvas* canvas = RootCanvasOn(gameObject())) {
    RectTransformSync::PlaceRootCanvas(*this, *canvas);
    return;
  }
  Transform& t = transform();
  // Starts from the current position so that z, which the layout doesn't control, survives.
  Vector3 local = t.localPosition();
  const Vector2 pivotInParent = AnchorReference(*this, ParentRect(*this)) + anchoredPosition;
  local.x = pivotInParent.x;
  local.y = pivotInParent.y;
  t.SetLocalPosition(local);
  // Without this record the next AdoptTransformMove would take this write for a move by the game.
  syncedLocalPosition_ = pivotInParent;
  syncedAnchoredPosition_ = anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
  // The children need no sync: their positions are relative to this pivot, and the rectangle
  // around it keeps its size.
  Edit([&] { anchoredPosition = value; });
}

// These change the rectangle the children are placed in, so the children follow too.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Edit([&] {
    anchorMin = min;
    anchorMax = max;
  });
  RectTransformSync::SyncChildren(*this);
}
void RectTransform::SetSizeDelta(Vector2 value) {
  Edit([&] { sizeDelta = value; });
  RectTransformSync::SyncChildren(*this);
}
void RectTransform::SetPivot(Vector2 value) {
  // anchoredPosition stays, so the rectangle shifts around the pivot: 100 wide on point anchors,
  // going from pivot 0 to 1 moves it 100 to the left.
  Edit([&] { pivot = value; });
  RectTransformSync::SyncChildren(*this);
}

Rect RectTransform::rect() const {
  if (Canvas* canvas = RootCanvasOn(gameObject())) {
    const Vector2 size = canvas->renderMode == Canvas::RenderMode::kScreenSpaceOverlay
                             ? canvas->canvasSize()
                             : sizeDelta;
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
  }
  const Rect parent = ParentRect(*this);
  const Vector2 low = parent.min() + anchorMin * parent.size();
  const Vector2 high = parent.min() + anchorMax * parent.size();
  // Anchors 0 and 1 in a parent 200 wide with a sizeDelta of -20 give 180. The size isn't clamped,
  // so a large negative sizeDelta makes it negative.
  const Vector2 size = high - low + sizeDelta;
  return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

void RectTransform::SetOffsetMin(Vector2 value) {
  // offsetMin() reads the fields directly, so a pending Transform move must be in them first.
  AdoptTransformMove();
  const Vector2 offset = value - offsetMin();
  SetSizeDelta(sizeDelta - offset);
  // Keeps the upper-right corner still. With pivot 0.5, size 100 and position 0, moving offsetMin
  // from -50 to -30 gives size 80 and position 10, so offsetMax stays 50.
  SetAnchoredPosition(anchoredPosition + offset * (Vector2(1.f) - pivot));
}

void RectTransform::SetOffsetMax(Vector2 value) {
  AdoptTransformMove();
  const Vector2 offset = value - offsetMax();
  SetSizeDelta(sizeDelta + offset);
  // Weighted by the pivot itself, this keeps the lower-left corner still.
  SetAnchoredPosition(anchoredPosition + offset * pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const Vector2 parentSize = ParentRect(*this).size();
  Vector2 delta = sizeDelta;
  // Solves the size formula of rect() for sizeDelta: 150 wide in a parent of 200 with anchors 0
  // and 1 needs -50. anchoredPosition is untouched, so the element grows around its pivot.
  delta[i] = size - parentSize[i] * (anchorMax[i] - anchorMin[i]);
  SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int i = (edge == Edge::kTopEdge || edge == Edge::kBottomEdge) ? 1 : 0;
  const bool fromEnd = edge == Edge::kTopEdge || edge == Edge::kRightEdge;
  const float anchor = fromEnd ? 1.f : 0.f;
  AdoptTransformMove();
  Vector2 min = anchorMin;
  Vector2 max = anchorMax;
  min[i] = anchor;
  max[i] = anchor;
  // With both anchors on the edge they span nothing along this axis, so sizeDelta below is the
  // whole size. The other axis keeps its anchors.
  SetAnchors(min, max);
  Vector2 delta = sizeDelta;
  delta[i] = size;
  SetSizeDelta(delta);
  Vector2 position = anchoredPosition;
  // Inset 10, size 40 and pivot 0.5 give 30 from the left or bottom edge and -30 from the right or
  // top one.
  position[i] = fromEnd ? -inset - size * (1.f - pivot[i]) : inset + size * pivot[i];
  SetAnchoredPosition(position);
}

// Looks at the direct parent only, so a plain object in between cuts the element off from
// rectangles higher up.
RectTransform* RectTransform::parentRectTransform() const {
  Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* outermost = nullptr;
  // Climbs to the top without stopping early, so the last canvas found is the outermost; null when
  // there is none.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) outermost = c;
  return outermost;
}

void RectTransform::Refresh() {
  RectTransformSync::SyncChain(*this);
}

void RectTransform::RefreshSubtree() {
  // This already syncs the element itself, which leaves only the trees of its children.
  Refresh();
  for (Transform* child : transform().children())
    if (auto* childRect = child->gameObject().GetComponent<RectTransform>())
      RectTransformSync::SyncTree(*childRect);
}

glm::mat4 RectTransform::localToWorldMatrix() {
  Refresh();
  return transform().localToWorldMatrix();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
  const glm::mat4 m = localToWorldMatrix();
  const Rect r = rect();
  auto at = [&](float x, float y) { return Vector3(m * glm::vec4(x, y, 0.f, 1.f)); };
  return {at(r.xMin(), r.yMin()), at(r.xMin(), r.yMax()), at(r.xMax(), r.yMax()),
          at(r.xMax(), r.yMin())};
}

Rect RectTransform::screenRect() {
  const auto corners = GetWorldCorners();
  Vector2 low(corners[0]);
  Vector2 high(corners[0]);
  // Checking all four corners covers rotation: a square of 100 pixels turned by 45 degrees gives
  // bounds about 141 wide.
  for (const Vector3& c : corners) {
    low = glm::min(low, Vector2(c));
    high = glm::max(high, Vector2(c));
  }
  return Rect::MinMaxRect(low.x, low.y, high.x, high.y);
}

// The synced values are left out, being only bookkeeping for spotting Transform moves.
void RectTransform::VisitFields(FieldVisitor& v) {
  v("anchorMin", anchorMin);
  v("anchorMax", anchorMax);
  v("anchoredPosition", anchoredPosition);
  v("sizeDelta", sizeDelta);
  v("pivot", pivot);
}

RectTransform& RectTransformOf(GameObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

// ---- conversions ----------------------------------------------------------------------------

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect,
                                                              Vector2 screenPoint,
                                                              Vector2* localPoint) {
  const glm::mat4 m = rect.localToWorldMatrix();
  // The matrix columns hold the pivot's world position and the world steps of one canvas unit
  // along x and y, so scale is included and the solution comes out in canvas units.
  const Vector3 origin(m[3]);
  const Vector3 xAxis(m[0]);
  const Vector3 yAxis(m[1]);
  const Vector3 normal = glm::cross(xAxis, yAxis);
  // The screen point's ray runs along +z (screen space has no perspective).
  const Vector3 rayStart(screenPoint, 0.f);
  const Vector3 rayDirection(0.f, 0.f, 1.f);
  // Seen (all but) edge-on, the plane has no usable point under the screen point.
  const float facing = glm::dot(normal, rayDirection);
  // Scaling the limit by the normal's length makes the test independent of element size; with <=
  // it also catches a zero normal from a zero scale.
  if (std::fabs(facing) <= 1e-5f * glm::length(normal)) return false;
  const float along = glm::dot(normal, origin - rayStart) / facing;
  const Vector3 hit = rayStart + rayDirection * along - origin;
  // Solve hit = u * xAxis + v * yAxis in the element's plane.
  const float xx = glm::dot(xAxis, xAxis);
  // Nonzero when rotation under uneven scaling skews the axes, which is why the full two-by-two
  // system is solved.
  const float xy = glm::dot(xAxis, yAxis);
  const float yy = glm::dot(yAxis, yAxis);
  // Unrotated at scale 2, a hit of (30, 10) gives xx = yy = 4, a determinant of 16 and hx = 60, so
  // u is 60 * 4 / 16 = 15 and v is 5.
  const float determinant = xx * yy - xy * xy;
  if (std::fabs(determinant) < 1e-12f) return false;
  const float hx = glm::dot(hit, xAxis);
  const float hy = glm::dot(hit, yAxis);
  // The pointer may be null when only the answer matters; on failure it is left unwritten.
  if (localPoint)
    *localPoint = Vector2((hx * yy - hy * xy) / determinant, (hy * xx - hx * xy) / determinant);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect,
                                                              Vector2 screenPoint,
                                                              const Camera* camera,
                                                              Vector2* localPoint) {
  if (camera) WarnAboutCamera("ScreenPointToLocalPointInRectangle");
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, localPoint);
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint) {
  Vector2 local;
  // The conversion must succeed before local is read, and it yields the same pivot-based space
  // that rect() uses.
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, &local) &&
         rect.rect().Contains(local);
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
  if (camera) WarnAboutCamera("RectangleContainsScreenPoint");
  return RectangleContainsScreenPoint(rect, screenPoint);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
  if (camera) WarnAboutCamera("WorldToScreenPoint");
  return Vector2(worldPoint.x, worldPoint.y);
}

}  // namespace engine
