// The level-up screen: the new rank's badge and name on a glow, and a button back to the menu.
// Also the full-screen blocker that keeps hands off the menu while rewards fly in.
#include <memory>

#include "content/procedural/sprites.h"
#include "content/remembered_pictures.h"
#include "content/scene_parts.h"
#include "content/ui_builder.h"
#include "platform/components/media_components.h"

namespace content {

namespace {

using ui::Anchors;
using ui::kCream;
using ui::kGold;
using ui::kOrange;

}  // namespace

LevelUpScreen BuildLevelUpScreen(engine::Scene& scene) {
  LevelUpScreen screen;
  // Above the menu and its prompts, below the loading screen and the screen transition.
  engine::GameObject& panel = ui::MakeCanvas(scene, "LevelUpPanel", 60);
  ui::MakeImage(scene, panel, "Dim", Anchors::Fill(), engine::Color{0.05f, 0.03f, 0.1f, 0.82f});
  engine::Image& glow = ui::MakeImage(
      scene, panel, "Glow", Anchors::At({0.5f, 0.5f}, {0.f, 90.f}, {640.f, 640.f}),
      engine::Color{1.f, 0.85f, 0.4f, 0.6f},
      RememberedPicture(PictureKey("glow", 256), [] { return procedural::GlowSprite(256); }));
  glow.raycastTarget = false;
  glow.gameObject().AddComponent<engine::Animator>().Play("Pop");
  ui::MakeText(scene, panel, "Header", Anchors::At({0.5f, 0.5f}, {0.f, 430.f}, {680.f, 120.f}),
               "RANK UP!", 96, kGold);
  screen.rankImage = &ui::MakeImage(scene, panel, "RankImage",
                                    Anchors::At({0.5f, 0.5f}, {0.f, 90.f}, {320.f, 320.f}),
                                    engine::Color::White());
  screen.rankImage->raycastTarget = false;
  screen.rankName = &ui::MakeText(scene, panel, "RankName",
                                  Anchors::At({0.5f, 0.5f}, {0.f, -150.f}, {680.f, 90.f}), "", 60,
                                  kCream);
  ui::MakeText(scene, panel, "Note", Anchors::At({0.5f, 0.5f}, {0.f, -225.f}, {680.f, 60.f}),
               "Tougher rivals await in the arena", 30, engine::Color{1.f, 0.97f, 0.9f, 0.75f});
  screen.closeButton = &ui::MakeButton(scene, panel, "CloseButton",
                                       Anchors::At({0.5f, 0.f}, {0.f, 230.f}, {420.f, 130.f}),
                                       "GREAT!", kOrange, 56);
  panel.SetActive(false);
  screen.panel = &panel;

  // Clear, but it takes every press meant for the menu under it.
  engine::GameObject& blocker = ui::MakeCanvas(scene, "GenericBlockerPanel", 55);
  ui::MakeImage(scene, blocker, "Blocker", Anchors::Fill(), engine::Color{0.f, 0.f, 0.f, 0.f});
  blocker.SetActive(false);
  screen.genericBlocker = &blocker;
  return screen;
}

}  // namespace content
