#pragma once
// One row of the rank table. The match reads only `specialAmount`: how many bots of rarity 1
// it places while this is the player's rank (0 or less: bots of any rarity).
#include <string>

#include "platform/core/fields.h"
#include "platform/render/image_data.h"

struct PlayerRank {
  PlayerRank() = default;
  PlayerRank(std::string _id, std::string _name, int _expReq, int _specialAmount,
             engine::Sprite _rankSprite)
      : id(std::move(_id)),
        name(std::move(_name)),
        expReq(_expReq),
        specialAmount(_specialAmount),
        rankSprite(std::move(_rankSprite)) {}

  std::string id;
  std::string name;
  int expReq = 0;
  int specialAmount = 0;
  engine::Sprite rankSprite;

  static constexpr const char* kTypeName = "PlayerRank";
  void VisitFields(engine::FieldVisitor& v) {
    v("id", id);
    v("name", name);
    v("expReq", expReq);
    v("specialAmount", specialAmount);
    v("rankSprite", rankSprite);
  }
};
