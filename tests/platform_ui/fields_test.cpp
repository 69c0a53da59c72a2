/*
 * Checks that interface components can be listed, read and written by field name through
 * VisitFields. One visitor collects the names a component reports, and another looks for a single
 * name and type, keeps the value it finds and can replace it. Writes have to take the same path as
 * changes made in the game, so events are raised and input rules applied, while wiring and
 * pictures can be read but not replaced. The tests compare the component after the visit and, for
 * refused writes, the captured log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/services/log.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using ::testing::IsSupersetOf;

// The names a component's field list shows.
class NameCollector final : public FieldVisitor {
 public:
  // Filled in the order the component reports its fields. Every overload does the same thing, so a
  // field is counted whatever its type; a new kind of field in the visitor interface needs an
  // override here too.
  std::vector<std::string> names;
  void Field(const char* n, bool&) override { names.emplace_back(n); }
  void Field(const char* n, int&) override { names.emplace_back(n); }
  void Field(const char* n, float&) override { names.emplace_back(n); }
  void Field(const char* n, double&) override { names.emplace_back(n); }
  void Field(const char* n, std::string&) override { names.emplace_back(n); }
  void Field(const char* n, Vector2&) override { names.emplace_back(n); }
  void Field(const char* n, Vector3&) override { names.emplace_back(n); }
  void Field(const char* n, Quaternion&) override { names.emplace_back(n); }
  void Field(const char* n, Color&) override { names.emplace_back(n); }
  void Field(const char* n, std::vector<int>&) override { names.emplace_back(n); }
  void Field(const char* n, std::vector<float>&) override { names.emplace_back(n); }
  void Field(const char* n, std::vector<std::string>&) override { names.emplace_back(n); }
  void Field(const char* n, std::vector<Color>&) override { names.emplace_back(n); }
  void Field(const char* n, std::vector<Vector3>&) override { names.emplace_back(n); }
  void FieldRef(const char* n, RefBase&, const RefTypeInfo&) override { names.emplace_back(n); }
  void FieldRefList(const char* n, RefListAccess&) override { names.emplace_back(n); }
  void FieldRecordList(const char* n, RecordListAccess&) override { names.emplace_back(n); }
  void FieldAsset(const char* n, AssetAccess&) override { names.emplace_back(n); }
};

// Reads one field by name and, when given a value, writes it, as the automation driver does.
template <class T>
class FieldAccess final : public FieldVisitorBase {
 public:
  // An empty `write` makes this a pure read. The one overload overridden below is for T, so a
  // field that reaches the visitor as another type is not matched even when its name is right.
  FieldAccess(std::string name, std::optional<T> write) : name_(std::move(name)), write_(write) {}
  std::optional<T> read;
  using FieldVisitorBase::Field;
  void Field(const char* n, T& value) override {
    // Compares the text of the names, since name_ is a std::string.
    if (name_ != n) return;
    // Kept before the write, so `read` holds the old value. It also shows that the field exists,
    // even when the component then refuses the new value.
    read = value;
    if (write_) value = *write_;
  }

 private:
  std::string name_;
  std::optional<T> write_;
};

// Returns nullopt when no field of that name is offered as a T, so a wrong type looks the same as
// a missing field.
template <class T>
std::optional<T> Read(Component& c, const std::string& name) {
  FieldAccess<T> access(name, std::nullopt);
  c.VisitFields(access);
  return access.read;
}

// T is named by the caller, as in Write<std::string>, because a literal such as "Round 2" would be
// deduced as a char pointer. ASSERT_TRUE needs a void function and leaves only this helper, not
// the calling test.
template <class T>
void Write(Component& c, const std::string& name, T value) {
  FieldAccess<T> access(name, value);
  c.VisitFields(access);
  ASSERT_TRUE(access.read.has_value()) << "no field " << name;
}

std::vector<std::string> NamesOf(Component& c) {
  NameCollector names;
  c.VisitFields(names);
  return names.names;
}

using FieldLists = testing::UiFixture;

TEST_F(FieldLists, EveryInterfaceComponentNamesItsFields) {
  Canvas& canvas = MakeCanvas();
  // Nearly all the components go onto this one object, which is enough because the test asks for
  // names and never draws or lays it out. Its RectTransform and the canvas's CanvasScaler are
  // already there and are looked up instead of added.
  GameObject& o = Element(canvas, "all", {0.f, 0.f}, {10.f, 10.f}).gameObject();
  struct Case {
    Component* component;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {o.GetComponent<RectTransform>(),
       {"anchorMin", "anchorMax", "anchoredPosition", "sizeDelta", "pivot"}},
      {&canvas, {"renderMode", "sortingOrder"}},
      {canvas.GetComponent<CanvasScaler>(),
       {"uiScaleMode", "referenceResolution", "matchWidthOrHeight"}},
      {&o.AddComponent<CanvasGroup>(), {"alpha", "interactable", "blocksRaycasts"}},
      {&o.AddComponent<Image>(),
       {"color", "raycastTarget", "sprite", "type", "fillAmount", "fillMethod", "fillOrigin",
        "preserveAspect"}},
      {&o.AddComponent<RawImage>(), {"color", "texture", "renderTarget", "uvRectPosition"}},
      {&o.AddComponent<Text>(),
       {"text", "fontSize", "alignment", "richText", "horizontalOverflow", "color"}},
      {&o.AddComponent<Button>(),
       {"interactable", "normalColor", "pressedColor", "disabledColor", "targetGraphic", "onClick",
        "onClickTargets"}},
      {&o.AddComponent<Toggle>(), {"isOn", "graphic", "group", "onValueChanged"}},
      {&o.AddComponent<InputField>(),
       {"text", "characterLimit", "contentType", "textComponent", "onEndEdit"}},
      {&o.AddComponent<HorizontalLayoutGroup>(),
       {"paddingLeft", "paddingTop", "spacing", "childAlignment", "childControlWidth",
        "childForceExpandHeight"}},
      {&o.AddComponent<ContentSizeFitter>(), {"horizontalFit", "verticalFit"}},
      {&o.AddComponent<LayoutElement>(),
       {"ignoreLayout", "minWidth", "preferredHeight", "flexibleWidth", "layoutPriority"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component->TypeName());
    // A superset is enough: a component may report more fields than the row lists, but renaming or
    // dropping a listed one fails.
    EXPECT_THAT(NamesOf(*c.component), IsSupersetOf(c.names));
  }
}

TEST_F(FieldLists, WritesByNameGoThroughTheComponentsRules) {
  Canvas& canvas = MakeCanvas();
  GameObject& o = Element(canvas, "controls", {0.f, 0.f}, {10.f, 10.f}).gameObject();
  Text& text = o.AddComponent<Text>();
  Write<std::string>(text, "text", "Round 2");
  EXPECT_EQ(text.text, "Round 2");

  Image& bar = Element(canvas, "bar", {0.f, 0.f}, {10.f, 10.f}).gameObject().AddComponent<Image>();
  Write<float>(bar, "fillAmount", 0.25f);
  EXPECT_EQ(bar.fillAmount, 0.25f);

  Toggle& toggle = o.AddComponent<Toggle>();
  int raised = 0;
  // Attached before the write so that the event caused by it is counted.
  toggle.onValueChanged.AddListener([&](bool) { ++raised; });
  Write<bool>(toggle, "isOn", false);
  EXPECT_FALSE(toggle.isOn());
  EXPECT_EQ(raised, 1) << "as if the player had switched it";
  EXPECT_EQ(Read<bool>(toggle, "isOn"), false);

  InputField& field =
      Element(canvas, "field", {0.f, 0.f}, {10.f, 10.f}).gameObject().AddComponent<InputField>();
  // The content type and the limit must be in place before the write, as they are applied to the
  // text when it arrives.
  field.contentType = InputField::ContentType::kIntegerNumber;
  field.characterLimit = 3;
  Write<std::string>(field, "text", "12a34");
  // Letters are dropped before the length is cut: "12a34" becomes "1234" and then "123". Cutting
  // first would leave "12a" and end as "12".
  EXPECT_EQ(field.text(), "123");
}

TEST_F(FieldLists, WiringAndPicturesReadByNameButRefuseWrites) {
  Canvas& canvas = MakeCanvas();
  GameObject& o = Element(canvas, "play", {0.f, 0.f}, {10.f, 10.f}).gameObject();
  Image& image = o.AddComponent<Image>();
  auto sprite = std::make_shared<ImageData>();
  sprite->name = "playButton";
  image.sprite = sprite;
  Button& button = o.AddComponent<Button>();
  // The string is the label by which the binding is listed, and the function is what runs on a
  // click. Reading the field gives the labels.
  button.onClick.AddPersistentListener<GameObject>(o, "GameObject.SetActive(false)",
                                                   [](GameObject& self) { self.SetActive(false); });
  EXPECT_EQ(Read<std::vector<std::string>>(button, "onClick"),
            std::vector<std::string>{"GameObject.SetActive(false)"});
  // A sprite reads as the name of its picture, not as the picture itself, which is why a plain
  // string is asked for.
  EXPECT_EQ(Read<std::string>(image, "sprite"), "playButton");

  // Started after the reads, so the two errors counted below belong to the two writes, one each.
  Log::Capture capture;
  // Write still finds the field and passes its own check, because the value is read before the
  // component turns the new one down. The refusal shows in the log and in the unchanged values.
  Write<std::vector<std::string>>(button, "onClick", {"Other.Thing"});
  Write<std::string>(image, "sprite", "other");
  EXPECT_EQ(button.onClick.persistentBindings(),
            std::vector<std::string>{"GameObject.SetActive(false)"});
  // Compares the shared pointers, so an equal copy or a new picture under the same name would not
  // pass.
  EXPECT_EQ(image.sprite, sprite);
  EXPECT_EQ(capture.Count(LogLevel::kError), 2u);
  EXPECT_TRUE(capture.Contains(LogLevel::kError, "onClick is read-only"));
  EXPECT_TRUE(capture.Contains(LogLevel::kError, "Image.sprite is read-only"));
}

}  // namespace
}  // namespace engine
