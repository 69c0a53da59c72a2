#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/interface_tree.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using testing::FixedWidthMeasurer;

struct InterfaceTree : testing::UiFixture {
  InterfaceTree() { SetTextMeasurer(std::make_shared<FixedWidthMeasurer>()); }

  std::vector<std::string> NamesOf(const std::vector<Canvas*>& canvases) {
    std::vector<std::string> names;
    for (const Canvas* canvas : canvases) names.push_back(canvas->gameObject().name);
    return names;
  }
  std::vector<std::string> Drawn(bool includeDisabled = false) {
    return NamesOf(RootCanvasesInDrawOrder(scene, includeDisabled));
  }
};

// The canvases are looked for again only when the hierarchy changed: each change that can
// add, remove or reorder a root canvas shows in the very next answer.
TEST_F(InterfaceTree, TheCanvasesInDrawOrderFollowEachChangeOfTheHierarchy) {
  using Names = std::vector<std::string>;
  struct Change {
    const char* name;
    std::function<void(InterfaceTree& t, Canvas& menu, Canvas& hud, GameObject& holder)> make;
    Names drawn;
    Names withDisabled;
  };
  const Change changes[] = {
      {"a canvas made afterwards",
       [](InterfaceTree& t, Canvas&, Canvas&, GameObject&) { t.MakeCanvas("late", 0); },
       {"menu", "late", "hud"},
       {"menu", "late", "hud"}},
      {"a canvas's object switched off",
       [](InterfaceTree&, Canvas& menu, Canvas&, GameObject&) { menu.gameObject().SetActive(false); },
       {"hud"},
       {"hud"}},
      {"the parent of a canvas switched off",
       [](InterfaceTree& t, Canvas&, Canvas&, GameObject& holder) {
         t.scene.CreateGameObject("inner", &holder.transform()).AddComponent<Canvas>();
         t.Drawn();
         holder.SetActive(false);
       },
       {"menu", "hud"},
       {"menu", "hud"}},
      {"a canvas disabled",
       [](InterfaceTree&, Canvas&, Canvas& hud, GameObject&) { hud.SetEnabled(false); },
       {"menu"},
       {"menu", "hud"}},
      {"a canvas component added to an object already there",
       [](InterfaceTree&, Canvas&, Canvas&, GameObject& holder) { holder.AddComponent<Canvas>(); },
       {"menu", "holder", "hud"},
       {"menu", "holder", "hud"}},
      {"a canvas moved inside another",
       [](InterfaceTree&, Canvas& menu, Canvas& hud, GameObject&) {
         menu.transform().SetParent(&hud.transform());
       },
       {"hud"},
       {"hud"}},
      {"a canvas taken out of another",
       [](InterfaceTree& t, Canvas&, Canvas& hud, GameObject&) {
         Canvas& inner =
             t.scene.CreateGameObject("inner", &hud.transform()).AddComponent<Canvas>();
         t.Drawn();
         inner.transform().SetParent(nullptr);
       },
       {"menu", "inner", "hud"},
       {"menu", "inner", "hud"}},
      {"a canvas's order raised",
       [](InterfaceTree&, Canvas& menu, Canvas&, GameObject&) { menu.sortingOrder = 9; },
       {"hud", "menu"},
       {"hud", "menu"}},
      {"a canvas destroyed at the end of a frame",
       [](InterfaceTree& t, Canvas& menu, Canvas&, GameObject&) {
         t.scene.Destroy(menu.gameObject());
         t.runner.Step();
       },
       {"hud"},
       {"hud"}},
      {"a canvas component destroyed",
       [](InterfaceTree& t, Canvas&, Canvas& hud, GameObject&) {
         t.scene.Destroy(hud);
         t.runner.Step();
       },
       {"menu"},
       {"menu"}},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    Canvas& menu = MakeCanvas("menu", 0);
    GameObject& holder = scene.CreateGameObject("holder");
    Canvas& hud = MakeCanvas("hud", 5);
    ASSERT_EQ(Drawn(), (Names{"menu", "hud"}));
    change.make(*this, menu, hud, holder);
    EXPECT_EQ(Drawn(), change.drawn);
    EXPECT_EQ(Drawn(/*includeDisabled=*/true), change.withDisabled);
    for (GameObject* root : scene.rootObjects()) scene.DestroyImmediate(*root);
    EXPECT_EQ(Drawn(), Names{});
  }
}

// The canvases of one scene are never taken for another's.
TEST_F(InterfaceTree, EachSceneHasItsOwnCanvases) {
  MakeCanvas("here");
  ASSERT_EQ(Drawn(), std::vector<std::string>{"here"});
  HeadlessRunner other;
  other.scene().CreateGameObject("there").AddComponent<Canvas>();
  EXPECT_EQ(NamesOf(RootCanvasesInDrawOrder(other.scene())), std::vector<std::string>{"there"});
  EXPECT_EQ(Drawn(), std::vector<std::string>{"here"});
}

