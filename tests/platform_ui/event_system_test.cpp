/*
 * Checks how pointer input travels from press to release: which element receives it, when a press
 * turns into a drag or a click, and how hover and several pointers are tracked. Elements get a
 * PointerJournal that appends lines such as "stick.Down" to one vector shared by the fixture, so
 * the order of events across elements can be compared as a whole. Tests drive the pointer with
 * Press, Move, Release and Tap, or with Frame when several events must fall in the same frame.
 * Most positions are offsets from the screen centre at (360, 640), so an element placed at -200 is
 * hit at x = 160.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "ui_test_support.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::PointerJournal;

// The vector outlives the elements that write to it, since the journals hold a pointer to it.
// Tests that look at more than one phase clear it between them.
struct PointerRouting : testing::UiFixture {
  std::vector<std::string> journal;

  // A 200 x 200 image with a journal, at `position` from the centre of its parent.
  Image& Target(Component& parent, const std::string& name, Vector2 position = {0.f, 0.f}) {
    Image& image = ImageElement(parent, name, position, {200.f, 200.f});
    image.gameObject().AddComponent<PointerJournal>(&journal, name);
    return image;
  }
  // The journal without hover events, for tests about presses, clicks and drags.
  std::vector<std::string> Presses(const std::string& label) const {
    // The prefix includes the dot, so a label does not match a longer one that starts with the
    // same letters. The hover filter looks at the whole line, so a label must not itself contain
    // "Enter" or "Exit".
    std::vector<std::string> kept;
    for (const std::string& line : journal)
      if (line.rfind(label + ".", 0) == 0 && line.find("Enter") == std::string::npos &&
          line.find("Exit") == std::string::npos)
        kept.push_back(line);
    return kept;
  }
};

TEST_F(PointerRouting, ThePressGoesToTheTopmostElementThatAcceptsIt) {
  struct Case {
    const char* name;
    // A case builds its scene through the fixture it is given. Each one must place both "back" and
    // "front" over the centre, because the loop also checks that the other element heard nothing.
    std::function<void(PointerRouting&)> build;  // makes "back" and "front" over the centre
    const char* pressed;
  };
  const Case cases[] = {
      {"a later sibling lies on top",
       [](PointerRouting& t) {
         Canvas& c = t.MakeCanvas();
         t.Target(c, "back");
         t.Target(c, "front");
       },
       "front"},
      {"a child lies over its parent",
       [](PointerRouting& t) {
         Canvas& c = t.MakeCanvas();
         t.Target(t.Target(c, "back"), "front");
       },
       "front"},
      {"a higher sorting order wins over hierarchy order",
       [](PointerRouting& t) {
         // The front canvas is created first, so hierarchy order would favour "back" and the
         // sorting order has to decide.
         t.Target(t.MakeCanvas("top", 5), "front");
         t.Target(t.MakeCanvas("bottom", 0), "back");
       },
       "front"},
      {"a graphic without raycastTarget lets the pointer through",
       [](PointerRouting& t) {
         Canvas& c = t.MakeCanvas();
         t.Target(c, "back");
         t.Target(c, "front").raycastTarget = false;
       },
       "back"},
      {"a group that does not block raycasts lets the pointer through",
       [](PointerRouting& t) {
         Canvas& c = t.MakeCanvas();
         t.Target(c, "back");
         // The group has no graphic and is much smaller than its child. What counts is that the
         // child inherits blocksRaycasts = false from it.
         RectTransform& group = t.Element(c, "group", {0.f, 0.f}, {10.f, 10.f});
         group.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
         t.Target(group, "front");
       },
       "back"},
      {"a group that only locks its controls still catches the pointer",
       [](PointerRouting& t) {
         Canvas& c = t.MakeCanvas();
         t.Target(c, "back");
         // interactable concerns controls, not hit testing. The element still catches the press
         // and keeps it from reaching "back".
         t.Target(c, "front").gameObject().AddComponent<CanvasGroup>().interactable = false;
       },
       "front"},
      {"a disabled canvas takes no input",
       [](PointerRouting& t) {
         t.Target(t.MakeCanvas("bottom", 0), "back");
         Canvas& top = t.MakeCanvas("top", 5);
         t.Target(top, "front");
         top.SetEnabled(false);
       },
       "back"},
      {"an inactive element takes no input",
       [](PointerRouting& t) {
         Canvas& c = t.MakeCanvas();
         t.Target(c, "back");
         t.Target(c, "front").gameObject().SetActive(false);
       },
       "back"},
      {"a disabled graphic takes no input",
       [](PointerRouting& t) {
         Canvas& c = t.MakeCanvas();
         t.Target(c, "back");
         t.Target(c, "front").SetEnabled(false);
       },
       "back"},
      {"a world-space canvas takes no pointer",
       [](PointerRouting& t) {
         t.Target(t.MakeCanvas("bottom", 0), "back");
         Canvas& label = t.MakeCanvas("label", 5);
         label.renderMode = Canvas::RenderMode::kWorldSpace;
         // Put at (360, 640) in the world so that its numbers match the press in screen pixels. If
         // world canvases were tested like screen ones, "front" would be hit.
         label.transform().SetPosition({360.f, 640.f, 0.f});
         t.Target(label, "front");
       },
       "back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (GameObject* root : scene.rootObjects()) scene.DestroyImmediate(*root);
    // Lines from the case before would otherwise be counted as a second Down for the same name.
    journal.clear();
    c.build(*this);
    Press({360.f, 640.f});
    const std::string other = std::string(c.pressed) == "front" ? "back" : "front";
    EXPECT_THAT(Presses(c.pressed), ElementsAre(std::string(c.pressed) + ".Down"));
    EXPECT_THAT(Presses(other), IsEmpty());
    // Ends the press so that the next case starts with the pointer up.
    Release({360.f, 640.f});
  }
}

TEST_F(PointerRouting, ADragStaysWithThePressedElementWhereverThePointerGoes) {
  Canvas& canvas = MakeCanvas();
  Image& stick = Target(canvas, "stick", {-200.f, -400.f});
  Image& other = Target(canvas, "other", {200.f, 400.f});
  // Read before any input: the stick's centre is (160, 240) and the other's is (560, 1040), far
  // enough apart to pass the drag threshold in one move.
  const Vector2 start = CentreOf(stick.rectTransform());
  const Vector2 elsewhere = CentreOf(other.rectTransform());
  const Vector2 offScreen{-50.f, -50.f};

  Press(start);
  Move(start + Vector2(5.f, 0.f));  // under the drag threshold: still a press
  EXPECT_THAT(Presses("stick"), ElementsAre("stick.Down"));
  Move(elsewhere);
  Move(offScreen);
  Release(elsewhere);

  // The first long move gives both BeginDrag and Drag, and the second gives another Drag. Release
  // sends Up before EndDrag, and there is no Click because the press had become a drag.
  EXPECT_THAT(Presses("stick"), ElementsAre("stick.Down", "stick.BeginDrag", "stick.Drag",
                                            "stick.Drag", "stick.Up", "stick.EndDrag"));
  // Just two positions are recorded. The small move under the threshold is not delivered later,
  // and a point outside the screen is passed on unclamped.
  EXPECT_THAT(stick.GetComponent<PointerJournal>()->dragPositions,
              ElementsAre(elsewhere, offScreen));
  EXPECT_THAT(Presses("other"), IsEmpty()) << "it was only passed over";
}

// Keeps a copy of the pointer data of each press and drag.
struct Probe final : Behaviour, IPointerDownHandler, IDragHandler {
  ENGINE_COMPONENT(Probe)
  std::vector<PointerEventData> seen;
  void OnPointerDown(PointerEventData& data) override {
    // Has to be set during the press, since the event system reads it when deciding whether the
    // next move starts a drag. Without it the first step of (2, 1) in the test below would count
    // as part of the press.
    data.useDragThreshold = false;  // a stick steers from the first movement
    seen.push_back(data);
  }
  void OnDrag(PointerEventData& data) override { seen.push_back(data); }
};

TEST_F(PointerRouting, PointerDataCarriesThePressPositionAndTheStepOfEachMove) {
  Canvas& canvas = MakeCanvas();
  Image& area = ImageElement(canvas, "area", {0.f, 0.f}, {400.f, 400.f});
  Probe& probe = area.gameObject().AddComponent<Probe>();
  // All three events fall in one frame, which shows that moves are delivered one by one and not
  // merged into the last position. The id 3 shows that it is passed through unchanged.
  Frame({{PointerEvent::Kind::kPress, 3, {360.f, 640.f}},
         {PointerEvent::Kind::kMove, 3, {362.f, 641.f}},
         {PointerEvent::Kind::kMove, 3, {370.f, 650.f}}});
  ASSERT_EQ(probe.seen.size(), 3u);
  EXPECT_EQ(probe.seen[0].pointerId, 3);
  EXPECT_EQ(probe.seen[0].pressPosition, Vector2(360.f, 640.f));
  // The copy is taken inside OnPointerDown, before pointerPress is filled in. Later copies from
  // the drag do have it.
  EXPECT_EQ(probe.seen[0].pointerPress.get(), nullptr) << "set once the handler is known";
  EXPECT_EQ(probe.seen[1].delta, Vector2(2.f, 1.f));
  // The step is measured from the previous move, not from the press: (370 - 362, 650 - 641) = (8,
  // 9).
  EXPECT_EQ(probe.seen[2].delta, Vector2(8.f, 9.f));
  EXPECT_EQ(probe.seen[2].pressPosition, Vector2(360.f, 640.f));
  EXPECT_EQ(probe.seen[2].pointerPress.get(), &area.gameObject());
  EXPECT_EQ(probe.seen[2].pointerDrag.get(), &area.gameObject());
  EXPECT_TRUE(probe.seen[2].dragging);
}

TEST_F(PointerRouting, AClickNeedsPressAndReleaseOnTheSameElement) {
  struct Case {
    const char* name;
    std::vector<Vector2> path;  // after the press on "ok", the pointer moves through these
    Vector2 release;
    int okClicks;
  };
  // The buttons are centred 100 units either side of the middle and are 150 wide, so they span x
  // from 185 to 335 and from 385 to 535 without touching. The third point lies well below both.
  const Vector2 ok{260.f, 640.f};
  const Vector2 cancel{460.f, 640.f};
  const Vector2 nothing{360.f, 100.f};
  const Case cases[] = {
      {"pressed and released on it", {}, ok, 1},
      {"released on another button", {cancel}, cancel, 0},
      {"released over nothing", {nothing}, nothing, 0},
      {"slid off and back before the release", {nothing, ok}, ok, 1},
  };
  Canvas& canvas = MakeCanvas();
  int okClicks = 0;
  int cancelClicks = 0;
  Button& okButton =
      ImageElement(canvas, "ok", {-100.f, 0.f}, {150.f, 80.f}).gameObject().AddComponent<Button>();
  Button& cancelButton = ImageElement(canvas, "cancel", {100.f, 0.f}, {150.f, 80.f})
                             .gameObject()
                             .AddComponent<Button>();
  okButton.onClick.AddListener([&] { ++okClicks; });
  cancelButton.onClick.AddListener([&] { ++cancelClicks; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both counters are reset for each row, since the listeners stay attached to the same two
    // buttons throughout.
    okClicks = cancelClicks = 0;
    Press(ok);
    for (Vector2 p : c.path) Move(p);
    Release(c.release);
    EXPECT_EQ(okClicks, c.okClicks);
    // Holds for all rows: releasing on "cancel" is not a click there, because the press began on
    // "ok".
    EXPECT_EQ(cancelClicks, 0);
  }
}

TEST_F(PointerRouting, TheHandlerIsFoundOnTheNearestParent) {
  Canvas& canvas = MakeCanvas();
  RectTransform& outer = Element(canvas, "outer", {0.f, 0.f}, {300.f, 300.f});
  outer.gameObject().AddComponent<PointerJournal>(&journal, "outer");
  RectTransform& button = Element(outer, "button", {0.f, 0.f}, {200.f, 200.f});
  button.gameObject().AddComponent<PointerJournal>(&journal, "button");
  // This image is the one graphic in the tree, so the pointer can hit nothing else. The search
  // then climbs from it to "button" and stops there, which is why "outer" hears nothing.
  ImageElement(button, "icon", {0.f, 0.f}, {100.f, 100.f});  // no handler of its own
  Tap({360.f, 640.f});
  EXPECT_THAT(Presses("button"), ElementsAre("button.Down", "button.Up", "button.Click"));
  EXPECT_THAT(Presses("outer"), IsEmpty());
}

TEST_F(PointerRouting, DraggingAParentCancelsTheClickOfTheButtonInIt) {
  Canvas& canvas = MakeCanvas();
  Image& strip = Target(canvas, "strip");  // takes drags
  int clicks = 0;
  Button& button =
      ImageElement(strip, "button", {0.f, 0.f}, {100.f, 100.f}).gameObject().AddComponent<Button>();
  button.onClick.AddListener([&] { ++clicks; });
  Press({360.f, 640.f});
  // The button takes the press while the strip under it is the drag handler, so one pointer has
  // two different targets. This is why the strip's journal below has no Down or Up.
  EXPECT_TRUE(button.isPointerDown());
  // A step of (5, 20) is past the drag threshold. The strip starts dragging, and at that moment
  // the button loses its press.
  Move({365.f, 660.f});
  EXPECT_FALSE(button.isPointerDown()) << "the drag took the press over";
  // Returns to the button before the release, so the missing click comes from the cancelled press
  // and not from where the pointer ended up.
  Move({360.f, 640.f});
  Release({360.f, 640.f});
  EXPECT_EQ(clicks, 0);
  EXPECT_THAT(Presses("strip"),
              ElementsAre("strip.BeginDrag", "strip.Drag", "strip.Drag", "strip.EndDrag"));
}

TEST_F(PointerRouting, EnterAndExitFollowTheMouseThroughTheHierarchy) {
  Canvas& canvas = MakeCanvas();
  Image& panel = Target(canvas, "panel", {-200.f, 0.f});
  Target(panel, "inner");  // inside the panel, the same size
  Target(canvas, "side", {200.f, 0.f});
  Move({160.f, 640.f}, kMousePointerId);
  // Entering "inner" also enters its parent, the child first. Leaving runs in the same order, and
  // Exit for the old branch comes before Enter for the new one.
  EXPECT_THAT(journal, ElementsAre("inner.Enter", "panel.Enter"));
  journal.clear();
  Move({560.f, 640.f}, kMousePointerId);
  EXPECT_THAT(journal, ElementsAre("inner.Exit", "panel.Exit", "side.Enter"));
  journal.clear();
  // The elements reach up to y = 740, so 1200 is over empty canvas.
  Move({360.f, 1200.f}, kMousePointerId);
  EXPECT_THAT(journal, ElementsAre("side.Exit"));
  EXPECT_FALSE(events.IsPointerOverGameObject(kMousePointerId));
}

TEST_F(PointerRouting, ATouchLeavesItsElementWhenItLifts) {
  Canvas& canvas = MakeCanvas();
  Target(canvas, "pad");
  // Pointer 0 is a finger: once lifted it is nowhere, so hover ends with the tap. The mouse keeps
  // its position after a release, hence no Exit in the second half.
  Tap({360.f, 640.f}, 0);
  EXPECT_THAT(journal, ElementsAre("pad.Enter", "pad.Down", "pad.Up", "pad.Click", "pad.Exit"));
  journal.clear();
  Tap({360.f, 640.f}, kMousePointerId);
  EXPECT_THAT(journal, ElementsAre("pad.Enter", "pad.Down", "pad.Up", "pad.Click"))
      << "the mouse is still over it";
  EXPECT_TRUE(events.IsPointerOverGameObject(kMousePointerId));
}

TEST_F(PointerRouting, TwoFingersPressTwoElementsAtOnce) {
  Canvas& canvas = MakeCanvas();
  Target(canvas, "left", {-200.f, 0.f});
  Target(canvas, "right", {200.f, 0.f});
  Frame({{PointerEvent::Kind::kPress, 0, {160.f, 640.f}},
         {PointerEvent::Kind::kPress, 1, {560.f, 640.f}}});
  // Released in the opposite order to the presses, so each release must be matched to its press by
  // pointer id and not by sequence.
  Frame({{PointerEvent::Kind::kRelease, 1, {560.f, 640.f}},
         {PointerEvent::Kind::kRelease, 0, {160.f, 640.f}}});
  EXPECT_THAT(Presses("left"), ElementsAre("left.Down", "left.Up", "left.Click"));
  EXPECT_THAT(Presses("right"), ElementsAre("right.Down", "right.Up", "right.Click"));
}

// Destroys its own object from inside the handler, while the event system is still busy with that
// press.
struct SelfDestroying final : Behaviour, IPointerDownHandler {
  ENGINE_COMPONENT(SelfDestroying)
  void OnPointerDown(PointerEventData&) override { scene().Destroy(gameObject()); }
};

TEST_F(PointerRouting, AHandlerThatDestroysItsObjectEndsThePressQuietly) {
  Canvas& canvas = MakeCanvas();
  Image& popup = Target(canvas, "popup");
  popup.gameObject().AddComponent<SelfDestroying>();
  Press({360.f, 640.f});
  // The object is gone once the press frame is over. The move and release that follow have no
  // target left, so no drag, Up or Click may be sent.
  EXPECT_EQ(scene.FindPath("/Canvas/popup"), nullptr);
  Move({380.f, 680.f});
  Release({380.f, 680.f});
  EXPECT_THAT(Presses("popup"), ElementsAre("popup.Down"));
}

// Notes the first frame in which its Update sees the flag set.
struct FlagWatcher final : Behaviour {
  ENGINE_COMPONENT(FlagWatcher)
  const bool* flag = nullptr;
  // Negative means not seen yet. The check in Update keeps the first frame and ignores later ones
  // in which the flag is still set.
  std::int64_t seenInFrame = -1;
  void Update() override {
    if (flag && *flag && seenInFrame < 0) seenInFrame = Time::frameCount();
  }
};

TEST_F(PointerRouting, AClickIsHandledBeforeTheUpdatesOfItsFrame) {
  Canvas& canvas = MakeCanvas();
  Button& button =
      ImageElement(canvas, "play", {0.f, 0.f}, {200.f, 80.f}).gameObject().AddComponent<Button>();
  bool clicked = false;
  std::int64_t clickFrame = -1;
  button.onClick.AddListener([&] {
    clicked = true;
    clickFrame = Time::frameCount();
  });
  FlagWatcher& watcher = scene.CreateGameObject("manager").AddComponent<FlagWatcher>();
  watcher.flag = &clicked;
  Tap({360.f, 640.f});
  ASSERT_TRUE(clicked);
  // If clicks were raised after the updates, the watcher would notice the flag one frame late, for
  // instance in frame 8 for a click in frame 7.
  EXPECT_EQ(watcher.seenInFrame, clickFrame);
}

}  // namespace
}  // namespace engine
