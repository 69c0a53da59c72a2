// Setting a component's fields by name from JSON and printing them back.
#include "content/field_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/cat_template.h"
#include "platform/audio/audio_clip.h"
#include "platform/components/render_components.h"
#include "platform/core/named_assets.h"
#include "platform/core/scene.h"
#include "platform/services/log.h"
#include "support/table_cases.h"

namespace {

using nlohmann::json;

// Covers the field kinds a cat does not have.
class AllKinds final : public engine::Component {
  ENGINE_COMPONENT(AllKinds)

 public:
  double precise = 0.0;
  // The constructor takes w first, so this is the identity rotation. In JSON the same value is
  // written x, y, z, w.
  engine::Quaternion rotation{1.f, 0.f, 0.f, 0.f};
  std::vector<int> counts;
  std::vector<float> weights;
  std::vector<engine::Color> palette;
  std::vector<engine::Vector3> points;
  engine::Vector3 offset{0.f};

  // The names passed here are the keys ApplyFields accepts and FieldsToJson prints. A member
  // without a line here can be neither set nor printed by name.
  void VisitFields(engine::FieldVisitor& v) override {
    v("precise", precise);
    v("rotation", rotation);
    v("counts", counts);
    v("weights", weights);
    v("palette", palette);
    v("points", points);
    v("offset", offset);
  }
};

// A table of records and pictures, clips and materials known by name.
struct Row {
  // Refusals quote this name, as in "expected a list of Row records" and "unknown field of Row".
  static constexpr const char* kTypeName = "Row";
  std::string id;
  int count = 0;
  engine::Sprite badge;
  // A reference inside a record follows the rule for a component's own references: content cannot
  // set it, and it is printed only when references are asked for.
  engine::Ref<engine::GameObject> model;
  // Row is a plain struct and not a component, so this overrides nothing. It is reached through
  // the list of rows that Table visits.
  void VisitFields(engine::FieldVisitor& v) {
    v("id", id);
    v("count", count);
    v("badge", badge);
    v("model", model);
  }
};

// Table joins the two nested cases, a list of records and a list of assets, with single assets of
// three kinds: sprite, clip and material. An error path therefore has to carry an index and
// sometimes a member name too, as in "rows[1].colour".
class Table final : public engine::Component {
  ENGINE_COMPONENT(Table)

 public:
  std::vector<Row> rows;
  engine::Sprite icon;
  std::vector<engine::Sprite> flags;
  engine::SharedClip sting;
  engine::SharedMaterial paint;

  void VisitFields(engine::FieldVisitor& v) override {
    v("rows", rows);
    v("icon", icon);
    v("flags", flags);
    v("sting", sting);
    v("paint", paint);
  }
};

// GoogleTest constructs the fixture anew for each test, so every test starts with an untouched cat
// in its own scene. Within one test the loops over cases share that cat.
class FieldJsonTest : public ::testing::Test {
 protected:
  FieldJsonTest() {
    // The log setting is shared by the whole process, so the destructor has to switch output back
    // to stderr for the tests that follow.
    engine::Log::Silence();
    cat_ = &content::BuildCatTemplate(
        scene_, {.id = "TST_0", .catName = "Testy", .look = {}, .withMeshes = false}, nullptr);
  }
  ~FieldJsonTest() override { engine::Log::UseStderr(); }

  Bonkling& cat() { return *cat_; }

