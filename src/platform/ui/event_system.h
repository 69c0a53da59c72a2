#pragma once
// Routes pointer input to the interface, in step 1 of the frame (see core/frame.cpp).
//
// For each pointer event of the frame, in arrival order:
// - a press goes to the topmost element under it that accepts it: canvases by sortingOrder,
//   within a canvas later siblings over earlier ones and children over parents; only active,
//   enabled graphics with raycastTarget count, and a CanvasGroup with blocksRaycasts off lets
//   the pointer through. The hit object, or the nearest parent with a handler, gets
//   OnPointerDown; the same search decides who gets the click and the drag;
// - a move of a pressed pointer drags: once it has moved pixelDragThreshold pixels from the
//   press, the drag handler gets OnBeginDrag and then OnDrag for every move, wherever the
//   pointer goes, until the release (OnEndDrag);
// - a release sends OnPointerUp to what got the press, and OnPointerClick when the pointer
//   is released over the same handler that got the press;
// - enter and exit follow the element under the pointer; a touch leaves its element when it
//   lifts, the mouse (kMousePointerId) stays over it.
// Then the selected object (the focused input field) gets OnUpdateSelected to read the keys.
//
// Layouts are settled before the events, so hit tests see the rectangles the player sees.
#include <map>
#include <vector>

#include "platform/core/systems.h"
#include "platform/ui/pointer_events.h"

namespace engine {

class Scene;

class EventSystem final : public InterfaceSystem {
 public:
  EventSystem();
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // Creates one and gives it to the scene.
  static EventSystem& Install(Scene& scene);
  // The event system installed last that still exists (nullptr when none).
  static EventSystem* current();

  // Pixels a pressed pointer must move before a drag begins.
  float pixelDragThreshold = 10.f;

  // Where no one looks at the interface (the simulator), the frame settles it only when the
  // frame has pointer events to hit-test against it; whoever reads a layout besides calls
  // SettleInterface first. Watched (the default), it settles every frame it changed in.
  void SetWatched(bool watched) { watched_ = watched; }
  bool watched() const override { return watched_; }

  void Settle(Scene& scene) override;
  void ProcessPointerEvents(Scene& scene) override;

  // Everything under the screen point that catches pointers, topmost first.
  std::vector<RaycastResult> RaycastAll(Scene& scene, Vector2 screenPoint) const;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the old object (OnDeselect) and selects the new one (OnSelect).
  void SetSelectedGameObject(GameObject* selected);
  // True while that pointer is over an interface element.
  bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
  // The state of a pointer seen so far, or nullptr.
  const PointerEventData* pointerData(int pointerId) const;

 private:
  void OnPress(Scene& scene, PointerEventData& data);
  void OnMove(Scene& scene, PointerEventData& data);
  void OnRelease(Scene& scene, PointerEventData& data);
  void UpdateHover(PointerEventData& data, GameObject* target);
  void ProcessDrag(PointerEventData& data);
  void Raycast(Scene& scene, PointerEventData& data);
  PointerEventData& DataFor(int pointerId);

  std::map<int, PointerEventData> pointers_;
  std::map<int, bool> pressed_;
  // Per pointer, the objects it is over (the hit one and its parents), for enter and exit.
  std::map<int, std::vector<Ref<GameObject>>> hovered_;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  bool watched_ = true;
};

}  // namespace engine
