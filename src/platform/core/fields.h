#pragma once
// One field list per component: `void VisitFields(FieldVisitor& v)` names every field once.
// The same list re-points references inside an Instantiate copy, lets the content loader set
// a template's fields by name, and lets the automation driver read and write them.
//
// Besides plain values and references a list may name records and assets:
// - a list of records (`std::vector<PlayerRank>`): any type with its own
//   `void VisitFields(FieldVisitor&)` and a `kTypeName`; each element names its own fields;
// - a picture, sound clip or material (`Sprite`, `SharedClip`, `SharedMaterial`), or a list of
//   them, seen by the asset's name and set by name from the NamedAssets library.
#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/named_assets.h"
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

class FieldVisitor;

// A list of records seen without its element type.
class RecordListAccess {
 public:
  virtual ~RecordListAccess() = default;
  virtual const char* elementType() const = 0;
  virtual std::size_t size() const = 0;
  virtual void resize(std::size_t n) = 0;
  virtual void VisitElement(std::size_t i, FieldVisitor& v) = 0;
  // Visits a default element that belongs to no list (to check values before they are set).
  virtual void VisitNewElement(FieldVisitor& v) const = 0;
};

// An asset field, or a list of them, seen by the assets' names. A single field is a list of
// one that cannot be resized.
class AssetAccess {
 public:
  virtual ~AssetAccess() = default;
  virtual AssetKind kind() const = 0;
  virtual bool isList() const = 0;
  virtual std::size_t size() const = 0;
  virtual void resize(std::size_t n) = 0;  // lists only
  virtual std::string nameAt(std::size_t i) const = 0;  // "" when empty
  // Points element i at the library's asset of that name; "" empties it. False, with nothing
  // changed, when the library has no such asset.
  virtual bool SetAt(std::size_t i, std::string_view name) = 0;
};

template <class T>
concept FieldRecord = requires(T& record, FieldVisitor& v) {
  record.VisitFields(v);
  { T::kTypeName } -> std::convertible_to<const char*>;
};

template <class T>
concept AssetPointer = requires(const T* p) {
  { AssetKindOf(p) } -> std::same_as<AssetKind>;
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
  virtual void FieldRecordList(const char* name, RecordListAccess& list) = 0;
  virtual void FieldAsset(const char* name, AssetAccess& asset) = 0;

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
  template <FieldRecord T>
  void operator()(const char* name, std::vector<T>& list) {
    struct Access final : RecordListAccess {
      explicit Access(std::vector<T>& l) : list(l) {}
      const char* elementType() const override { return T::kTypeName; }
      std::size_t size() const override { return list.size(); }
      void resize(std::size_t n) override { list.resize(n); }
      void VisitElement(std::size_t i, FieldVisitor& v) override { list[i].VisitFields(v); }
      void VisitNewElement(FieldVisitor& v) const override {
        T scratch{};
        scratch.VisitFields(v);
      }
      std::vector<T>& list;
    } access(list);
    FieldRecordList(name, access);
  }
  template <AssetPointer T>
  void operator()(const char* name, T& asset) {
    struct Access final : AssetAccess {
      explicit Access(T& a) : asset(a) {}
      AssetKind kind() const override { return AssetKindOf(&asset); }
      bool isList() const override { return false; }
      std::size_t size() const override { return 1; }
      void resize(std::size_t) override {}
      std::string nameAt(std::size_t) const override { return AssetName(asset); }
      bool SetAt(std::size_t, std::string_view n) override { return SetByName(asset, n); }
      T& asset;
    } access(asset);
    FieldAsset(name, access);
  }
  template <AssetPointer T>
  void operator()(const char* name, std::vector<T>& list) {
    struct Access final : AssetAccess {
      explicit Access(std::vector<T>& l) : list(l) {}
      AssetKind kind() const override { return AssetKindOf(static_cast<const T*>(nullptr)); }
      bool isList() const override { return true; }
      std::size_t size() const override { return list.size(); }
      void resize(std::size_t n) override { list.resize(n); }
      std::string nameAt(std::size_t i) const override { return AssetName(list[i]); }
      bool SetAt(std::size_t i, std::string_view n) override { return SetByName(list[i], n); }
      std::vector<T>& list;
    } access(list);
    FieldAsset(name, access);
  }

 private:
  template <class T>
  static bool SetByName(T& asset, std::string_view name) {
    if (name.empty()) {
      asset = nullptr;
      return true;
    }
    return NamedAssets::Find(name, &asset);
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
  // Records may hold references and values of their own: a visitor that looks for those
  // sees each element's fields as if they were its own.
  void FieldRecordList(const char*, RecordListAccess& list) override {
    for (std::size_t i = 0; i < list.size(); ++i) list.VisitElement(i, *this);
  }
  void FieldAsset(const char*, AssetAccess&) override {}
};

}  // namespace engine
