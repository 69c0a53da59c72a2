#pragma once
// The cats a match draws its bots from: one sleeping copy of every template, kept under the
// pocket anchor between matches.
#include <vector>

#include "cat/bonkling.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

struct CatMatchPool {
  engine::Ref<engine::Transform> bonklingsPocket;
  std::vector<engine::Ref<Bonkling>> bonklingPool;

  void VisitFields(engine::FieldVisitor& v) {
    v("bonklingsPocket", bonklingsPocket);
    v("bonklingPool", bonklingPool);
  }
};

// The operations of the bot pool that a control or a script may call. `CM` is CatManager,
// which holds this state; `Table` is the automation driver's table of operations.
template <class CM, class Table>
void AddCatMatchPoolOperations(Table& t) {
  t.Add("GetPooledBonkling", &CM::GetPooledBonkling);
  t.Add("GetBonklingPocket", &CM::GetBonklingPocket);
  t.Add("TogglePooledBonkling", &CM::TogglePooledBonkling);
  t.Add("ResetAllPooledEnemyStats", &CM::ResetAllPooledEnemyStats);
}
