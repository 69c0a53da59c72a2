/*
 * Holds the data of one shop offer: the constructor moves the given strings in, and VisitFields
 * hands every field to a visitor by name, the private price text included.
 */
#pragma once
// One shop item obtained through a rewarded video; the list of items is scene data.
#include <string>

#include "platform/core/fields.h"

struct IAPItem {
  IAPItem() = default;
  // The price text is no parameter, so it starts out empty; while it is empty,
  // UpdateSpotlightCatInfo hides the buttons that ask for the item.
  IAPItem(std::string _id, std::string _name, std::string _description, float _cost,
          int _iapType, float _multiplier)
      : id(std::move(_id)),
        name(std::move(_name)),
        description(std::move(_description)),
        cost(_cost),
        iapType(_iapType),
        multiplier(_multiplier) {}

  void SetCostRealMoneyString(std::string _val) { costRealMoneyString = std::move(_val); }
  const std::string& GetRealMoneyString() const { return costRealMoneyString; }

  std::string id;
  std::string name;
  std::string description;
  float cost = 0.f;
  int iapType = 0;
  float multiplier = 0.f;

  static constexpr const char* kTypeName = "IAPItem";
  void VisitFields(engine::FieldVisitor& v) {
    v("id", id);
    v("name", name);
    v("description", description);
    v("cost", cost);
    v("iapType", iapType);
    v("multiplier", multiplier);
    v("costRealMoneyString", costRealMoneyString);
  }

 private:
  std::string costRealMoneyString;  // nothing in the game sets it
};
