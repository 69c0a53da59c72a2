#include <gtest/gtest.h>

#include "platform/core/headless_runner.h"

namespace engine {
namespace {

// Interfaces sit at different offsets inside the components that carry them, so a lookup
// that remembers where a class keeps an interface must give back exactly that address.
struct Loud {
  virtual ~Loud() = default;
  int volume = 0;
};
struct Bright {
  virtual ~Bright() = default;
  int glow = 0;
};

struct LoudOnly : Behaviour, Loud {
  ENGINE_COMPONENT(LoudOnly)
};
struct LoudAndBright : Behaviour, Loud, Bright {
  ENGINE_COMPONENT(LoudAndBright)
};
// A subclass that does not declare itself again: it shares its parent's component tag, yet
// it is Bright and its parent is not.
struct LoudOnlyButBright : LoudOnly, Bright {};
struct Quiet : Behaviour {
  ENGINE_COMPONENT(Quiet)
};

TEST(ComponentLookup, FindsInterfacesAtTheirOwnAddressesAndNeverOnClassesWithout) {
  HeadlessRunner runner;
  GameObject& object = runner.scene().CreateGameObject("Holder");
  auto& quiet = object.AddComponent<Quiet>();
  auto& loudOnly = object.AddComponent<LoudOnly>();
  auto& both = object.AddComponent<LoudAndBright>();
  loudOnly.volume = 1;
  both.volume = 2;
  both.glow = 3;

  // Asked twice: the first answer is worked out, the second remembered.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const std::vector<Loud*> loud = object.GetComponents<Loud>();
    ASSERT_EQ(loud.size(), 2u);
    EXPECT_EQ(loud[0], static_cast<Loud*>(&loudOnly));
    EXPECT_EQ(loud[1], static_cast<Loud*>(&both));
    EXPECT_EQ(loud[0]->volume, 1);
    EXPECT_EQ(loud[1]->volume, 2);
    Bright* bright = object.GetComponent<Bright>();
    ASSERT_NE(bright, nullptr);
    EXPECT_EQ(bright, static_cast<Bright*>(&both));
    EXPECT_EQ(bright->glow, 3);
    EXPECT_EQ(ComponentCast<Bright>(&loudOnly), nullptr);
    EXPECT_EQ(ComponentCast<Loud>(&quiet), nullptr);
    EXPECT_EQ(ComponentCast<Bright>(nullptr), nullptr);
  }

  // The subclass shares its parent's tag but not its answers.
  GameObject& other = runner.scene().CreateGameObject("Other");
  auto& subclass = other.AddComponent<LoudOnlyButBright>();
  subclass.glow = 7;
  Bright* bright = other.GetComponent<Bright>();
  ASSERT_NE(bright, nullptr);
  EXPECT_EQ(bright, static_cast<Bright*>(&subclass));
  EXPECT_EQ(bright->glow, 7);
  EXPECT_EQ(ComponentCast<Bright>(&loudOnly), nullptr);
}

}  // namespace
}  // namespace engine
