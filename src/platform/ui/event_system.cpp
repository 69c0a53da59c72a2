/*
 * Turns a frame's pointer events into press, drag, click, hover and selection callbacks on
 * interface objects. ProcessPointerEvents refreshes the pointer's PointerEventData and hands it to
 * OnPress, OnMove or OnRelease, which hit-test through Raycast, update the hover chain and call
 * handlers through ExecuteEvents. State is kept per pointer id in pointers_, pressed_ and
 * hovered_, so one finger does not disturb another, while the selection is shared by all pointers.
 * The targets stored by a press steer the later moves and the release, which clears them again.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/services/log.h"
#include "platform/ui/graphic.h"
#include "platform/ui/interface_tree.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {

// Live event systems, newest last: `current` is the newest.
std::vector<EventSystem*>& LiveSystems() {
  // Built on first use, so the list exists before any constructor registers in it. The pointers do
  // not own the systems.
  static std::vector<EventSystem*> live;
  return live;
}

// Two clicks this close together count as one double click (clickCount 2).
constexpr double kMultiClickSeconds = 0.3;

// Nearest object that is an ancestor of both, where an object counts as its own ancestor: for a
// parent and its child it is the parent. Null when either is null or they share no root.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* ta = &a->transform(); ta; ta = ta->parent())
    for (Transform* tb = &b->transform(); tb; tb = tb->parent())
      if (ta == tb) return &ta->gameObject();
  return nullptr;
}

}  // namespace

EventSystem::EventSystem() {
  LiveSystems().push_back(this);
}

EventSystem::~EventSystem() {
  // Erases by value, not from the back, because systems may die in any order; when the newest
  // goes, the one before it becomes current again.
  std::erase(LiveSystems(), this);
}

EventSystem& EventSystem::Install(Scene& scene) {
  auto system = std::make_unique<EventSystem>();
  // The reference is taken before the move empties the pointer. The scene owns the system, so the
  // returned reference is good only as long as the system lives there.
  EventSystem& installed = *system;
  scene.SetInterface(std::move(system));
  return installed;
}

EventSystem* EventSystem::current() {
  return LiveSystems().empty() ? nullptr : LiveSystems().back();
}

PointerEventData& EventSystem::DataFor(int pointerId) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) {
    PointerEventData data(this);
    data.pointerId = pointerId;
    // Map entries stay in place when others are added, so references handed out earlier remain
    // valid. The entry outlives the release, which lets clickTime and clickCount reach the next
    // press.
    it = pointers_.emplace(pointerId, std::move(data)).first;
  }
  return it->second;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = pointerData(pointerId);
  return data && data->pointerEnter;
}

void EventSystem::Settle(Scene& scene) {
  if (!watched_ && Input::pointerEvents().empty()) return;
  SettleInterface(scene);
}

void EventSystem::ProcessPointerEvents(Scene& scene) {
  // Handlers may queue pointer events for the next frame; this frame's list stays as it is.
  const std::vector<PointerEvent> events = Input::pointerEvents();
  for (const PointerEvent& e : events) {
    // Must be asked before DataFor, which creates the entry. A pointer's first event then gets a
    // zero delta instead of a jump from the default position.
    const bool known = pointers_.contains(e.pointerId);
    PointerEventData& data = DataFor(e.pointerId);
    data.Reset();
    // Uses the previous position, so it has to come before the new one is stored.
    data.delta = known ? e.position - data.position : Vector2(0.f);
    data.position = e.position;
    const bool isPressed = pressed_[e.pointerId];
    switch (e.kind) {
      case PointerEvent::Kind::kPress:
        // A press without the release of the one before: finish that one first.
        if (isPressed) OnRelease(scene, data);
        OnPress(scene, data);
        break;
      case PointerEvent::Kind::kMove:
        OnMove(scene, data);
        break;
      case PointerEvent::Kind::kRelease:
        if (isPressed) {
          OnRelease(scene, data);
        } else {
          // A release without a press sends no up or click; it only brings the hover up to date.
          Raycast(scene, data);
          UpdateHover(data, e.pointerId == kMousePointerId
                                ? data.pointerCurrentRaycast.gameObject.get()
                                : nullptr);
        }
        break;
    }
  }
  // The selected object (a focused input field) reads this frame's keys and text.
  if (GameObject* selected = selected_.get()) {
    // Runs after the pointer events, so a selection they changed already counts, and it also runs
    // when the frame had none.
    BaseEventData data(this);
    ExecuteEvents::Execute(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
  }
}

// ---- hit tests ------------------------------------------------------------------------------

std::vector<RaycastResult> EventSystem::RaycastAll(Scene& scene, Vector2 screenPoint) const {
  std::vector<RaycastResult> hits;
  int depth = 0;
  for (Canvas* canvas : RootCanvasesInDrawOrder(scene)) {
    // World-space canvases are labels in the 3D view: they never catch the pointer.
    const bool catches = canvas->renderMode == Canvas::RenderMode::kScreenSpaceOverlay;
    WalkCanvas(*canvas, [&](const InterfaceVisit& visit) {
      for (Graphic* graphic : visit.object.GetComponents<Graphic>()) {
        // Counts each visited graphic, including those that catch nothing, and runs on across
        // canvases, so a higher depth means drawn later.
        ++depth;
        if (!catches || !graphic->isActiveAndEnabled() || !graphic->raycastTarget ||
            !visit.group.blocksRaycasts)
          continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(visit.rect, screenPoint)) continue;
        RaycastResult hit;
        hit.gameObject = &visit.object;
        hit.graphic = graphic;
        hit.screenPosition = screenPoint;
        hit.sortingOrder = canvas->sortingOrder;
        hit.depth = depth;
        hits.push_back(hit);
      }
    });
  }
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
    return a.depth > b.depth;
  });
  return hits;
}

void EventSystem::Raycast(Scene& scene, PointerEventData& data) {
  const std::vector<RaycastResult> hits = RaycastAll(scene, data.position);
  // With no hit the result is reset, so its object is null and callers treat the pointer as being
  // over nothing.
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

// ---- selection ------------------------------------------------------------------------------

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  // Guards against OnDeselect or OnSelect handlers selecting again, which would nest the callbacks
  // and leave the outer call to overwrite the inner choice.
  if (selecting_) {
    Log::Error(
        "EventSystem: a selection was asked for while another one was being made; "
        "ignored (select from a later frame instead)");
    return;
  }
  if (selected == selected_.get()) return;
  selecting_ = true;
  BaseEventData data(this);
  if (GameObject* old = selected_.get())
    ExecuteEvents::Execute(old, data, &IDeselectHandler::OnDeselect);
  // Changes between the two callbacks: OnDeselect still sees the old object as selected, OnSelect
  // already sees the new one.
  selected_ = selected;
  if (selected) ExecuteEvents::Execute(selected, data, &ISelectHandler::OnSelect);
  selecting_ = false;
}

// ---- pointer phases -------------------------------------------------------------------------

void EventSystem::OnPress(Scene& scene, PointerEventData& data) {
  pressed_[data.pointerId] = true;
  data.eligibleForClick = true;
  data.delta = Vector2(0.f);
  data.dragging = false;
  // Restored for each press, before the drag handler is told of it in OnInitializePotentialDrag;
  // ProcessDrag skips the distance test when it is false.
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  Raycast(scene, data);
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  const Ref<GameObject> hit = data.pointerCurrentRaycast.gameObject;
  UpdateHover(data, hit.get());

  // Pressing anything but the selected object ends its selection (and a field's edit).
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit.get()) != selected_.get())
    SetSelectedGameObject(nullptr);

  GameObject* pressed =
      ExecuteEvents::ExecuteHierarchy(hit.get(), data, &IPointerDownHandler::OnPointerDown);
  // An object that handles clicks but not OnPointerDown is still recorded as pressed, since
  // OnRelease compares pointerPress with the click handler.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.get());
  data.pointerPress = pressed;
  data.rawPointerPress = hit;
  // Chosen once here, so the drag stays with this object even when later moves hit others.
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit.get());
  if (GameObject* drag = data.pointerDrag.get())
    ExecuteEvents::Execute(drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::OnMove(Scene& scene, PointerEventData& data) {
  Raycast(scene, data);
  UpdateHover(data, data.pointerCurrentRaycast.gameObject.get());
  if (pressed_[data.pointerId]) ProcessDrag(data);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.get();
  if (!drag || !data.IsPointerMoving()) return;
  if (!data.dragging) {
    const Vector2 moved = data.position - data.pressPosition;
    // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64 =
    // 100 and just starts the drag.
    const bool farEnough =
        moved.x * moved.x + moved.y * moved.y >= pixelDragThreshold * pixelDragThreshold;
    if (data.useDragThreshold && !farEnough) return;
    ExecuteEvents::Execute(drag, data, &IBeginDragHandler::OnBeginDrag);
    data.dragging = true;
  }
  // Dragging something else than what was pressed cancels that press (no click).
  if (data.pointerPress.get() != data.pointerDrag.get()) {
    ExecuteEvents::Execute(data.pointerPress.get(), data, &IPointerUpHandler::OnPointerUp);
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  // Read from data again rather than from the local, so a change made during the callbacks above
  // is respected.
  ExecuteEvents::Execute(data.pointerDrag.get(), data, &IDragHandler::OnDrag);
}

void EventSystem::OnRelease(Scene& scene, PointerEventData& data) {
  pressed_[data.pointerId] = false;
  Raycast(scene, data);
  const Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;

  ExecuteEvents::Execute(data.pointerPress.get(), data, &IPointerUpHandler::OnPointerUp);
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());
  // The click needs the same object at both ends: a press taken by a child's own OnPointerDown
  // does not click its parent.
  if (data.pointerPress && data.pointerPress.get() == clickHandler && data.eligibleForClick) {
    const double now = Time::unscaledTime();
    // Clicks at 1.0, 1.2 and 1.6 seconds count 1, 2 and 1, as the last gap of 0.4 is too long.
    data.clickCount = now - data.clickTime < kMultiClickSeconds ? data.clickCount + 1 : 1;
    data.clickTime = now;
    ExecuteEvents::Execute(clickHandler, data, &IPointerClickHandler::OnPointerClick);
  }
  if (data.dragging && data.pointerDrag)
    ExecuteEvents::Execute(data.pointerDrag.get(), data, &IEndDragHandler::OnEndDrag);

  // Cleared only after the callbacks, which can still read what was pressed and dragged.
  data.eligibleForClick = false;
  data.dragging = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.pointerDrag = nullptr;
  // A lifted finger leaves what it was over; the mouse is still over it.
  UpdateHover(data, data.pointerId == kMousePointerId ? over.get() : nullptr);
}

void EventSystem::UpdateHover(PointerEventData& data, GameObject* target) {
  std::vector<Ref<GameObject>>& hovered = hovered_[data.pointerId];
  if (!target || !data.pointerEnter) {
    // Works on a copy, so the list is already empty when exit handlers run and the loop does not
    // depend on it.
    const std::vector<Ref<GameObject>> leaving = hovered;
    hovered.clear();
    for (const Ref<GameObject>& o : leaving)
      ExecuteEvents::Execute(o.get(), data, &IPointerExitHandler::OnPointerExit);
    if (!target) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  GameObject* old = data.pointerEnter.get();
  if (old == target) return;
  // Objects above and including the common one get neither exit nor enter. Moving between two
  // buttons of one panel leaves the panel entered; moving from a child to its parent only exits
  // the child.
  GameObject* common = CommonRoot(old, target);
  if (old) {
    for (Transform* t = &old->transform(); t; t = t->parent()) {
      if (common && t == &common->transform()) break;
      GameObject& leaving = t->gameObject();
      std::erase_if(hovered, [&](const Ref<GameObject>& o) { return o.get() == &leaving; });
      ExecuteEvents::Execute(&leaving, data, &IPointerExitHandler::OnPointerExit);
    }
  }
  // Set between the exits and the enters, so enter handlers see the new target.
  data.pointerEnter = target;
  for (Transform* t = &target->transform(); t && &t->gameObject() != common; t = t->parent()) {
    hovered.push_back(&t->gameObject());
    ExecuteEvents::Execute(&t->gameObject(), data, &IPointerEnterHandler::OnPointerEnter);
  }
}

}  // namespace engine
