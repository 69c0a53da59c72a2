// What the scene hands the cat manager.
#include "collection/cat_manager.h"
#include "content/scene_parts.h"

namespace content {

void WireCatManager(engine::Scene& scene, CatManager& cats, const std::vector<Bonkling*>& templates,
                    engine::Transform& stage) {
  for (Bonkling* cat : templates) cats.allBonklings.push_back(cat);
  // The roster copies carry progress only: their anchor stays off, out of play and sight.
  engine::GameObject& roster = scene.CreateGameObject("RosterCopies", &cats.transform());
  roster.SetActive(false);
  engine::GameObject& pocket = scene.CreateGameObject("BotPool", &cats.transform());
  cats.bonklingsDummyGraveyard = &roster.transform();
  cats.bonklingsPocket = &pocket.transform();
  cats.mainMenuCatPos = &stage;
}

void WireCatAlerts(CatManager& cats, const ContentTuning& tuning, engine::GameObject& newCatBadge) {
  cats.activeCatMatColor = tuning.activeCatMatColor;
  cats.disableCatMatColor = tuning.disableCatMatColor;
  cats.alertGO = &newCatBadge;
}

}  // namespace content
