#include "profile/player_record.h"

void PlayerRecord::VisitFields(engine::FieldVisitor& v) {
  v("matchPlayed", matchPlayed);
  v("currentName", currentName);
  v("currentLevel", currentLevel);
  v("totalElimCount", totalElimCount);
}
