#pragma once
// The roster scene with the shop the game builds (its pages, its stage and the main menu's
// shop button), on a main-menu canvas of its own, and the three items of the coin page plus a
// remove-interstitials item "r".
#include <string>
#include <vector>

#include "collection/shop_manager.h"
#include "content/scene_parts.h"
#include "content/ui_builder.h"
#include "support/roster_scene.h"

namespace testsupport {

struct ShopScene : RosterScene {
  ShopManager* shop = nullptr;
  content::ShopScreens screens;
};

inline ShopScene BuildShopScene(engine::Scene& scene, const std::vector<std::string>& catIds,
                                float coinPackAmount = 150.f) {
  ShopScene built;
  static_cast<RosterScene&>(built) = BuildRosterScene(scene, catIds);
  content::ContentData data;
  data.tuning.rotateDuration = 1.f;
  data.items = {IAPItem("com.tarnwick.coinst1", "Coin Stack", "", 0, 4, coinPackAmount),
                IAPItem("com.tarnwick.starpack", "Star Pack", "", 0, 2, 0),
                IAPItem("com.tarnwick.allaccess", "All Access", "", 0, 3, 0),
                IAPItem("r", "No breaks", "", 0, 1, 0)};
  content::MainMenu menu;
  menu.canvas = content::ui::MakeCanvas(scene, "MainMenuCanvas", 0).GetComponent<engine::Canvas>();
  built.screens = content::BuildShop(scene, data, menu);
  built.shop = built.screens.shop;
  content::WireCatAlerts(*built.catManager, data.tuning, *built.screens.newCatBadge);
  built.gameManager->mainMenuCanvas = menu.canvas;
  content::WireShopViews(*built.gameManager, scene.CreateGameObject("MenuCamera"));
  for (Bonkling* t : built.templates) {
    t->owned = 0;
    t->unlockType = Bonkling::UNLOCKTYPE::COIN;
    t->cost = 100;
  }
  return built;
}

}  // namespace testsupport
