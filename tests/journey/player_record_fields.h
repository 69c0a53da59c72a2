#pragma once
// The saved record "player" read back field by field, as the tests check it.
#include <optional>
#include <string>
#include <vector>

#include "platform/services/text.h"

namespace journey {

struct RecordFields {
  int coin = 0;
  float exp = 0.f;
  int totalGamesWon = 0;
  int totalDaysPlayed = 0;
  int matchPlayed = 0;
  int rated = 0;
  int mapProgress = 0;
  int grandPrixCompletedCount = 0;
};

// None unless the text is 14 fields each followed by '|', with every number field a number.
inline std::optional<RecordFields> ReadRecord(const std::string& text) {
  std::vector<std::string> pieces = engine::text::Split(text, '|', false);
  if (pieces.size() != 15 || !pieces.back().empty()) return std::nullopt;
  for (int position : {1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13})
    if (!engine::text::TryParseInt(pieces[static_cast<std::size_t>(position)])) return std::nullopt;
  if (!engine::text::TryParseFloat(pieces[3])) return std::nullopt;
  RecordFields r;
  r.coin = engine::text::ParseInt(pieces[1]);
  r.exp = engine::text::ParseFloat(pieces[3]);
  r.totalGamesWon = engine::text::ParseInt(pieces[4]);
  r.totalDaysPlayed = engine::text::ParseInt(pieces[6]);
  r.matchPlayed = engine::text::ParseInt(pieces[10]);
  r.rated = engine::text::ParseInt(pieces[11]);
  r.mapProgress = engine::text::ParseInt(pieces[12]);
  r.grandPrixCompletedCount = engine::text::ParseInt(pieces[13]);
  return r;
}

}  // namespace journey
