#include "platform/core/object.h"

#include <vector>

namespace engine {

namespace {
// Slot table: index 0 is reserved for "none". A freed slot bumps its generation, so a stale
// handle never resolves to the object that later reuses the slot.
struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct Registry {
  std::vector<Slot> slots{Slot{}};
  std::vector<std::uint32_t> freeSlots;

  ObjectHandle Add(Object* o) {
    std::uint32_t index;
    if (!freeSlots.empty()) {
      index = freeSlots.back();
      freeSlots.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots.size());
      slots.push_back(Slot{});
    }
    slots[index].object = o;
    return {index, slots[index].generation};
  }

  void Remove(ObjectHandle h) {
    if (h.index == 0 || h.index >= slots.size()) return;
    Slot& s = slots[h.index];
    if (s.generation != h.generation) return;
    s.object = nullptr;
    ++s.generation;
    freeSlots.push_back(h.index);
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}
}  // namespace

Object::Object() : handle_(TheRegistry().Add(this)) {}
Object::Object(const Object&) : handle_(TheRegistry().Add(this)) {}
Object::~Object() { TheRegistry().Remove(handle_); }

Object* Object::Find(ObjectHandle h) {
  const Registry& r = TheRegistry();
  if (h.index == 0 || h.index >= r.slots.size()) return nullptr;
  const Slot& s = r.slots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace engine
