#pragma once
// One field list per component: `void VisitFields(FieldVisitor& v)` names every field once.
// The same list re-points references inside an Instantiate copy, lets the content loader set
// a template's fields by name, and lets the automation driver read and write them.
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

// A list of references seen without its element type.
class RefListAccess {
 public:
  virtual ~RefListAccess() = default;
  virtual std::size_t size() const = 0;
  virtual void resize(std::size_t n) = 0;
  virtual RefBase& at(std::size_t i) = 0;
  virtual const RefTypeInfo& elementType() const = 0;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Field(const char* name, bool& v) = 0;
  virtual void Field(const char* name, int& v) = 0;
  virtual void Field(const char* name, float& v) = 0;
  virtual void Field(const char* name, double& v) = 0;
  virtual void Field(const char* name, std::string& v) = 0;
  virtual void Field(const char* name, Vector2& v) = 0;
  virtual void Field(const char* name, Vector3& v) = 0;
  virtual void Field(const char* name, Quaternion& v) = 0;
  virtual void Field(const char* name, Color& v) = 0;
  virtual void Field(const char* name, std::vector<int>& v) = 0;
  virtual void Field(const char* name, std::vector<float>& v) = 0;
  virtual void Field(const char* name, std::vector<std::string>& v) = 0;
  virtual void Field(const char* name, std::vector<Color>& v) = 0;
  virtual void Field(const char* name, std::vector<Vector3>& v) = 0;
  virtual void FieldRef(const char* name, RefBase& ref, const RefTypeInfo& type) = 0;
  virtual void FieldRefList(const char* name, RefListAccess& list) = 0;

  template <class T>
  void operator()(const char* name, T& value) {
    if constexpr (std::is_enum_v<T>) {
      int asInt = static_cast<int>(value);
      Field(name, asInt);
      value = static_cast<T>(asInt);
    } else {
      Field(name, value);
    }
  }
  template <class T>
  void operator()(const char* name, Ref<T>& ref) {
    FieldRef(name, ref, Ref<T>::TypeInfo());
  }
  template <class T>
  void operator()(const char* name, std::vector<Ref<T>>& list) {
    struct Access final : RefListAccess {
      explicit Access(std::vector<Ref<T>>& l) : list(l) {}
      std::size_t size() const override { return list.size(); }
      void resize(std::size_t n) override { list.resize(n); }
      RefBase& at(std::size_t i) override { return list[i]; }
      const RefTypeInfo& elementType() const override { return Ref<T>::TypeInfo(); }
      std::vector<Ref<T>>& list;
    } access(list);
    FieldRefList(name, access);
  }
};

// A visitor that ignores every kind it is not interested in.
class FieldVisitorBase : public FieldVisitor {
 public:
  void Field(const char*, bool&) override {}
  void Field(const char*, int&) override {}
  void Field(const char*, float&) override {}
  void Field(const char*, double&) override {}
  void Field(const char*, std::string&) override {}
  void Field(const char*, Vector2&) override {}
  void Field(const char*, Vector3&) override {}
  void Field(const char*, Quaternion&) override {}
  void Field(const char*, Color&) override {}
  void Field(const char*, std::vector<int>&) override {}
  void Field(const char*, std::vector<float>&) override {}
  void Field(const char*, std::vector<std::string>&) override {}
  void Field(const char*, std::vector<Color>&) override {}
  void Field(const char*, std::vector<Vector3>&) override {}
  void FieldRef(const char*, RefBase&, const RefTypeInfo&) override {}
  void FieldRefList(const char*, RefListAccess&) override {}
};

}  // namespace engine
