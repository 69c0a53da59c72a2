#pragma once
// A headless scene with an event system and a portrait screen, helpers to build interface
// elements and to send pointer input through whole frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/headless_runner.h"
#include "platform/core/input.h"
#include "platform/ui/ui.h"
#include "platform/ui/utf8.h"

namespace engine::testing {

// Fixed advance per sign, so layout tests can say how wide a text is.
class FixedWidthMeasurer final : public TextMeasurer {
 public:
  static constexpr float kAdvance = 10.f;
  static constexpr float kLineHeight = 20.f;
  Vector2 Measure(const TextMeasureRequest& request) override {
    const std::string plain =
        request.richText ? StripRichText(request.text) : std::string(request.text);
    if (plain.empty()) return Vector2(0.f);
    const float width = static_cast<float>(utf8::CodePointCount(plain)) * kAdvance;
    if (request.wrapWidth <= 0.f || width <= request.wrapWidth) return {width, kLineHeight};
    const float perLine = std::max(1.f, std::floor(request.wrapWidth / kAdvance));
    const float lines = std::ceil(width / kAdvance / perLine);
    return {perLine * kAdvance, lines * kLineHeight};
  }
};

struct UiFixture : ::testing::Test {
  UiFixture() { Screen::SetSize(720, 1280); }
  ~UiFixture() override {
    Screen::SetSize(720, 1280);
    SetTextMeasurer(nullptr);
  }

  HeadlessRunner runner;
  Scene& scene = runner.scene();
  EventSystem& events = EventSystem::Install(scene);

  // A screen-space canvas scaled for a 720 x 1280 portrait layout.
  Canvas& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject& o = scene.CreateGameObject(name);
    Canvas& canvas = o.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    o.AddComponent<CanvasScaler>();
    return canvas;
  }

  // An element pinned by its centre to the centre of its parent.
  RectTransform& Element(Component& parent, const std::string& name, Vector2 position,
                         Vector2 size) {
    GameObject& o = scene.CreateGameObject(name, &parent.transform());
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
  }
  // The same with an image that catches the pointer.
  Image& ImageElement(Component& parent, const std::string& name, Vector2 position, Vector2 size) {
    return Element(parent, name, position, size).gameObject().AddComponent<Image>();
  }

  // Screen point of a canvas point (canvas of the default 720 x 1280 layout: the same).
  static Vector2 CentreOf(RectTransform& rt) { return rt.screenRect().center(); }

  void Frame(std::vector<PointerEvent> pointerEvents) {
    for (const PointerEvent& e : pointerEvents) Input::QueuePointer(e);
    runner.Step();
  }
  void Press(Vector2 at, int pointer = 0) { Frame({{PointerEvent::Kind::kPress, pointer, at}}); }
  void Move(Vector2 to, int pointer = 0) { Frame({{PointerEvent::Kind::kMove, pointer, to}}); }
  void Release(Vector2 at, int pointer = 0) {
    Frame({{PointerEvent::Kind::kRelease, pointer, at}});
  }
  void Tap(Vector2 at, int pointer = 0) {
    Press(at, pointer);
    Release(at, pointer);
  }
  // A key pressed and let go within one frame of typing.
  void Key(const std::string& name) {
    Input::QueueKey(name, true);
    runner.Step();
    Input::QueueKey(name, false);
    runner.Step();
  }
  void Type(const std::string& utf8) {
    Input::QueueText(utf8);
    runner.Step();
  }
};

// Notes every pointer event it receives as "label.Event".
class PointerJournal final : public Behaviour,
                             public IPointerDownHandler,
                             public IPointerUpHandler,
                             public IPointerClickHandler,
                             public IPointerEnterHandler,
                             public IPointerExitHandler,
                             public IBeginDragHandler,
                             public IDragHandler,
                             public IEndDragHandler {
  ENGINE_COMPONENT(PointerJournal)

 public:
  PointerJournal() = default;
  PointerJournal(std::vector<std::string>* j, std::string l) : journal(j), label(std::move(l)) {}
  std::vector<std::string>* journal = nullptr;
  std::string label;
  std::vector<Vector2> dragPositions;

  void OnPointerDown(PointerEventData&) override { Note("Down"); }
  void OnPointerUp(PointerEventData&) override { Note("Up"); }
  void OnPointerClick(PointerEventData&) override { Note("Click"); }
  void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
  void OnPointerExit(PointerEventData&) override { Note("Exit"); }
  void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
  void OnDrag(PointerEventData& data) override {
    Note("Drag");
    dragPositions.push_back(data.position);
  }
  void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }

 private:
  void Note(const char* what) {
    if (journal) journal->push_back(label + "." + what);
  }
};

}  // namespace engine::testing
