#pragma once
// The operations `call` can run: component type name -> operation name -> a call taking the
// arguments as text. They are what the scene's controls are bound to (button and switch
// handlers) and the managers' public operations, so a script can do what the game's own
// wiring does when a click cannot (or should not) go through the screen.
//
// Arguments and results use the driver's text forms. A result that is an object or component
// is its path ("none" when empty); an operation that is a timed sequence is started on its
// behaviour, as the game starts it.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/drive/scene_paths.h"
#include "app/drive/text_forms.h"
#include "platform/core/named_assets.h"
#include "platform/render/image_data.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/sequence.h"

namespace app::drive {

struct OperationOutcome {
  bool ok = true;
  std::string text;  // the result when ok, the reason otherwise
  static OperationOutcome Done(std::string result = {}) { return {true, std::move(result)}; }
  static OperationOutcome Failed(std::string reason) { return {false, std::move(reason)}; }
};

class OperationTable {
 public:
  using Call = std::function<OperationOutcome(engine::Component&, const std::vector<std::string>&)>;
  struct Entry {
    std::string signature;  // argument kinds, e.g. "(bool)" or "()"
    Call call;
  };

  // The game's operations (built on first use).
  static const OperationTable& Game();

  void Add(std::string typeName, std::string name, std::string signature, Call call);
  // A member function of a component type: its arguments (bool, int, float, string, Vector3)
  // are parsed from text and its result written as text. The type is the method's class
  // unless given (Add<engine::Button>("Select", &engine::Selectable::Select)).
  template <class T = void, class C, class R, class... Args>
  void Add(const char* name, R (C::*method)(Args...));
  template <class T = void, class C, class R, class... Args>
  void Add(const char* name, R (C::*method)(Args...) const);

  const Entry* Find(std::string_view typeName, std::string_view name) const;
  // A check run before an operation that is already in the table: a reason it returns refuses
  // the call and nothing is done (empty: go ahead).
  using Check =
      std::function<std::string(engine::Component&, const std::vector<std::string>& args)>;
  void Guard(std::string_view typeName, std::string_view name, Check check);
  // "Name(signature)" of every operation of the type, sorted.
  std::vector<std::string> Describe(std::string_view typeName) const;

 private:
  template <class T, class R, class... Args, class Invoke>
  void AddBound(const char* name, Invoke invoke);

