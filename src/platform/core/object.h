#pragma once
// Every scene object and component is an Object with a handle in one registry. A Ref<T> keeps
// only the handle, so it reads as empty as soon as its target is destroyed: nothing in the
// scene holds a raw pointer that could dangle.
#include <cstdint>
#include <cstddef>
#include <type_traits>
#include <typeinfo>

namespace engine {

struct ObjectHandle {
  std::uint32_t index = 0;  // 0 is "none"
  std::uint32_t generation = 0;
  friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
  explicit operator bool() const { return index != 0; }
};

class Object {
 public:
  Object();
  // A copy is a new object with a handle of its own.
  Object(const Object&);
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  ObjectHandle handle() const { return handle_; }
  // Resolves a handle; nullptr once the object is gone.
  static Object* Find(ObjectHandle handle);

 private:
  ObjectHandle handle_;
};

// Type-erased part of a Ref, used where fields are visited without knowing T.
class RefBase {
 public:
  ObjectHandle handle() const { return handle_; }
  void SetHandle(ObjectHandle h) { handle_ = h; }
  Object* object() const { return Object::Find(handle_); }
  explicit operator bool() const { return object() != nullptr; }

 protected:
  ObjectHandle handle_;
};

// What a Ref field accepts: lets the content loader and the driver check a target's type.
struct RefTypeInfo {
  const char* typeName;
  bool (*accepts)(Object*);
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit from a pointer, like assigning a reference
    if (target) handle_ = static_cast<const Object*>(target)->handle();
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return static_cast<T*>(Object::Find(handle_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  static const RefTypeInfo& TypeInfo() {
    static const RefTypeInfo info{typeid(T).name(),
                                  [](Object* o) { return dynamic_cast<T*>(o) != nullptr; }};
    return info;
  }
};

}  // namespace engine