  engine::Scene scene_;
  // Points at the cat built into scene_ and does not own it. The constructor body sets it, after
  // this initializer has run.
  Bonkling* cat_ = nullptr;
};

TEST_F(FieldJsonTest, SetsTemplateFieldsOfEveryKindByName) {
  // One field of each kind a cat offers: string, enum, whole number, flag, float, pair, colour and
  // list of strings.
  const json fields = json::parse(R"({
    "catName": "Mittens",
    "unlockType": "ELIM",
    "rarity": 1,
    "maxProgress": 12,
    "isEnemy": true,
    "defaultAgentSpeed": 3.25,
    "idleTimerMinMax": [0.5, 1.5],
    "currentColor": "#FF8000",
    "bonklingAnimName": ["Sit", "Go", "Boing"]
  })");
  std::string error;
  ASSERT_TRUE(content::ApplyFields(cat(), fields, &error)) << error;
  EXPECT_EQ(cat().catName, "Mittens");
  EXPECT_EQ(cat().unlockType, Bonkling::UNLOCKTYPE::ELIM);
  EXPECT_EQ(cat().rarity, 1);
  EXPECT_EQ(cat().maxProgress, 12);
  EXPECT_TRUE(cat().isEnemy);
  EXPECT_FLOAT_EQ(cat().defaultAgentSpeed, 3.25f);
  EXPECT_EQ(cat().idleTimerMinMax, engine::Vector2(0.5f, 1.5f));
  EXPECT_FLOAT_EQ(cat().currentColor.r, 1.f);
  // Hex 80 is 128, and 128 / 255 is about 0.502 and not 0.5, hence the fraction in the expected
  // value.
  EXPECT_NEAR(cat().currentColor.g, 128.f / 255.f, 1e-6f);
  EXPECT_FLOAT_EQ(cat().currentColor.b, 0.f);
  // Six hex digits carry no alpha, so the colour comes out opaque.
  EXPECT_FLOAT_EQ(cat().currentColor.a, 1.f);
  EXPECT_EQ(cat().bonklingAnimName, (std::vector<std::string>{"Sit", "Go", "Boing"}));
  // Fields not named keep their values.
  EXPECT_EQ(cat().id, "TST_0");
  EXPECT_FLOAT_EQ(cat().defaultCollisionPower, 500.f);
}

TEST_F(FieldJsonTest, UnlockTypeReadsAsNameOrNumber) {
  struct Case {
    json value;
    Bonkling::UNLOCKTYPE expected;
  };
  // Names and numbers lead to the same enum: 5 must give RANK and 3 must give WIN. Renumbering the
  // enum would change what numeric content means.
  const Case cases[] = {{"NONE", Bonkling::UNLOCKTYPE::NONE}, {"COIN", Bonkling::UNLOCKTYPE::COIN},
                        {"DAY", Bonkling::UNLOCKTYPE::DAY},   {"IAP", Bonkling::UNLOCKTYPE::IAP},
                        {"PLAY", Bonkling::UNLOCKTYPE::PLAY}, {5, Bonkling::UNLOCKTYPE::RANK},
                        {3, Bonkling::UNLOCKTYPE::WIN}};
  for (const Case& c : cases) {
    std::string error;
    // A braced pair whose first item is a string becomes a JSON object, here with the single key
    // unlockType.
    ASSERT_TRUE(content::ApplyFields(cat(), json{{"unlockType", c.value}}, &error))
        << c.value.dump() << ": " << error;
    EXPECT_EQ(cat().unlockType, c.expected) << c.value.dump();
  }
}

TEST_F(FieldJsonTest, ColoursReadAsHexOrChannels) {
  struct Case {
    json value;
    engine::Color expected;
  };
  // Both forms may leave alpha out, which then becomes 1. With eight hex digits the last pair is
  // alpha: 80 gives 128 / 255, about 0.502. Channels in a list are already fractions and are not
  // divided by 255.
  const Case cases[] = {
      {"#000000", {0.f, 0.f, 0.f, 1.f}},
      {"#ffffff", {1.f, 1.f, 1.f, 1.f}},
      {"#FF000080", {1.f, 0.f, 0.f, 128.f / 255.f}},
      {json::array({0.25, 0.5, 0.75}), {0.25f, 0.5f, 0.75f, 1.f}},
      {json::array({0.1, 0.2, 0.3, 0.4}), {0.1f, 0.2f, 0.3f, 0.4f}},
  };
  for (const Case& c : cases) {
    std::string error;
    ASSERT_TRUE(content::ApplyFields(cat(), json{{"currentColor", c.value}}, &error)) << error;
    // The comparison allows a small tolerance because a hex channel is the result of a division.
    EXPECT_NEAR(cat().currentColor.r, c.expected.r, 1e-6f) << c.value.dump();
    EXPECT_NEAR(cat().currentColor.g, c.expected.g, 1e-6f) << c.value.dump();
    EXPECT_NEAR(cat().currentColor.b, c.expected.b, 1e-6f) << c.value.dump();
    EXPECT_NEAR(cat().currentColor.a, c.expected.a, 1e-6f) << c.value.dump();
  }
}