  std::map<std::string, std::map<std::string, Entry, std::less<>>, std::less<>> entries_;
};

// Fills the table with the game's controls and managers (operations.cpp).
void AddGameOperations(OperationTable& table);

// ---- argument and result conversions ----

namespace detail {

// How an argument is held while the call is made: plain values as themselves, a component the
// operation takes by reference as a pointer to it, found by its object's path.
template <class A>
struct ArgumentStorage {
  using type = std::remove_cvref_t<A>;
};
template <class A>
requires std::is_base_of_v<engine::Component, std::remove_cvref_t<A>>
struct ArgumentStorage<A> {
  using type = std::remove_cvref_t<A>*;
};
template <class A>
using Stored = typename ArgumentStorage<A>::type;

// clang-format off
inline const char* ArgumentKind(bool*) { return "bool"; }
inline const char* ArgumentKind(int*) { return "int"; }
inline const char* ArgumentKind(float*) { return "float"; }
inline const char* ArgumentKind(std::string*) { return "string"; }
inline const char* ArgumentKind(engine::Vector3*) { return "Vector3"; }
inline const char* ArgumentKind(engine::Sprite*) { return "picture name"; }
// clang-format on
template <class C>
requires std::is_base_of_v<engine::Component, C>
const char* ArgumentKind(C**) {
  return C::kTypeName;  // given as the path of an object that has one
}

inline bool ParseArgument(const std::string& text, bool* out, const engine::Scene&) {
  auto v = ParseBool(text);
  return v && (*out = *v, true);
}
inline bool ParseArgument(const std::string& text, int* out, const engine::Scene&) {
  auto v = ParseInt(text);
  return v && (*out = *v, true);
}
inline bool ParseArgument(const std::string& text, float* out, const engine::Scene&) {
  auto v = ParseFloat(text);
  return v && (*out = *v, true);
}
inline bool ParseArgument(const std::string& text, std::string* out, const engine::Scene&) {
  *out = text;  // the word is already unquoted
  return true;
}
inline bool ParseArgument(const std::string& text, engine::Vector3* out, const engine::Scene&) {
  auto v = ParseVector3(text);
  return v && (*out = *v, true);
}
// A picture by its name in the asset library; "none" (or nothing) for no picture.
inline bool ParseArgument(const std::string& text, engine::Sprite* out, const engine::Scene&) {
  if (text.empty() || text == "none") {
    *out = nullptr;
    return true;
  }
  return engine::NamedAssets::Find(text, out);
}
template <class C>
requires std::is_base_of_v<engine::Component, C>
bool ParseArgument(const std::string& text, C** out, const engine::Scene& scene) {
  engine::GameObject* object = scene.FindPath(text);
  *out = object ? object->GetComponent<C>() : nullptr;
  return *out != nullptr;
}

// What the operation is handed: the component itself for a stored pointer.
template <class V>
decltype(auto) Unwrap(V& value) {
  if constexpr (std::is_pointer_v<V>)
    return *value;
  else
    return (value);
}

template <class R>
std::string FormatResult(const R& value) {
  using Plain = std::remove_cvref_t<R>;
  if constexpr (std::is_same_v<Plain, bool>) {
    return FormatBool(value);
  } else if constexpr (std::is_same_v<Plain, int>) {
    return FormatInt(value);
  } else if constexpr (std::is_same_v<Plain, float>) {
    return FormatFloat(value);
  } else if constexpr (std::is_same_v<Plain, std::string>) {
    return FormatString(value);
  } else if constexpr (std::is_same_v<Plain, std::vector<int>>) {
    std::vector<std::string> elements;
    for (int v : value) elements.push_back(FormatInt(v));
    return FormatList(elements);
  } else if constexpr (std::is_pointer_v<Plain>) {
    using Pointee = std::remove_cv_t<std::remove_pointer_t<Plain>>;
    static_assert(std::is_base_of_v<engine::GameObject, Pointee> ||
                      std::is_base_of_v<engine::Component, Pointee>,
                  "operations return objects or components");
    if (!value) return "none";
    if constexpr (std::is_base_of_v<engine::GameObject, Pointee>)
      return PathOf(*value);
    else
      return PathOf(value->gameObject());
  } else {
    static_assert(std::is_same_v<Plain, void>, "no text form for this result");
    return {};
  }
}

template <class... Values, std::size_t... I>
bool ParseArguments(const std::vector<std::string>& args, std::tuple<Values...>& values,
                    std::index_sequence<I...>, [[maybe_unused]] const engine::Scene& scene,
                    [[maybe_unused]] std::string* error) {
  bool ok = true;
  ((ok = ok && (ParseArgument(args[I], &std::get<I>(values), scene) ||
                (*error = "argument " + std::to_string(I + 1) + " \"" + args[I] + "\" is not " +
                          ArgumentKind(static_cast<Values*>(nullptr)),
                 false))),
   ...);
  return ok;
}

template <class... Values>
std::string Signature() {
  std::string out = "(";
  bool first = true;
  ((out += (first ? "" : ", "), out += ArgumentKind(static_cast<Values*>(nullptr)), first = false),
   ...);
  return out + ")";
}

}  // namespace detail

template <class T, class R, class... Args, class Invoke>
void OperationTable::AddBound(const char* name, Invoke invoke) {
  using Values = std::tuple<detail::Stored<Args>...>;
  Add(T::kTypeName, name, detail::Signature<detail::Stored<Args>...>(),
      [invoke](engine::Component& component,
               const std::vector<std::string>& args) -> OperationOutcome {
        auto* target = dynamic_cast<T*>(&component);
        if (!target) return OperationOutcome::Failed("not a " + std::string(T::kTypeName));
        if (args.size() != sizeof...(Args))
          return OperationOutcome::Failed("wants " + detail::Signature<detail::Stored<Args>...>() +
                                          ", got " + std::to_string(args.size()) + " argument" +
                                          (args.size() == 1 ? "" : "s"));
        Values values;
        std::string error;
        if (!detail::ParseArguments(args, values, std::index_sequence_for<Args...>{},
                                    component.scene(), &error))
          return OperationOutcome::Failed(error);
        if constexpr (std::is_same_v<R, engine::Sequence>) {
          // A sequence belongs to a live behaviour; on an inactive one it would not start.
          if (!target->gameObject().activeInHierarchy())
            return OperationOutcome::Failed(PathOf(target->gameObject()) +
                                            " is inactive: the sequence cannot start");
          target->StartSequence(std::apply(
              [&](auto&... a) { return invoke(*target, detail::Unwrap(a)...); }, values));
          return OperationOutcome::Done();
        } else if constexpr (std::is_void_v<R>) {
          std::apply([&](auto&... a) { invoke(*target, detail::Unwrap(a)...); }, values);
          return OperationOutcome::Done();
        } else {
          return OperationOutcome::Done(detail::FormatResult<R>(std::apply(
              [&](auto&... a) -> decltype(auto) { return invoke(*target, detail::Unwrap(a)...); },
              values)));
        }
      });
}

template <class T, class C, class R, class... Args>
void OperationTable::Add(const char* name, R (C::*method)(Args...)) {
  using Target = std::conditional_t<std::is_void_v<T>, C, T>;
  static_assert(std::is_base_of_v<C, Target>);
  AddBound<Target, R, Args...>(
      name, [method](Target& t, auto&... a) -> decltype(auto) { return (t.*method)(a...); });
}

template <class T, class C, class R, class... Args>
void OperationTable::Add(const char* name, R (C::*method)(Args...) const) {
  using Target = std::conditional_t<std::is_void_v<T>, C, T>;
  static_assert(std::is_base_of_v<C, Target>);
  AddBound<Target, R, Args...>(
      name, [method](Target& t, auto&... a) -> decltype(auto) { return (t.*method)(a...); });
}

}  // namespace app::drive
