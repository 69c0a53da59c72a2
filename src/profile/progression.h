#pragma once
// Coins, experience and ranks: the rank table, the main-menu counters that show them and the
// level-up screen. The amounts themselves live in the player record.
#include <vector>

#include "profile/player_rank.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

struct Progression {
  std::vector<PlayerRank> rankDb;  // ascending expReq; row 0 is the starting rank

  // ---- the main-menu counters ----
  engine::Ref<engine::Text> coinAmountText;
  engine::Ref<engine::Text> expAmountText;
  engine::Ref<engine::Text> rankNameText;
  engine::Ref<engine::Image> mainMenuExpBar;  // filled by the share of the rank's span
  engine::Ref<engine::Image> mainMenuRankIcon;

  // ---- the level-up screen ----
  engine::Ref<engine::GameObject> levelUpSequenceUIPanel;
  engine::Ref<engine::Image> levelUpSequenceCurrentLevelImage;
  engine::Ref<engine::Text> levelUpSequenceCurrentLevelName;
  // Full-screen input blocker: up while rewards fly and the rank is checked.
  engine::Ref<engine::GameObject> genericBlockerPanel;

  // The rank held with `exp` experience: the last row whose requirement it reaches (exactly
  // reaching it holds the rank), 0 below row 0, and `current` for an empty table.
  static int RankForExp(const std::vector<PlayerRank>& table, float exp, int current);

  void VisitFields(engine::FieldVisitor& v);
};

// The operations of this concern that a control or a script may call. `GM` is GameManager,
// which holds this state; `Table` is the automation driver's table of operations.
template <class GM, class Table>
void AddProgressionOperations(Table& t) {
  t.template Add<GM>("EarnCoin", &GM::EarnCoin);
  t.template Add<GM>("UseCoin", &GM::UseCoin);
  t.template Add<GM>("GetCurrentCoin", &GM::GetCurrentCoin);
  t.template Add<GM>("EarnExp", &GM::EarnExp);
  t.template Add<GM>("GetCurrentExp", &GM::GetCurrentExp);
  t.template Add<GM>("GetRankExpReq", &GM::GetRankExpReq);
  t.template Add<GM>("GetRankName", &GM::GetRankName);
  t.template Add<GM>("CheckCurrentLevel", &GM::CheckCurrentLevel);
  t.template Add<GM>("RefreshUI", &GM::RefreshUI);
  t.template Add<GM>("ShowLevelUpSequenceUI", &GM::ShowLevelUpSequenceUI);
  t.template Add<GM>("CloseLevelUpSequenceUI", &GM::CloseLevelUpSequenceUI);
  t.template Add<GM>("LevelUpSequence", &GM::LevelUpSequence);
  t.template Add<GM>("CoinCountUp", &GM::CoinCountUp);
  t.template Add<GM>("ExpCountUp", &GM::ExpCountUp);
  t.template Add<GM>("ToggleGenericBlocker", &GM::ToggleGenericBlocker);
}