TEST_F(FieldJsonTest, RefusesUnknownNamesWrongTypesAndReferencesWithoutChangingAnything) {
  struct Case {
    const char* fields;
    const char* field;   // named in the error
    const char* reason;  // part of the reason
  };
  // The two range cases are valid JSON numbers that do not fit the field: 3000000000 is above
  // 2147483647, the largest 32-bit int, and 1e300 is far above the largest float, about 3.4e38. In
  // [1, 2, 0] the second channel breaks the 0..1 limit. A bad list element is reported with its
  // index, counted from zero, so the 3 in ["Sit", 3] is bonklingAnimName[1].
  const Case cases[] = {
      {R"({"speedy": 3})", "speedy", "unknown field"},
      {R"({"isEnemy": 1})", "isEnemy", "expected true or false"},
      {R"({"rarity": 2.5})", "rarity", "expected a whole number"},
      {R"({"cost": "300"})", "cost", "expected a whole number"},
      {R"({"cost": 3000000000})", "cost", "out of range"},
      {R"({"fallDownSpeed": "fast"})", "fallDownSpeed", "expected a number"},
      {R"({"fallDownSpeed": 1e300})", "fallDownSpeed", "out of range"},
      {R"({"catName": 5})", "catName", "expected a string"},
      {R"({"idleTimerMinMax": [1]})", "idleTimerMinMax", "expected [x, y]"},
      {R"({"idleTimerMinMax": [1, "2"]})", "idleTimerMinMax", "expected a number"},
      {R"({"currentColor": "#12345"})", "currentColor", "expected a colour"},
      {R"({"currentColor": [1, 2, 0]})", "currentColor", "0..1"},
      {R"({"bonklingAnimName": ["Sit", 3]})", "bonklingAnimName[1]", "expected a string"},
      {R"({"bonklingAnimName": "Sit"})", "bonklingAnimName", "expected a list"},
      {R"({"unlockType": "GOLD"})", "unlockType", "unknown unlock type \"GOLD\""},
      {R"({"unlockType": 9})", "unlockType", "unknown unlock type 9"},
      {R"({"unlockType": true})", "unlockType", "expected unlock type"},
      {R"({"agent": null})", "agent", "references are not set from content"},
      {R"({"bumpers": []})", "bumpers", "references are not set from content"},
  };
  for (const Case& c : cases) {
    // A good field ahead of the bad one must not be applied either.
    json fields = json::parse(c.fields);
    // The JSON library's default object keeps its keys sorted, so this one comes before speedy,
    // rarity and unlockType but after keys such as agent and cost. Wherever it falls, the refusal
    // must leave maxProgress alone.
    fields["maxProgress"] = 77;
    content::FieldError error;
    EXPECT_FALSE(content::ApplyFields(cat(), fields, &error)) << c.fields;
    EXPECT_EQ(error.field, c.field) << c.fields;
    // Looks for a fragment only, so the wording around it can change without breaking the case.
    EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.fields << " -> " << error.reason;
    // The cat is shared by all the cases, so a 77 that got through once would also fail the cases
    // after it.
    EXPECT_EQ(cat().maxProgress, 0) << c.fields;

    // The same refusal through the string overload, which joins both parts into one line, "field:
    // reason".
    std::string line;
    EXPECT_FALSE(content::ApplyFields(cat(), fields, &line));
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(line.rfind(std::string(c.field) + ": ", 0), 0u) << line;
  }
}

TEST_F(FieldJsonTest, RefusesFieldsThatAreNotAnObject) {
  // A list, a string, null and a number: each is valid JSON, so the refusal has to come from
  // ApplyFields and not from the parser.
  for (const char* text : {"[1, 2]", "\"catName\"", "null", "7"}) {
    std::string error;
    EXPECT_FALSE(content::ApplyFields(cat(), json::parse(text), &error)) << text;
    EXPECT_NE(error.find("expected an object of fields"), std::string::npos) << error;
  }
}

TEST_F(FieldJsonTest, PrintedFieldsUseTheReadableForms) {
  cat().unlockType = Bonkling::UNLOCKTYPE::RANK;
  cat().sizeGrowthMultiplier = 0.2f;
  cat().currentColor = {1.f, 0.5f, 0.f, 1.f};
  const json printed = content::FieldsToJson(cat());
  EXPECT_EQ(printed.at("unlockType"), "RANK");
  // The nearest float to 0.2 widened to double would print as 0.20000000298023224. The short text
  // shows that floats are printed with only the digits they need.
  EXPECT_EQ(printed.at("sizeGrowthMultiplier").dump(), "0.2");
  EXPECT_EQ(printed.at("currentColor"), json::parse("[1.0, 0.5, 0.0, 1.0]"));
  EXPECT_EQ(printed.at("id"), "TST_0");
  // Never set in this test, so fields still at their starting values are printed as well.
  EXPECT_EQ(printed.at("playerNumber"), -1);
  EXPECT_FALSE(printed.contains("agent"));  // references stay out unless asked for
}

TEST_F(FieldJsonTest, PrintedFieldsReadBackToTheSameCat) {
  const json changes = json::parse(R"({
    "catName": "Roundtrip", "iapID": "com.tarnwick.starpack", "unlockType": "IAP",
    "rarity": 1, "cost": 45, "maxProgress": 1, "owned": 1, "isEnemy": true,
    "bonklingAnimName": ["A", "B", "C"], "currentColor": [0.1, 0.2, 0.3, 0.4],
    "idleTimerMinMax": [0.3, 0.7], "bumpTimeMinMax": [4, 8], "fallDownSpeed": 2.1,
    "point": 3, "analogForce": [0.6, -0.8], "eulerAngleY": 123.456, "lastHitLimit": 2.5
  })");
  // ApplyFields is overloaded on the type of its error pointer, so a bare nullptr would be
  // ambiguous. The cast picks the string overload and shows that a caller may decline the message.
  ASSERT_TRUE(content::ApplyFields(cat(), changes, static_cast<std::string*>(nullptr)));
  const json printed = content::FieldsToJson(cat());

  // A second cat with another id and name, so that values it merely started with cannot pass for
  // values read back.
  Bonkling& other = content::BuildCatTemplate(
      scene_, {.id = "OTH_1", .catName = "Other", .look = {}, .withMeshes = false}, nullptr);
  std::string error;
  ASSERT_TRUE(content::ApplyFields(other, printed, &error)) << error;
  // Comparing the two printouts covers every printed field, including those the changes above do
  // not mention.
  EXPECT_EQ(content::FieldsToJson(other), printed);
  // The id is a field like the others, so applying a full printout replaces OTH_1 with the
  // source's id.
  EXPECT_EQ(other.id, "TST_0");
  EXPECT_EQ(other.eulerAngleY, 123.456f);  // floats come back bit for bit
  EXPECT_EQ(other.currentColor, (engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST_F(FieldJsonTest, KindsBeyondTheCatRoundTrip) {
  AllKinds source;
  // One third has no exact binary form, so the exact comparison below fails if the value passes
  // through a float on the way.
  source.precise = 1.0 / 3.0;
  // Given as w, x, y, z. The y of -0.5 is the odd one out and therefore shows the change of order:
  // third here, second in the printed list.
  source.rotation = engine::Quaternion(0.5f, 0.5f, -0.5f, 0.5f);
  source.counts = {3, -1, 7};
  source.weights = {0.1f, 2.5f};
  source.palette = {{1.f, 0.f, 0.f, 1.f}, {0.f, 0.3f, 0.6f, 0.9f}};
  source.points = {{1.f, 2.f, 3.f}, {-0.5f, 0.f, 4.25f}};
  source.offset = {0.f, 9.f, -7.f};
  const json printed = content::FieldsToJson(source);
  EXPECT_EQ(printed.at("rotation"), json::parse("[0.5, -0.5, 0.5, 0.5]"));  // x, y, z, w

  AllKinds copy;
  std::string error;
  ASSERT_TRUE(content::ApplyFields(copy, printed, &error)) << error;
  EXPECT_EQ(copy.precise, source.precise);
  EXPECT_EQ(copy.rotation, source.rotation);
  EXPECT_EQ(copy.counts, source.counts);
  EXPECT_EQ(copy.weights, source.weights);
  EXPECT_EQ(copy.palette, source.palette);
  EXPECT_EQ(copy.points, source.points);
  EXPECT_EQ(copy.offset, source.offset);

  content::FieldError problem;
  // The first point is complete and the second lacks its z, so the error has to name index 1.
  EXPECT_FALSE(
      content::ApplyFields(copy, json::parse(R"({"points": [[1, 2, 3], [4, 5]]})"), &problem));
  EXPECT_EQ(problem.field, "points[1]");
  EXPECT_FALSE(content::ApplyFields(copy, json::parse(R"({"counts": [1, 2.5]})"), &problem));
  EXPECT_EQ(problem.field, "counts[1]");
  // The 1 ahead of the bad 2.5 was readable, yet the old list stays whole: a list is not replaced
  // halfway.
  EXPECT_EQ(copy.counts, source.counts);
}

TEST_F(FieldJsonTest, ReferencesPrintAsTheirTargetsWhenAskedFor) {
  const json printed = content::FieldsToJson(cat(), /*withReferences=*/true);
  // A component reference prints as the name of its game object, a colon and the component's type.
  EXPECT_EQ(printed.at("agent"), "Cat_TST_0:NavMeshAgent");
  // An empty reference is printed as null and not left out, so a reader can tell it from a field
  // that does not exist.
  EXPECT_EQ(printed.at("target"), nullptr);
  ASSERT_TRUE(printed.at("bumpers").is_array());
  EXPECT_EQ(printed.at("bumpers").size(), cat().bumpers.size());
  EXPECT_EQ(printed.at("floatingUI").is_string(), static_cast<bool>(cat().floatingUI));
  // What is printed for reading only is refused as input.
  std::string error;
  // A printout made with references is therefore no input for ApplyFields. The default printout,
  // which omits them, is the one that reads back.
  EXPECT_FALSE(content::ApplyFields(cat(), printed, &error));
  EXPECT_NE(error.find("references are not set from content"), std::string::npos) << error;
}

// Adds to the fixture the assets that names in the JSON can resolve to: two pictures, one clip and
// one material.
class FieldJsonAssets : public FieldJsonTest {
 protected:
  FieldJsonAssets() {
    for (const char* name : {"gold", "silver"}) {
      auto image = std::make_shared<engine::ImageData>();
      image->name = name;
      engine::NamedAssets::Add(std::shared_ptr<const engine::ImageData>(image));
    }
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "fanfare";
    engine::NamedAssets::Add(std::shared_ptr<const engine::AudioClip>(clip));
    auto material = std::make_shared<engine::Material>();
    material->name = "sea";
    engine::NamedAssets::Add(material);
  }
  // The registry is reached through static calls and outlives the fixture, so names left in it
  // would still resolve in later tests.
  ~FieldJsonAssets() override { engine::NamedAssets::Clear(); }
};

TEST_F(FieldJsonAssets, RecordsAndAssetsByNameRoundTrip) {
  Table table;
  std::string error;
  ASSERT_TRUE(content::ApplyFields(table, json::parse(R"({
    "rows": [{"id": "bronze", "count": 3, "badge": "silver"}, {"id": "gold"}],
    "icon": "gold",
    "flags": ["silver", null, "gold"],
    "sting": "fanfare",
    "paint": "sea"
  })"),
                                   &error))
      << error;
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[0].id, "bronze");
  EXPECT_EQ(table.rows[0].count, 3);
  // Stops the test here if the name did not resolve, because the next line dereferences the badge.
  ASSERT_TRUE(table.rows[0].badge);
  EXPECT_EQ(table.rows[0].badge->name, "silver");
  EXPECT_EQ(table.rows[1].id, "gold");
  EXPECT_EQ(table.rows[1].count, 0) << "a new element starts from its defaults";
  EXPECT_FALSE(table.rows[1].badge);
  ASSERT_TRUE(table.icon);
  EXPECT_EQ(table.icon->name, "gold");
  ASSERT_EQ(table.flags.size(), 3u);
  // A null inside a list keeps its place as an empty entry, so "gold" stays at index 2.
  EXPECT_FALSE(table.flags[1]);
  EXPECT_EQ(table.flags[2]->name, "gold");
  EXPECT_EQ(table.sting->name, "fanfare");
  EXPECT_EQ(table.paint->name, "sea");

  const json printed = content::FieldsToJson(table);
  EXPECT_EQ(printed.at("rows"), json::parse(R"([{"id": "bronze", "count": 3, "badge": "silver"},
                                                {"id": "gold", "count": 0, "badge": null}])"));
  EXPECT_EQ(printed.at("flags"), json::parse(R"(["silver", null, "gold"])"));
  Table copy;
  ASSERT_TRUE(content::ApplyFields(copy, printed, &error)) << error;
  EXPECT_EQ(content::FieldsToJson(copy), printed);
  // Compares pointers: a name resolves to the one registered object, so both tables share it.
  EXPECT_EQ(copy.paint, table.paint) << "the same shared material, not a copy";
}

TEST_F(FieldJsonAssets, AnElementKeepsWhatItsObjectDoesNotName) {
  Table table;
  engine::GameObject& model = scene_.CreateGameObject("Model");
  // One row exists and the array below has two elements. Element 0 is therefore laid over this
  // row, while element 1 has to be added.
  table.rows = {{"bronze", 3, nullptr, &model}};
  std::string error;
  ASSERT_TRUE(content::ApplyFields(table, json::parse(R"({"rows": [{"count": 5}, {}]})"), &error))
      << error;
  ASSERT_EQ(table.rows.size(), 2u) << "the list takes the array's length";
  EXPECT_EQ(table.rows[0].id, "bronze");
  EXPECT_EQ(table.rows[0].count, 5);
  // The reference survives although JSON could not have supplied it, which shows that the row was
  // updated in place and not rebuilt.
  EXPECT_EQ(table.rows[0].model.get(), &model);
  // Printed with references for reading, a record shows its own.
  EXPECT_EQ(content::FieldsToJson(table, true).at("rows")[0].at("model"), "Model");
}

struct RefusalCase {
  const char* name;
  const char* fields;
  const char* field;   // where the problem is
  const char* reason;  // a fragment of why
};
using testsupport::PrintTo;
// Builds on the asset fixture so that "gold" is a known name. Otherwise cases with a valid icon
// could fail on the icon and not on the fault they are about.
class FieldJsonRefusal : public FieldJsonAssets,
                         public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FieldJsonRefusal, RefusesTheWholeObjectAndNamesTheField) {
  Table table;
  // A row with a recognisable id and an icon left empty: together they reveal a partly applied
  // object, whichever of the two fields was the good one.
  table.rows = {{"kept", 1, nullptr, nullptr}};
  const RefusalCase& c = GetParam();
  content::FieldError problem;
  EXPECT_FALSE(content::ApplyFields(table, json::parse(c.fields), &problem));
  EXPECT_EQ(problem.field, c.field);
  EXPECT_NE(problem.reason.find(c.reason), std::string::npos) << problem.reason;
  // In UnknownSprite the rows are valid and only the icon is bad, so "kept" must not give way to
  // "z". In ElementNotAnObject it is the reverse, and the icon must stay empty.
  ASSERT_EQ(table.rows.size(), 1u) << "nothing changed";
  EXPECT_EQ(table.rows[0].id, "kept");
  EXPECT_FALSE(table.icon);
}

