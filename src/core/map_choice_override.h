#pragma once
// What the match set-up asks a tester's panel about the next map. The debug panel implements
// it beside its behaviour; a scene without such a panel simply has none, and the map sequence
// decides alone.
class MapChoiceOverride {
 public:
  virtual ~MapChoiceOverride() = default;
  // A forced map index; negative for none.
  virtual int GetMapIndex() = 0;
  // A position in the map sequence to jump to; 0 or less for none.
  virtual int GetMapProgress() = 0;
  virtual void ResetMapProgress() = 0;
};
