/*
 * Checks the draw list that the interface hands to the renderer: which items it holds, in what
 * order, and with what colour, place and style. The tests build canvases and elements through the
 * shared UI fixture, and the ones about press or focus also send input. They then call Listed,
 * which settles the scene and returns a fresh list of items to compare. Positions are worked out
 * by hand from a default screen whose centre is (360, 640) with one pixel per canvas unit; tests
 * that need another scale call Screen::SetSize before making their canvas.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "ui_test_support.h"

namespace engine {
namespace {

using Item = InterfaceDrawItem;

// What drawing gets: the frame settles the interface, then the draw list is taken.
std::vector<Item> Listed(Scene& scene) {
  SettleInterface(scene);
  return CollectInterfaceDrawList(scene);
}

// Builds an opaque white picture in memory, four bytes per pixel, so 8 x 8 gives 256 bytes of 255.
// The tests compare the shared pointer or use the width and height; the pixel values are not
// looked at.
SharedImage Picture(const std::string& name, int width, int height) {
  auto image = std::make_shared<ImageData>();
  image->name = name;
  image->width = width;
  image->height = height;
  image->rgba.assign(static_cast<std::size_t>(width * height * 4), 255);
  return image;
}

struct DrawList : testing::UiFixture {
  std::vector<std::string> Sources(const std::vector<Item>& items) const {
    std::vector<std::string> names;
    for (const Item& item : items) {
      // An item stores an id for its source, not a pointer, so the name is looked up while the
      // scene still lives. An id that does not lead to a GameObject becomes "?", which keeps the
      // names in step with the item indexes.
      auto* object = dynamic_cast<GameObject*>(Object::Find(item.source));
      names.push_back(object ? object->name : "?");
    }
    return names;
  }
};

TEST_F(DrawList, ItemsComeInDrawOrderAndOnlyForWhatShows) {
  // The canvas with the higher sorting order is made first, so creation order alone would put
  // "popup" in front of "panel" in the list and fail the test.
  Canvas& top = MakeCanvas("top", 1);
  Canvas& bottom = MakeCanvas("bottom", 0);
  ImageElement(top, "popup", {0.f, 0.f}, {100.f, 100.f});
  Image& panel = ImageElement(bottom, "panel", {0.f, 0.f}, {400.f, 400.f});
  Element(panel, "title", {0.f, 100.f}, {300.f, 50.f}).gameObject().AddComponent<Text>().text =
      "Hi";
  // Three ways of not showing are covered: an inactive object, a disabled component and, further
  // down, a disabled canvas. "icon" is the counterexample: turning off raycastTarget affects
  // input, and the image is still drawn.
  ImageElement(panel, "hidden", {0.f, 0.f}, {10.f, 10.f}).gameObject().SetActive(false);
  ImageElement(panel, "switchedOff", {0.f, 0.f}, {10.f, 10.f}).SetEnabled(false);
  ImageElement(panel, "icon", {0.f, 0.f}, {10.f, 10.f}).raycastTarget = false;
  Canvas& off = MakeCanvas("off", 2);
  ImageElement(off, "unseen", {0.f, 0.f}, {10.f, 10.f});
  off.SetEnabled(false);

  const std::vector<Item> items = Listed(scene);
  EXPECT_THAT(Sources(items), ::testing::ElementsAre("panel", "title", "icon", "popup"));
  EXPECT_EQ(items[1].kind, Item::Kind::kText);
  EXPECT_EQ(items[3].canvasSortingOrder, 1);
}

TEST_F(DrawList, ColoursCarryTintsAndGroupAlpha) {
  Canvas& canvas = MakeCanvas();
  RectTransform& faded = Element(canvas, "faded", {0.f, 0.f}, {400.f, 400.f});
  faded.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  RectTransform& inner = Element(faded, "inner", {0.f, 0.f}, {400.f, 400.f});
  // Nested groups multiply, so 0.5 * 0.5 leaves 0.25 of the alpha. With the image's own 0.8 that
  // is 0.2 before the button tint is applied.
  inner.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  Image& image = ImageElement(inner, "button", {0.f, 0.f}, {100.f, 100.f});
  image.color = Color{1.f, 0.5f, 0.25f, 0.8f};
  Button& button = image.gameObject().AddComponent<Button>();
  // The press lands on the button at the screen centre and is not released, so the list is taken
  // while the pressed tint is in force.
  Press({360.f, 640.f});
  const Color tint = button.colors.pressedColor;
  const std::vector<Item> items = Listed(scene);
  // ASSERT rather than EXPECT, because the lines below index the list and must not run when it is
  // empty.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FLOAT_EQ(items[0].color.r, tint.r);
  EXPECT_FLOAT_EQ(items[0].color.g, 0.5f * tint.g);
  EXPECT_FLOAT_EQ(items[0].color.a, 0.8f * tint.a * 0.25f) << "groups multiply";
}

TEST_F(DrawList, PlacementIsInScreenPixelsWithTheElementsTurn) {
  Screen::SetSize(1080, 1440);  // 1.5 pixels per unit
  Canvas& canvas = MakeCanvas();
  Image& card = ImageElement(canvas, "card", {100.f, 0.f}, {80.f, 40.f});
  card.transform().SetLocalEulerAngles({0.f, 0.f, 90.f});
  const std::vector<Item> items = Listed(scene);
  ASSERT_EQ(items.size(), 1u);
  const Item& item = items[0];
  // The screen centre is (540, 720), and 100 units to the right become 150 pixels at 1.5 pixels
  // per unit.
  const Vector2 pivot{540.f + 150.f, 720.f};
  EXPECT_NEAR(item.rotationCenter.x, pivot.x, 1e-3f);
  EXPECT_NEAR(item.rotationCenter.y, pivot.y, 1e-3f);
  EXPECT_NEAR(item.rotationDegrees, 90.f, 1e-3f);
  // screenRect is the unturned rectangle: 80 x 40 units give 120 x 60 pixels, with width and
  // height not swapped by the quarter turn. The turn is carried separately by rotationDegrees and
  // rotationCenter, and is already applied in corners.
  EXPECT_NEAR(item.screenRect.width, 120.f, 1e-3f);
  EXPECT_NEAR(item.screenRect.height, 60.f, 1e-3f);
  EXPECT_NEAR(item.screenRect.center().x, pivot.x, 1e-3f);
  // Turned a quarter counter-clockwise, the lower-left corner lies lower right of the pivot.
  EXPECT_NEAR(item.corners[0].x, pivot.x + 30.f, 1e-3f);
  // Before the turn this corner is at (-60, -30) from the pivot. A quarter turn maps (x, y) to
  // (-y, x), which gives (30, -60).
  EXPECT_NEAR(item.corners[0].y, pivot.y - 60.f, 1e-3f);
  EXPECT_FALSE(item.worldSpace);
}

TEST_F(DrawList, ImagesCarryTheirPictureAndFill) {
  struct Case {
    // The origin is a plain int whose meaning depends on the fill method. The draw item replaces
    // it with a named edge, so a new method or origin needs its own row in the table below.
    Image::FillMethod method;
    int origin;
    Item::FillOrigin edge;
  };
  const Case cases[] = {
      {Image::FillMethod::kHorizontal, Image::kOriginLeft, Item::FillOrigin::kLeftEdge},
      {Image::FillMethod::kHorizontal, Image::kOriginRight, Item::FillOrigin::kRightEdge},
      {Image::FillMethod::kVertical, Image::kOriginBottom, Item::FillOrigin::kBottomEdge},
      {Image::FillMethod::kVertical, Image::kOriginTop, Item::FillOrigin::kTopEdge},
      {Image::FillMethod::kRadial360, Image::kOrigin360Bottom, Item::FillOrigin::kBottomEdge},
      {Image::FillMethod::kRadial360, Image::kOrigin360Right, Item::FillOrigin::kRightEdge},
      {Image::FillMethod::kRadial360, Image::kOrigin360Top, Item::FillOrigin::kTopEdge},
      {Image::FillMethod::kRadial360, Image::kOrigin360Left, Item::FillOrigin::kLeftEdge},
  };
  Canvas& canvas = MakeCanvas();
  Image& bar = ImageElement(canvas, "progress", {0.f, 0.f}, {200.f, 20.f});
  bar.sprite = Picture("bar", 8, 8);
  bar.type = Image::Type::kFilled;
  // Set past the full amount on purpose: the component is given 1.5 and the item must carry 1.
  bar.fillAmount = 1.5f;
  // The same bar is changed in place and listed again for each row, so a list that kept values
  // from the row before would fail here.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.method) << "/" << c.origin);
    bar.fillMethod = c.method;
    bar.fillOrigin = c.origin;
    const std::vector<Item> items = Listed(scene);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].filled);
    EXPECT_EQ(items[0].fillMethod, c.method);
    EXPECT_EQ(items[0].fillOrigin, c.edge);
    EXPECT_EQ(items[0].fillAmount, 1.f) << "drawn clamped";
    EXPECT_EQ(items[0].image, bar.sprite);
  }
}

TEST_F(DrawList, PreservedAspectFitsTheSpriteInsideItsRectangle) {
  Canvas& canvas = MakeCanvas();
  Image& flag = ImageElement(canvas, "flag", {0.f, 0.f}, {100.f, 100.f});
  flag.sprite = Picture("flag", 200, 100);
  flag.preserveAspect = true;
  // A 2:1 picture in a 100 x 100 rectangle is limited by the width and becomes 100 x 50. Centred
  // on (360, 640), its lower-left corner is at (310, 615).
  const Rect drawn = Listed(scene)[0].screenRect;
  EXPECT_EQ(drawn, Rect(310.f, 615.f, 100.f, 50.f));
}

TEST_F(DrawList, RawImagesShowTheirRenderTarget) {
  Canvas& canvas = MakeCanvas();
  RawImage& view =
      Element(canvas, "view", {0.f, 0.f}, {300.f, 300.f}).gameObject().AddComponent<RawImage>();
  view.renderTarget = 3;
  view.uvRect = Rect(0.25f, 0.f, 0.5f, 1.f);
  const Item item = Listed(scene)[0];
  EXPECT_EQ(item.kind, Item::Kind::kRawImage);
  EXPECT_EQ(item.renderTarget, 3);
  EXPECT_EQ(item.uvRect, view.uvRect);
}

TEST_F(DrawList, TextsCarryTheirStyleAtScreenSize) {
  Screen::SetSize(1080, 1920);  // 1.5 pixels per unit
  Canvas& canvas = MakeCanvas();
  Text& text =
      Element(canvas, "score", {0.f, 0.f}, {300.f, 60.f}).gameObject().AddComponent<Text>();
  // The tag stays in the item's text, so its size of 30 is still in canvas units there. That is
  // why the item also carries sizeTagScale, while fontSize arrives already scaled: 20 * 1.5 = 30.
  text.text = "<size=30>3</size> kills";
  text.fontSize = 20;
  text.alignment = TextAnchor::kMiddleRight;
  text.fontStyle = Text::FontStyle::kBold;
  text.horizontalOverflow = Text::HorizontalWrapMode::kOverflow;
  text.color = Color{1.f, 1.f, 0.f, 1.f};
  const Item item = Listed(scene)[0];
  EXPECT_EQ(item.text, text.text);
  EXPECT_FLOAT_EQ(item.fontSize, 30.f);
  EXPECT_FLOAT_EQ(item.sizeTagScale, 1.5f);
  EXPECT_EQ(item.alignment, TextAnchor::kMiddleRight);
  EXPECT_TRUE(item.bold);
  EXPECT_FALSE(item.italic);
  // Letting the text overflow sideways turns wrapping off but leaves truncate on, so the two flags
  // have to be handled separately.
  EXPECT_FALSE(item.wrap);
  EXPECT_TRUE(item.truncate);
  EXPECT_EQ(item.color, text.color);
}

TEST_F(DrawList, WorldSpaceLabelsAreMarkedAndPlacedInTheWorld) {
  GameObject& cat = scene.CreateGameObject("cat");
  cat.transform().SetPosition({2.f, 1.f, 3.f});
  Canvas& label = cat.AddComponent<Canvas>();
  label.renderMode = Canvas::RenderMode::kWorldSpace;
  // The canvas sits on the cat itself, so this scales the cat's own transform. One canvas unit
  // becomes 0.01 world units.
  label.transform().SetLocalScale(Vector3(0.01f));
  Text& name = Element(label, "name", {0.f, 0.f}, {200.f, 50.f}).gameObject().AddComponent<Text>();
  name.fontSize = 30;
  const Item item = Listed(scene)[0];
  EXPECT_TRUE(item.worldSpace);
  EXPECT_FLOAT_EQ(item.fontSize, 30.f) << "canvas units in the world";
  EXPECT_EQ(item.screenRect, Rect(-100.f, -25.f, 200.f, 50.f)) << "in the canvas's own plane";
  // corners[2] is the upper right one, (100, 25) in canvas units. Scaled by 0.01 and added to the
  // cat's position (2, 1, 3), it lands at (3, 1.25, 3).
  EXPECT_NEAR(item.corners[2].x, 3.f, 1e-4f);
  EXPECT_NEAR(item.corners[2].y, 1.25f, 1e-4f);
  EXPECT_NEAR(item.corners[2].z, 3.f, 1e-4f);
}

TEST_F(DrawList, AFocusedFieldDrawsItsCaretOverItsText) {
  Canvas& canvas = MakeCanvas();
  Image& box = ImageElement(canvas, "field", {0.f, 0.f}, {300.f, 60.f});
  InputField& field = box.gameObject().AddComponent<InputField>();
  Text& label = Element(box, "Text", {0.f, 0.f}, {300.f, 60.f}).gameObject().AddComponent<Text>();
  field.textComponent = &label;
  EXPECT_EQ(Listed(scene).size(), 2u) << "no caret before focus";
  // The tap focuses the field and must come before Type, which sends its signs to the focused
  // field. The third item appears from then on.
  Tap({360.f, 640.f});
  Type("ab");
  const std::vector<Item> items = Listed(scene);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].kind, Item::Kind::kText);
  EXPECT_EQ(items[2].kind, Item::Kind::kCaret);
  // Measures the typed text with the same measurer and the label's font size, so the expected
  // place of the caret does not depend on the widths of a particular font. The size needs no
  // scaling at one pixel per unit.
  TextMeasureRequest typed;
  typed.text = "ab";
  typed.fontSize = static_cast<float>(label.fontSize);
  const float textEnd =
      label.rectTransform().screenRect().x + ActiveTextMeasurer().Measure(typed).x;
  EXPECT_NEAR(items[2].screenRect.x, textEnd, 1e-3f) << "after the last sign of an upper-left text";
}

}  // namespace
}  // namespace engine