// Assets are looked up by kind: "fanfare" is registered as a clip, so asking for it as a sprite
// finds nothing. The names "bronze", "tin" and "drums" are not registered at all.
INSTANTIATE_TEST_SUITE_P(
    Bad, FieldJsonRefusal,
    ::testing::Values(
        RefusalCase{"RecordsNotAList", R"({"rows": {"id": "x"}})", "rows",
                    "expected a list of Row records"},
        RefusalCase{"ElementNotAnObject", R"({"icon": "gold", "rows": [{"id": "a"}, 3]})",
                    "rows[1]", "expected an object of fields"},
        RefusalCase{"UnknownElementField", R"({"rows": [{"id": "a"}, {"colour": 1}]})",
                    "rows[1].colour", "unknown field of Row"},
        RefusalCase{"WrongElementType", R"({"rows": [{"count": "many"}]})", "rows[0].count",
                    ""},
        RefusalCase{"ReferenceInARecord", R"({"rows": [{"model": "Model"}]})", "rows[0].model",
                    "references are not set from content"},
        RefusalCase{"UnknownSprite", R"({"rows": [{"id": "z"}], "icon": "bronze"})", "icon",
                    "no sprite named \"bronze\""},
        RefusalCase{"ClipNamedAsSprite", R"({"icon": "fanfare"})", "icon", "no sprite named"},
        RefusalCase{"UnknownInAList", R"({"flags": ["gold", "tin"]})", "flags[1]",
                    "no sprite named \"tin\""},
        RefusalCase{"AssetNotAName", R"({"paint": 7})", "paint",
                    "expected the name of a material or null"},
        RefusalCase{"AssetListNotAList", R"({"flags": "gold"})", "flags", "expected a list"},
        RefusalCase{"UnknownClip", R"({"sting": "drums"})", "sting", "no clip named"}),
    testsupport::CaseName());

TEST(UnlockTypeNames, EveryTypeHasANameThatReadsBack) {
  // The bound is written by hand. An unlock type numbered 8 would go unchecked until it is raised.
  for (int i = 0; i <= 7; ++i) {
    const auto type = static_cast<Bonkling::UNLOCKTYPE>(i);
    const char* name = content::UnlockTypeName(type);
    ASSERT_NE(std::string(name), "") << i;
    EXPECT_EQ(content::UnlockTypeFromName(name), type) << name;
  }
  // Names are matched with their case, so "coin" is not COIN.
  EXPECT_EQ(content::UnlockTypeFromName("coin"), std::nullopt);
  EXPECT_EQ(content::UnlockTypeFromName(""), std::nullopt);
  EXPECT_STREQ(content::UnlockTypeName(static_cast<Bonkling::UNLOCKTYPE>(42)), "");
}

}  // namespace
