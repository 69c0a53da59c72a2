#pragma once
// The testers' panel, in a game started with --cheats only: it shows the frame rate, forces the
// next match's map or a jump in the map sequence, grants coins, unlocks every cat and wipes
// all saved data. It also starts the two match operations nothing in a normal match starts:
// the revive offer and the re-set-up of the cats still in.
#include <string_view>

#include "core/map_choice_override.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

class Cheat final : public engine::Behaviour, public MapChoiceOverride {
  ENGINE_COMPONENT(Cheat)

 public:
  static inline engine::Ref<Cheat> instance;

  engine::Ref<engine::GameObject> cheatInterface;
  engine::Ref<engine::InputField> mapModifierInput;
  engine::Ref<engine::InputField> mapProgressInput;
  engine::Ref<engine::InputField> coinModifierInput;
  engine::Ref<engine::Text> fpsText;  // optional
  int mapIndex = -1;    // negative: no forced map
  int mapProgress = 0;  // 0 or less: no jump in the map sequence
  int coinCheat = 0;    // granted at every closing of the panel

  // A field's text as a whole number the way the panel reads it: surrounding spaces and a sign
  // allowed; anything else, or a number beyond 32 bits, is 0.
  static int ReadNumber(std::string_view text);

  // Shows the panel (clearing the map choice) or hides it (granting `coinCheat` coins).
  void ToggleCheatInterface(bool _state);
  void OnInputMapId();
  void OnInputMapProgress();
  void OnInputCoinAmount();
  void OnUnlockAllCats();
  // Deletes every saved record; the running game keeps what it has until the next start.
  void OnClearPlayerData();
  // The revive offer and the re-set-up, during a match only.
  void OnOfferRevive();
  void OnResetupMatch();

  int GetMapIndex() override;
  int GetMapProgress() override;
  void ResetMapProgress() override { mapProgress = 0; }

  void Awake() override;
  void Update() override;
  void VisitFields(engine::FieldVisitor& v) override;
};

// The operations a control or a script may call; `Table` is the automation driver's table.
template <class Table>
void AddCheatOperations(Table& t) {
  t.Add("ToggleCheatInterface", &Cheat::ToggleCheatInterface);
  t.Add("OnInputMapId", &Cheat::OnInputMapId);
  t.Add("OnInputMapProgress", &Cheat::OnInputMapProgress);
  t.Add("OnInputCoinAmount", &Cheat::OnInputCoinAmount);
  t.Add("OnUnlockAllCats", &Cheat::OnUnlockAllCats);
  t.Add("OnClearPlayerData", &Cheat::OnClearPlayerData);
  t.Add("OnOfferRevive", &Cheat::OnOfferRevive);
  t.Add("OnResetupMatch", &Cheat::OnResetupMatch);
  t.Add("GetMapIndex", &Cheat::GetMapIndex);
  t.Add("GetMapProgress", &Cheat::GetMapProgress);
  t.Add("ResetMapProgress", &Cheat::ResetMapProgress);
}
