#pragma once
// Pointer events as interface behaviours receive them. A behaviour implements the handler
// interfaces it wants beside Behaviour:
//
//   class MovementAnalog final : public engine::Behaviour, public engine::IPointerDownHandler,
//                                public engine::IDragHandler, public engine::IPointerUpHandler
//
// The event system finds the handler on the element under the pointer, or else on the
// nearest parent that has one. Only active and enabled behaviours receive events.
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace engine {

class Camera;
class EventSystem;
class Graphic;

// Pointer id of the mouse; touches use their finger ids (0, 1, ...).
inline constexpr int kMousePointerId = -1;

struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Vector2 screenPosition{0.f};
  int sortingOrder = 0;
  int depth = 0;  // draw position: larger is on top
  bool isValid() const { return static_cast<bool>(gameObject); }
};

class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* system = nullptr) : eventSystem(system) {}
  virtual ~BaseEventData() = default;
  BaseEventData(const BaseEventData&) = default;
  BaseEventData& operator=(const BaseEventData&) = default;

  EventSystem* eventSystem;
  // A handler that consumed the event may mark it.
  void Use() { used_ = true; }
  bool used() const { return used_; }
  void Reset() { used_ = false; }

 private:
  bool used_ = false;
};

class PointerEventData final : public BaseEventData {
 public:
  enum class InputButton { kLeftButton, kRightButton, kMiddleButton };

  using BaseEventData::BaseEventData;

  int pointerId = kMousePointerId;
  InputButton button = InputButton::kLeftButton;
  Vector2 position{0.f};       // screen pixels, origin bottom-left
  Vector2 delta{0.f};          // since the previous event of this pointer
  Vector2 pressPosition{0.f};  // where the current press began
  // The objects that handle this pointer's press, click and drag, and the one it is over.
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;  // what was hit at the press, handler or not
  Ref<GameObject> pointerDrag;
  Ref<GameObject> pointerEnter;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // Screen-space canvases need no camera: always nullptr here.
  const Camera* pressEventCamera = nullptr;
  const Camera* enterEventCamera = nullptr;
  bool eligibleForClick = false;
  bool dragging = false;
  // A press handler may clear it so the drag begins with the first movement.
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0.0;  // unscaled seconds of the last click

  bool IsPointerMoving() const { return delta.x != 0.f || delta.y != 0.f; }
};

// ---- handler interfaces ---------------------------------------------------------------------

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& eventData) = 0;
};
// The selected object gets this once per frame, after the pointer events (text entry).
class IUpdateSelectedHandler {
 public:
  virtual ~IUpdateSelectedHandler() = default;
  virtual void OnUpdateSelected(BaseEventData& eventData) = 0;
};

// ---- dispatch -------------------------------------------------------------------------------

struct ExecuteEvents {
  // Whether a component may receive events now.
  static bool ShouldSendTo(const Component& component);

  // Every ready handler of that kind on the object, in component order.
  template <class Handler>
  static std::vector<Handler*> HandlersOn(const GameObject& object) {
    std::vector<Handler*> found;
    for (const auto& c : object.components())
      if (auto* h = ComponentCast<Handler>(c.get()); h && ShouldSendTo(*c)) found.push_back(h);
    return found;
  }
  template <class Handler>
  static bool CanHandle(const GameObject& object) {
    for (const auto& c : object.components())
      if (ComponentCast<Handler>(c.get()) && ShouldSendTo(*c)) return true;
    return false;
  }

  // Calls the handlers on `target`; true when there was one. Handlers may change the scene:
  // each is looked up again before its call, so a removed one is skipped.
  template <class Handler, class Data, class Arg>
  static bool Execute(GameObject* target, Arg& data, void (Handler::*fn)(Data&)) {
    if (!target) return false;
    std::vector<ObjectHandle> handles;
    for (const auto& c : target->components())
      if (ComponentCast<Handler>(c.get()) && ShouldSendTo(*c)) handles.push_back(c->handle());
    for (ObjectHandle h : handles) {
      auto* component = dynamic_cast<Component*>(Object::Find(h));
      if (!component || !ShouldSendTo(*component)) continue;
      if (auto* handler = dynamic_cast<Handler*>(component)) (handler->*fn)(data);
    }
    return !handles.empty();
  }

  // The object, or the nearest parent, with a ready handler of that kind.
  template <class Handler>
  static GameObject* GetEventHandler(GameObject* root) {
    for (GameObject* o = root; o; o = ParentOf(*o))
      if (CanHandle<Handler>(*o)) return o;
    return nullptr;
  }

  // Sends to the first object up from `root` that handles it; returns that object.
  template <class Handler, class Data, class Arg>
  static GameObject* ExecuteHierarchy(GameObject* root, Arg& data, void (Handler::*fn)(Data&)) {
    GameObject* handler = GetEventHandler<Handler>(root);
    if (handler) Execute(handler, data, fn);
    return handler;
  }

  static GameObject* ParentOf(const GameObject& object);
};

}  // namespace engine
