#pragma once
// Events of interface controls (a button's onClick, a switch's onValueChanged).
//
// Two kinds of listener. Runtime listeners (AddListener) are plain functions the game adds
// while it runs; RemoveAllListeners removes them, and a copy made by Instantiate does not take
// them over (the copy's own code adds its own). Persistent listeners are the scene's wiring:
// each names what it calls ("GameManager.OnPlayButton"), so tools can show it, and calls an
// operation on a target object. They survive RemoveAllListeners, and in a copy their target
// is re-pointed to the copy when it lies inside the copied hierarchy, like every Ref.
// Persistent listeners run first, then runtime ones, each in the order added. A listener may
// add or remove listeners; the change applies from the next Invoke.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace engine {

using ListenerId = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  Event() = default;
  Event(const Event& other) : persistent_(other.persistent_) {}
  Event& operator=(const Event& other) {
    if (this != &other) {
      persistent_ = other.persistent_;
      runtime_.clear();
    }
    return *this;
  }

  ListenerId AddListener(Listener listener) {
    runtime_.push_back({++lastId_, std::move(listener)});
    return lastId_;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(runtime_, [id](const Runtime& r) { return r.id == id; });
  }
  void RemoveAllListeners() { runtime_.clear(); }
  std::size_t listenerCount() const { return runtime_.size(); }

  // Wiring: `binding` names the call ("Component.Operation"), `call` performs it on `target`.
  template <class T>
  void AddPersistentListener(T& target, std::string binding,
                             std::type_identity_t<std::function<void(T&, Args...)>> call) {
    persistent_.push_back({std::move(binding), Ref<Object>(static_cast<Object*>(&target)),
                           [call = std::move(call)](Object& o, Args... args) {
                             if (auto* typed = dynamic_cast<T*>(&o)) call(*typed, args...);
                           }});
  }
  template <class T>
  void AddPersistentListener(T& target, std::string binding, void (T::*method)(Args...)) {
    AddPersistentListener<T>(target, std::move(binding),
                             [method](T& t, Args... args) { (t.*method)(args...); });
  }
  std::size_t persistentCount() const { return persistent_.size(); }
  std::vector<std::string> persistentBindings() const {
    std::vector<std::string> names;
    for (const Persistent& p : persistent_) names.push_back(p.binding);
    return names;
  }
  void RemoveAllPersistentListeners() { persistent_.clear(); }

  // Calls every listener; a persistent one whose target is gone is skipped.
  void Invoke(Args... args) {
    const std::vector<Persistent> persistent = persistent_;
    const std::vector<Runtime> runtime = runtime_;
    for (const Persistent& p : persistent)
      if (Object* target = p.target.get()) p.call(*target, args...);
    for (const Runtime& r : runtime)
      if (r.listener) r.listener(args...);
  }

  // Field list: the binding names (read-only) and the targets (so copies re-point them).
  void VisitFields(FieldVisitor& v, const std::string& name);

 private:
  struct Persistent {
    std::string binding;
    Ref<Object> target;
    std::function<void(Object&, Args...)> call;
  };
  struct Runtime {
    ListenerId id;
    Listener listener;
  };
  std::vector<Persistent> persistent_;
  std::vector<Runtime> runtime_;
  ListenerId lastId_ = 0;
};

namespace detail {
// Reports a refused write to an event's binding list.
void ReportReadOnlyBindings(const std::string& fieldName);
}  // namespace detail

template <class... Args>
void Event<Args...>::VisitFields(FieldVisitor& v, const std::string& name) {
  std::vector<std::string> names = persistentBindings();
  const std::vector<std::string> before = names;
  v(name.c_str(), names);
  if (names != before) detail::ReportReadOnlyBindings(name);

  struct Targets final : RefListAccess {
    explicit Targets(std::vector<Persistent>& l, std::string n)
        : list(l), fieldName(std::move(n)) {}
    std::size_t size() const override { return list.size(); }
    void resize(std::size_t n) override {
      if (n != list.size()) detail::ReportReadOnlyBindings(fieldName);
    }
    RefBase& at(std::size_t i) override { return list[i].target; }
    const RefTypeInfo& elementType() const override { return Ref<Object>::TypeInfo(); }
    std::vector<Persistent>& list;
    std::string fieldName;
  } targets(persistent_, name + "Targets");
  v.FieldRefList(targets.fieldName.c_str(), targets);
}

}  // namespace engine
