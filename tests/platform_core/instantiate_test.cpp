/*
 * Checks what Scene::Instantiate copies and where the copy's references lead. Linked and Tabled
 * components are filled with plain values and references, then instantiated. References to
 * something inside the copied hierarchy must lead to its counterpart in the copy, and references
 * to anything else must stay as they are. That must hold for single fields, for lists, and for
 * references inside records in a list. The tests also check when the copy wakes and that the
 * original is left unchanged.
 */
#include <gtest/gtest.h>

#include "platform/core/headless_runner.h"

namespace engine {
namespace {

struct Linked : Behaviour {
  ENGINE_COMPONENT(Linked)
  int progress = 0;
  std::string id;
  Ref<GameObject> label;          // points inside the hierarchy
  Ref<GameObject> outside;        // points elsewhere in the scene
  std::vector<Ref<Linked>> peers;  // a list of references
  // VisitFields does not name this count, yet the tests expect the copy to begin with the
  // original's value: an original that woke once has 1, and its active copy reads 2 after its own
  // Awake.
  int awakeCount = 0;
  void Awake() override { ++awakeCount; }
  void VisitFields(FieldVisitor& v) override {
    v("progress", progress);
    v("id", id);
    v("label", label);
    v("outside", outside);
    v("peers", peers);
  }
};

// A row of a table: a record with a reference of its own.
struct Row {
  // A plain record, not a component: it has no component base and brings its own type name and
  // VisitFields, so the references in it can be reached through the list that holds it.
  static constexpr const char* kTypeName = "Row";
  std::string id;
  Ref<GameObject> model;
  void VisitFields(FieldVisitor& v) {
    v("id", id);
    v("model", model);
  }
};

struct Tabled : Behaviour {
  ENGINE_COMPONENT(Tabled)
  std::vector<Row> rows;
  void VisitFields(FieldVisitor& v) override { v("rows", rows); }
};

struct Instantiating : ::testing::Test {
  // Must stay above the scene reference, which is initialised from it.
  HeadlessRunner runner;
  Scene& scene = runner.scene();
};

TEST_F(Instantiating, CopiesStateAndRepointsReferencesInsideTheCopy) {
  // Plays two parts: the target of a reference from outside the cat's hierarchy, and the parent
  // that the copy is placed under.
  GameObject& anchor = scene.CreateGameObject("anchor");
  GameObject& cat = scene.CreateGameObject("cat");
  GameObject& label = scene.CreateGameObject("label", &cat.transform());
  label.transform().SetLocalPosition({0.f, 2.f, 0.f});
  Linked& original = cat.AddComponent<Linked>();
  original.progress = 42;
  original.id = "BAL_0";
  original.label = &label;
  original.outside = &anchor;
  // A list holding the component itself, to show that references to components are re-pointed as
  // well as those to objects, and inside a list too.
  original.peers = {Ref<Linked>(original)};

  // Given a component, Instantiate copies its whole object with the children and returns the
  // matching component of the copy.
  Linked& copy = scene.Instantiate(original, &anchor.transform());
  EXPECT_NE(&copy, &original);
  EXPECT_EQ(copy.progress, 42);
  EXPECT_EQ(copy.id, "BAL_0");
  ASSERT_TRUE(copy.label);
  EXPECT_NE(copy.label.get(), &label) << "re-pointed to the copy's own label";
  EXPECT_TRUE(copy.label->transform().IsChildOf(copy.transform()));
  // The label's offset from its parent comes along unchanged.
  EXPECT_EQ(copy.label->transform().localPosition().y, 2.f);
  EXPECT_EQ(copy.outside.get(), &anchor) << "references outside the copy stay";
  ASSERT_EQ(copy.peers.size(), 1u);
  EXPECT_EQ(copy.peers[0].get(), &copy);
  EXPECT_EQ(copy.transform().parent(), &anchor.transform());
  EXPECT_EQ(copy.awakeCount, original.awakeCount + 1) << "the copy woke once of its own";
}

TEST_F(Instantiating, ACopyOfAnInactiveObjectStaysAsleep) {
  GameObject& cat = scene.CreateGameObject("cat");
  Linked& original = cat.AddComponent<Linked>();
  // The original woke when the component was added, before this line, so its count is already 1
  // and the copy must show the same 1 until it is switched on.
  cat.SetActive(false);
  Linked& copy = scene.Instantiate(original);
  EXPECT_FALSE(copy.gameObject().activeSelf());
  EXPECT_EQ(copy.awakeCount, original.awakeCount) << "no Awake while inactive";
  copy.gameObject().SetActive(true);
  EXPECT_EQ(copy.awakeCount, original.awakeCount + 1);
}

TEST_F(Instantiating, ChangingTheCopyLeavesTheOriginal) {
  GameObject& cat = scene.CreateGameObject("cat");
  Linked& original = cat.AddComponent<Linked>();
  Linked& copy = scene.Instantiate(original);
  copy.progress = 5;
  // Both a component field and the transform are changed, since either could be shared by mistake.
  copy.transform().SetLocalScale(Vector3(2.f));
  EXPECT_EQ(original.progress, 0);
  EXPECT_EQ(original.transform().localScale().x, 1.f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(Instantiating, ReferencesInsideRecordsOfTheCopyPointIntoTheCopy) {
  GameObject& outside = scene.CreateGameObject("outside");
  GameObject& table = scene.CreateGameObject("table");
  GameObject& model = scene.CreateGameObject("model", &table.transform());
  Tabled& original = table.AddComponent<Tabled>();
  // One row for each case: a model inside the copied hierarchy, one outside it, and none at all.
  original.rows = {{"inside", &model}, {"outside", &outside}, {"empty", nullptr}};

  Tabled& copy = scene.Instantiate(original);
  ASSERT_EQ(copy.rows.size(), 3u);
  EXPECT_EQ(copy.rows[0].id, "inside");
  ASSERT_TRUE(copy.rows[0].model);
  EXPECT_NE(copy.rows[0].model.get(), &model);
  // Being a child of the copied table proves that this is the copy's own model and not just some
  // other object.
  EXPECT_EQ(copy.rows[0].model->transform().parent(), &copy.transform());
  EXPECT_EQ(copy.rows[1].model.get(), &outside);
  // An empty reference stays empty and does not stop the other rows from being handled.
  EXPECT_FALSE(copy.rows[2].model);
  EXPECT_EQ(original.rows[0].model.get(), &model) << "the original keeps its own";
}

}  // namespace
}  // namespace engine
