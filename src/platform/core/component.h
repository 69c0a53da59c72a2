#pragma once
// Components and behaviours. Behaviours have empty default hooks; the scene only calls the
// per-frame hooks a class actually declares (see ENGINE_COMPONENT), so an idle scene costs
// next to nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;
class Sequence;
struct SequenceId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

enum HookBits : std::uint32_t {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
};
using HookMask = std::uint32_t;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other) : Object(other) {}
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;

  virtual const char* TypeName() const = 0;
  virtual const void* TypeTag() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual HookMask Hooks() const { return 0; }
  virtual void VisitFields(FieldVisitor&) {}
  virtual bool IsBehaviour() const { return false; }

  template <class T>
  T* GetComponent() const;

 protected:
  GameObject* owner_ = nullptr;  // set once by the owning GameObject

 private:
  friend class GameObject;
  friend class Scene;
};

class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

  bool enabled() const { return enabled_; }
  // Runs OnEnable/OnDisable when the effective state changes on an active object.
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  bool IsBehaviour() const final { return true; }
  // Start has run: the per-frame hooks are due.
  bool started() const { return started_; }

  // Timed sequences owned by this behaviour: they stop when its object goes inactive or is
  // destroyed (not when the behaviour is merely disabled). Starting one on an inactive object
  // starts nothing and logs an error.
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();

  // Hooks, all optional.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnApplicationPause(bool) {}

 private:
  friend class Scene;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
};

// Finds which per-frame hooks a class declares itself (a friend of every component, so
// private hooks count too).
struct HookDetector {
  template <class Self>
  static constexpr HookMask Detect() {
    HookMask mask = 0;
    if constexpr (std::is_base_of_v<Behaviour, Self>) {
      if constexpr (!std::is_same_v<decltype(&Self::Update), void (Behaviour::*)()>)
        mask |= kHookUpdate;
      if constexpr (!std::is_same_v<decltype(&Self::FixedUpdate), void (Behaviour::*)()>)
        mask |= kHookFixedUpdate;
      if constexpr (!std::is_same_v<decltype(&Self::LateUpdate), void (Behaviour::*)()>)
        mask |= kHookLateUpdate;
    }
    return mask;
  }
};

// Declares the boilerplate of a concrete component: its type name, its copy for Instantiate
// and which per-frame hooks it declares itself.
#define ENGINE_COMPONENT(Type)                                                       \
  friend struct ::engine::HookDetector;                                              \
                                                                                     \
 public:                                                                             \
  using EngineComponentType = Type;                                                 \
  static constexpr const char* kTypeName = #Type;                                   \
  /* One address per class across the whole program (an inline function's static). */ \
  static const void* ComponentTypeTag() {                                           \
    static const char tag = 0;                                                      \
    return &tag;                                                                    \
  }                                                                                 \
  const void* TypeTag() const override { return ComponentTypeTag(); }              \
  const char* TypeName() const override { return kTypeName; }                      \
  std::unique_ptr<::engine::Component> Clone() const override {                     \
    return std::make_unique<Type>(*this);                                           \
  }                                                                                 \
  ::engine::HookMask Hooks() const override {                                       \
    return ::engine::HookDetector::Detect<Type>();                                  \
  }

// A dynamic_cast from a component to T whose answer is remembered for each concrete class:
// where T sits inside that class is the same for every object of it, so after the first
// cast a lookup is a hash of the object's type and an offset. The interface asks for base
// classes and interfaces (a Selectable, a layout element) on every object every frame, and a
// dynamic_cast walks the whole class tree comparing type names each time.
template <class T>
T* RememberedDynamicCast(Component* c) {
  if (!c) return nullptr;
  static constexpr std::ptrdiff_t kNotAT = PTRDIFF_MIN;
  // Per thread, so worlds played on several threads never share it.
  thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
  const std::type_info* type = &typeid(*c);
  auto [entry, first] = offsets.try_emplace(type, kNotAT);
  auto* bytes = reinterpret_cast<unsigned char*>(c);
  if (first)
    if (T* cast = dynamic_cast<T*>(c))
      entry->second = reinterpret_cast<const unsigned char*>(cast) - bytes;
  if (entry->second == kNotAT) return nullptr;
  return static_cast<T*>(static_cast<void*>(bytes + entry->second));
}

// The component as a T, or nullptr. For a final component class that declares itself with
// ENGINE_COMPONENT this compares the class's tag; for anything else (a base class, an
// interface) it is a remembered dynamic_cast. Lookups like GetComponent run every frame.
template <class T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_final_v<T> && requires { typename T::EngineComponentType; }) {
    if constexpr (std::is_same_v<typename T::EngineComponentType, T>)
      return c && c->TypeTag() == T::ComponentTypeTag() ? static_cast<T*>(c) : nullptr;
    else
      return RememberedDynamicCast<T>(c);
  } else {
    return RememberedDynamicCast<T>(c);
  }
}

// A member that a copy does not take over (runtime handles into physics, navigation, ...).
template <class T>
struct NotCopied {
  T value{};
  NotCopied() = default;
  NotCopied(const NotCopied&) {}
  NotCopied& operator=(const NotCopied&) { return *this; }
};

}  // namespace engine