// An element whose size the layout asks for, counting the questions.
class CountedSize final : public Behaviour, public ILayoutElement {
  ENGINE_COMPONENT(CountedSize)

 public:
  int asked = 0;
  float width = 40.f;
  LayoutSizes LayoutSizesAlong(int axis) override {
    ++asked;
    return {.min = -1.f, .preferred = axis == 0 ? width : 20.f, .flexible = -1.f};
  }
};

// The name label over a cat turns to the camera and follows the cat every frame; its layout
// reads none of that, so it is laid out only when something inside it changes.
TEST_F(InterfaceTree, ALabelTurnedAndMovedByTheGameIsLaidOutOnlyWhenItsInsideChanges) {
  GameObject& cat = scene.CreateGameObject("cat");
  GameObject& label = scene.CreateGameObject("label", &cat.transform());
  Canvas& canvas = label.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::kWorldSpace;
  RectTransform& frame = RectTransformOf(label);
  frame.sizeDelta = {10.f, 10.f};
  auto& row = label.AddComponent<HorizontalLayoutGroup>();
  row.childForceExpandWidth = false;
  row.childForceExpandHeight = false;
  label.AddComponent<ContentSizeFitter>().horizontalFit =
      ContentSizeFitter::FitMode::kPreferredSize;
  CountedSize& name = Element(canvas, "name", {0.f, 0.f}, {10.f, 10.f})
                          .gameObject()
                          .AddComponent<CountedSize>();
  runner.Step();
  ASSERT_EQ(frame.rect().width, 40.f);
  const int settled = name.asked;
  ASSERT_GT(settled, 0);

  for (int i = 1; i <= 5; ++i) {
    cat.transform().SetPosition(Vector3(0.f, 0.f, 0.25f * i));
    label.transform().SetRotation(Quaternion(glm::vec3(0.f, 0.3f * i, 0.1f * i)));
    label.transform().SetPosition(Vector3(1.f * i, 2.f, -0.5f * i));
    runner.Step();
  }
  EXPECT_EQ(name.asked, settled);
  // Where the game put it stays: settling never places a label in the world.
  EXPECT_EQ(label.transform().position(), Vector3(5.f, 2.f, -2.5f));

  name.gameObject().SetActive(false);
  name.gameObject().SetActive(true);
  name.width = 70.f;
  RectTransformOf(name.gameObject()).sizeDelta = {12.f, 10.f};
  runner.Step();
  EXPECT_GT(name.asked, settled);
  EXPECT_EQ(frame.rect().width, 70.f);
}

// An interface no one looks at (the simulator's) is laid out only for the pointer events that
// hit-test it, or when asked; a watched one in every frame it changed in.
TEST_F(InterfaceTree, AnUnwatchedInterfaceIsLaidOutOnlyForPointerEventsOrWhenAsked) {
  for (const bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "unwatched");
    events.SetWatched(watched);
    Canvas& canvas = MakeCanvas("menu");
    RectTransform& row = Element(canvas, "row", {0.f, 0.f}, {400.f, 100.f});
    auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    group.childAlignment = TextAnchor::kMiddleLeft;
    group.childForceExpandWidth = false;
    group.childControlWidth = true;
    RectTransform& name = Element(row, "name", {0.f, 0.f}, {10.f, 10.f});
    Text& text = name.gameObject().AddComponent<Text>();
    text.text = "abc";
    std::vector<std::string> journal;
    Image& button = ImageElement(row, "button", {0.f, 0.f}, {40.f, 40.f});
    button.gameObject().AddComponent<testing::PointerJournal>(&journal, "button");
    button.gameObject().AddComponent<LayoutElement>().preferredWidth = 40.f;
    SettleInterface(scene);
    ASSERT_EQ(name.rect().width, 3 * FixedWidthMeasurer::kAdvance);

    text.text = "abcdefgh";  // pushes the button to the right
    runner.Step();
    EXPECT_EQ(name.rect().width, (watched ? 8 : 3) * FixedWidthMeasurer::kAdvance);

    // A press where the button now stands (the row's left edge, the name, half the button),
    // clear of where it stood: the layout is settled before the press is tested.
    Tap(Vector2(360.f - 200.f + 8 * FixedWidthMeasurer::kAdvance + 20.f, 640.f));
    EXPECT_EQ(name.rect().width, 8 * FixedWidthMeasurer::kAdvance);
    EXPECT_EQ(journal, (std::vector<std::string>{"button.Enter", "button.Down", "button.Up",
                                                 "button.Click", "button.Exit"}));

    text.text = "ab";
    runner.Step();
    SettleInterface(scene);
    EXPECT_EQ(name.rect().width, 2 * FixedWidthMeasurer::kAdvance);
    scene.DestroyImmediate(canvas.gameObject());
  }
}

}  // namespace
}  // namespace engine
