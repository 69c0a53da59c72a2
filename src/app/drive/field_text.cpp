/*
 * Reads, writes and lists the fields of a game object or of one of its components by name, with
 * values as text. FieldHolder::Find picks the object or component, and Visit hands its fields one
 * after another to a visitor: Reader formats the one asked for, Writer parses text into it, Lister
 * collects names and kinds. The visitors share DispatchingVisitor, which sends the plain value
 * types to one template, OnField, where overloads of Format, Parse, Wants and KindOf do the work
 * per type. A Writer cannot tell whether its assignment lasts, so FieldHolder::Write visits a
 * second time with a Reader and compares the two texts.
 */
#include "app/drive/field_text.h"

#include <cmath>
#include <cstdlib>

#include "app/drive/scene_paths.h"
#include "app/drive/text_forms.h"
#include "platform/core/transform.h"

namespace app::drive {

namespace {

// ---- one value in text form, per kind of field ----

std::string Format(bool v) {
  return FormatBool(v);
}
std::string Format(int v) {
  return FormatInt(v);
}
std::string Format(float v) {
  return FormatFloat(v);
}
std::string Format(double v) {
  return FormatDouble(v);
}
std::string Format(const std::string& v) {
  return FormatString(v);
}
std::string Format(engine::Vector2 v) {
  return FormatVector(v);
}
std::string Format(engine::Vector3 v) {
  return FormatVector(v);
}
std::string Format(const engine::Quaternion& v) {
  return FormatQuaternion(v);
}
std::string Format(const engine::Color& v) {
  return FormatColor(v);
}

// The per-element step of the list Format below. Overloads for element types must be declared
// above that template: its calls see only what is declared before it, plus the namespace of the
// element's own type.
template <class T>
std::string FormatElement(const T& v) {
  return Format(v);
}
// Preferred over the template for strings, so that a string inside a list gets the list form and
// not the one FormatString gives a lone string.
std::string FormatElement(const std::string& v) {
  return FormatListString(v);
}

template <class T>
std::string Format(const std::vector<T>& list) {
  std::vector<std::string> elements;
  elements.reserve(list.size());
  for (const T& v : list) elements.push_back(FormatElement(v));
  return FormatList(elements);
}

// The overloads of Wants describe the accepted text for error messages. The argument only selects
// the type and its value is ignored, so callers may pass a default T{}.
const char* Wants(bool) {
  return "true or false";
}
const char* Wants(int) {
  return "a whole number";
}
const char* Wants(float) {
  return "a number";
}
const char* Wants(double) {
  return "a number";
}
const char* Wants(const std::string&) {
  return "a string";
}
const char* Wants(engine::Vector2) {
  return "a vector (x, y)";
}
const char* Wants(engine::Vector3) {
  return "a vector (x, y, z)";
}
const char* Wants(const engine::Quaternion&) {
  return "a rotation (x, y, z, w)";
}
const char* Wants(const engine::Color&) {
  return "a colour (r, g, b, a) or #RRGGBB";
}
template <class T>
const char* Wants(const std::vector<T>&) {
  return "a list [a, b, ...]";
}

// Leaves *out alone when parsing failed, so the result may be used only after true.
template <class T>
bool Assign(std::optional<T> parsed, T* out) {
  if (!parsed) return false;
  *out = std::move(*parsed);
  return true;
}
// The Parse overloads return false for text that does not fit the type. Only those for strings and
// lists fill in the error; for the others the caller's Wants text has to explain enough.
bool Parse(std::string_view t, bool* out, std::string*) {
  return Assign(ParseBool(t), out);
}
bool Parse(std::string_view t, int* out, std::string*) {
  return Assign(ParseInt(t), out);
}
bool Parse(std::string_view t, float* out, std::string*) {
  return Assign(ParseFloat(t), out);
}
bool Parse(std::string_view t, double* out, std::string*) {
  return Assign(ParseDouble(t), out);
}
bool Parse(std::string_view t, std::string* out, std::string* error) {
  return Assign(ParseString(t, error), out);
}
bool Parse(std::string_view t, engine::Vector2* out, std::string*) {
  return Assign(ParseVector2(t), out);
}
bool Parse(std::string_view t, engine::Vector3* out, std::string*) {
  return Assign(ParseVector3(t), out);
}
bool Parse(std::string_view t, engine::Quaternion* out, std::string*) {
  return Assign(ParseQuaternion(t), out);
}
bool Parse(std::string_view t, engine::Color* out, std::string*) {
  return Assign(ParseColor(t), out);
}
template <class T>
bool Parse(std::string_view t, std::vector<T>* out, std::string* error) {
  std::optional<std::vector<std::string>> elements = SplitList(t, error);
  if (!elements) return false;
  // Elements are parsed into a list of their own and moved to *out after the last one succeeded,
  // so a bad element never leaves a half-filled result.
  std::vector<T> parsed(elements->size());
  for (std::size_t i = 0; i < elements->size(); ++i) {
    if (!Parse((*elements)[i], &parsed[i], error)) {
      // Indices count from 0: "[1, x, 3]" for an int list gives: element 1 "x" is not a whole
      // number. This replaces any detail the element's own Parse left in *error.
      if (error)
        *error =
            "element " + std::to_string(i) + " \"" + (*elements)[i] + "\" is not " + Wants(T{});
      return false;
    }
  }
  *out = std::move(parsed);
  return true;
}

// Kind names as `fields` prints them, chosen by the argument's type alone. List kinds are spelled
// out one by one, so a new list type needs its own overload here, unlike in Format, Parse and
// Wants.
const char* KindOf(bool) {
  return "bool";
}
const char* KindOf(int) {
  return "int";
}
const char* KindOf(float) {
  return "float";
}
const char* KindOf(double) {
  return "double";
}
const char* KindOf(const std::string&) {
  return "string";
}
const char* KindOf(engine::Vector2) {
  return "Vector2";
}
const char* KindOf(engine::Vector3) {
  return "Vector3";
}
const char* KindOf(const engine::Quaternion&) {
  return "Quaternion";
}
const char* KindOf(const engine::Color&) {
  return "Color";
}
const char* KindOf(const std::vector<int>&) {
  return "int list";
}
const char* KindOf(const std::vector<float>&) {
  return "float list";
}
const char* KindOf(const std::vector<std::string>&) {
  return "string list";
}
const char* KindOf(const std::vector<engine::Color>&) {
  return "Color list";
}
const char* KindOf(const std::vector<engine::Vector3>&) {
  return "Vector3 list";
}

// Each slot is written with the list's element type, as ReferenceText needs to know what kind of
// target the reference holds.
std::string FormatReferences(engine::RefListAccess& list) {
  std::vector<std::string> elements;
  for (std::size_t i = 0; i < list.size(); ++i)
    elements.push_back(ReferenceText(list.at(i), list.elementType()));
  return FormatList(elements);
}

// An asset by name, "none" when empty; a list of them as a list.
std::string FormatAssetName(const engine::AssetAccess& asset, std::size_t i) {
  // Index 0 also serves a single asset, which FormatAsset reads through the same access.
  // Writer::OnAsset turns "none" back into the empty name, so printed text can be set again.
  const std::string name = asset.nameAt(i);
  return name.empty() ? "none" : name;
}
std::string FormatAsset(const engine::AssetAccess& asset) {
  if (!asset.isList()) return FormatAssetName(asset, 0);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < asset.size(); ++i)
    names.push_back(FormatListString(FormatAssetName(asset, i)));
  return FormatList(names);
}

// One element's field of a record list: "rankDb[2].expReq".
struct ElementPath {
  std::string_view list;
  std::size_t index = 0;
  std::string_view field;
};
// In "rankDb[2].expReq" the bracket opens at 6 and "]." stands at 8, giving list "rankDb", index 2
// and field "expReq". The first "]." ends the index, so "a[0].b[1].c" leaves "b[1].c" as the
// field, to be split again one level down. The views point into `name`, which must outlive the
// result.
std::optional<ElementPath> ParseElementPath(std::string_view name) {
  const std::size_t open = name.find('[');
  const std::size_t close = name.find("].", open);
  // An empty index, as in "rankDb[].expReq", is refused here; a negative or non-numeric one below.
  if (open == std::string_view::npos || close == std::string_view::npos || close == open + 1)
    return std::nullopt;
  const std::optional<int> index = ParseInt(name.substr(open + 1, close - open - 1));
  if (!index || *index < 0) return std::nullopt;
  return ElementPath{name.substr(0, open), static_cast<std::size_t>(*index),
                     name.substr(close + 2)};
}

// Declared ahead because it and RecordFormatter call each other: a record may itself hold a list
// of records.
std::string FormatRecords(engine::RecordListAccess& list);

// ---- visitors that hand every kind of field to one template ----

template <class Derived>
class DispatchingVisitor : public engine::FieldVisitor {
 public:
  // Each override forwards to the derived class without a further virtual call. A derived class
  // has to supply OnField, OnRef, OnRefList, OnRecordList and OnAsset; a new value type needs an
  // override here and matching Format, Parse, Wants and KindOf overloads.
  void Field(const char* n, bool& v) override { self().OnField(n, v); }
  void Field(const char* n, int& v) override { self().OnField(n, v); }
  void Field(const char* n, float& v) override { self().OnField(n, v); }
  void Field(const char* n, double& v) override { self().OnField(n, v); }
  void Field(const char* n, std::string& v) override { self().OnField(n, v); }
  void Field(const char* n, engine::Vector2& v) override { self().OnField(n, v); }
  void Field(const char* n, engine::Vector3& v) override { self().OnField(n, v); }
  void Field(const char* n, engine::Quaternion& v) override { self().OnField(n, v); }
  void Field(const char* n, engine::Color& v) override { self().OnField(n, v); }
  void Field(const char* n, std::vector<int>& v) override { self().OnField(n, v); }
  void Field(const char* n, std::vector<float>& v) override { self().OnField(n, v); }
  void Field(const char* n, std::vector<std::string>& v) override { self().OnField(n, v); }
  void Field(const char* n, std::vector<engine::Color>& v) override { self().OnField(n, v); }
  void Field(const char* n, std::vector<engine::Vector3>& v) override { self().OnField(n, v); }
  void FieldRef(const char* n, engine::RefBase& r, const engine::RefTypeInfo& t) override {
    self().OnRef(n, r, t);
  }
  void FieldRefList(const char* n, engine::RefListAccess& l) override { self().OnRefList(n, l); }
  void FieldRecordList(const char* n, engine::RecordListAccess& l) override {
    self().OnRecordList(n, l);
  }
  void FieldAsset(const char* n, engine::AssetAccess& a) override { self().OnAsset(n, a); }

 private:
  // Valid only while each visitor passes itself as Derived, as in Reader :
  // DispatchingVisitor<Reader>.
  Derived& self() { return static_cast<Derived&>(*this); }
};

// The first field of that name wins (a Behaviour's `enabled` comes after the component's own
// fields, so a component that lists its own `enabled` keeps it).
class Reader final : public DispatchingVisitor<Reader> {
 public:
  explicit Reader(std::string_view name) : name_(name) {}
  template <class T>
  void OnField(const char* n, T& v) {
    if (Matches(n)) value = Format(v);
  }
  void OnRef(const char* n, engine::RefBase& r, const engine::RefTypeInfo& t) {
    if (Matches(n)) value = ReferenceText(r, t);
  }
  void OnRefList(const char* n, engine::RefListAccess& l) {
    if (Matches(n)) value = FormatReferences(l);
  }
  void OnRecordList(const char* n, engine::RecordListAccess& l) {
    if (Matches(n)) {
      value = FormatRecords(l);
      return;
    }
    // The name is not the list itself, so try it as an element path. An index past the end returns
    // without a value, which callers see as no such field.
    const std::optional<ElementPath> path = ParseElementPath(name_);
    if (value || !path || path->list != n || path->index >= l.size()) return;
    // A second Reader looks for the rest of the path inside the one record; with "b[1].c" it
    // arrives here again, so nesting may go to any depth.
    Reader element(path->field);
    l.VisitElement(path->index, element);
    value = element.value;
  }
  void OnAsset(const char* n, engine::AssetAccess& a) {
    if (Matches(n)) value = FormatAsset(a);
  }
  std::optional<std::string> value;

 private:
  // An optional that is already filled blocks later fields, which is how the first of two equal
  // names wins.
  bool Matches(const char* n) const { return !value && name_ == n; }
  std::string_view name_;
};

// Every field of one record: "{id: r0, name: Bronze, expReq: 0}".
class RecordFormatter final : public DispatchingVisitor<RecordFormatter> {
 public:
  template <class T>
  void OnField(const char* n, T& v) {
    Add(n, Format(v));
  }
  void OnRef(const char* n, engine::RefBase& r, const engine::RefTypeInfo& t) {
    Add(n, ReferenceText(r, t));
  }
  void OnRefList(const char* n, engine::RefListAccess& l) { Add(n, FormatReferences(l)); }
  void OnRecordList(const char* n, engine::RecordListAccess& l) { Add(n, FormatRecords(l)); }
  void OnAsset(const char* n, engine::AssetAccess& a) { Add(n, FormatAsset(a)); }
  std::string text() const { return "{" + fields_ + "}"; }

 private:
  // The separator goes before every field but the first, so a record without fields prints as
  // "{}".
  void Add(const char* n, const std::string& v) {
    fields_ += (fields_.empty() ? "" : ", ") + std::string(n) + ": " + v;
  }
  std::string fields_;
};

// Gives "[{id: r0}, {id: r1}]" for two records and "[]" for none.
std::string FormatRecords(engine::RecordListAccess& list) {
  std::string out = "[";
  for (std::size_t i = 0; i < list.size(); ++i) {
    RecordFormatter record;
    list.VisitElement(i, record);
    out += (i ? ", " : "") + record.text();
  }
  return out + "]";
}

// Sets the one field whose name matches. Afterwards `found` tells whether there was such a field,
// `error` why it was refused, and `expected` how the new value reads right after the assignment.
// `expected` means something only when `found` is true and `error` is empty. The name and text are
// views and must outlive the visitor.
class Writer final : public DispatchingVisitor<Writer> {
 public:
  Writer(std::string_view name, std::string_view text, const engine::Scene& scene)
      : name_(name), text_(text), scene_(scene) {}

  template <class T>
  void OnField(const char* n, T& v) {
    if (!Matches(n)) return;
    // Parsed beside the field, so text that does not fit leaves the old value in place.
    T parsed{};
    std::string detail;
    if (!Parse(text_, &parsed, &detail)) {
      error = std::string(n) + " wants " + Wants(v) + (detail.empty() ? "" : ": " + detail);
      return;
    }
    v = std::move(parsed);
    // Taken from the field and not from the typed text, so that another spelling of the same value
    // still matches when Write reads it back.
    expected = Format(v);
  }
  void OnRef(const char* n, engine::RefBase& r, const engine::RefTypeInfo& t) {
    if (!Matches(n)) return;
    engine::ObjectHandle target;
    std::string detail;
    // The text is the raw rest of a command line, so blanks around the reference are trimmed
    // before the lookup.
    if (!ResolveReference(scene_, Trim(text_), t, &target, &detail)) {
      error = std::string(n) + ": " + detail;
      return;
    }
    r.SetHandle(target);
    expected = ReferenceText(r, t);
  }
  void OnRefList(const char* n, engine::RefListAccess& l) {
    if (!Matches(n)) return;
    std::string detail;
    std::optional<std::vector<std::string>> elements = SplitList(text_, &detail);
    if (!elements) {
      error = std::string(n) + " wants a list [a, b, ...]: " + detail;
      return;
    }
    // All targets are resolved before the list is touched: one unknown reference refuses the whole
    // list.
    std::vector<engine::ObjectHandle> targets(elements->size());
    for (std::size_t i = 0; i < elements->size(); ++i) {
      if (!ResolveReference(scene_, (*elements)[i], l.elementType(), &targets[i], &detail)) {
        error = std::string(n) + "[" + std::to_string(i) + "]: " + detail;
        return;
      }
    }
    l.resize(targets.size());
    // A list of fixed length shows itself by its size after the resize; the references are then
    // left as they were.
    if (l.size() != targets.size()) {
      error = std::string(n) + " keeps its length of " + std::to_string(l.size());
      return;
    }
    for (std::size_t i = 0; i < targets.size(); ++i) l.at(i).SetHandle(targets[i]);
    expected = FormatReferences(l);
  }
  void OnRecordList(const char* n, engine::RecordListAccess& l) {
    // A whole record list can be read but not set; the message shows the element form to use
    // instead.
    if (Matches(n)) {
      error = std::string(n) + " is a list of " + l.elementType() +
              " records: set one field of an element (" + n + "[0].name)";
      return;
    }
    const std::optional<ElementPath> path = ParseElementPath(name_);
    if (found || !path || path->list != n) return;
    // Set before the range check, so that a bad index is answered with the list's length and not
    // with "no field".
    found = true;
    if (path->index >= l.size()) {
      error = std::string(n) + " has " + std::to_string(l.size()) + " element" +
              (l.size() == 1 ? "" : "s");
      return;
    }
    // The inner Writer gets the same text and does the parsing and its own checks. Its error and
    // expected text are copied up, as FieldHolder::Write looks only at the outer visitor.
    Writer element(path->field, text_, scene_);
    l.VisitElement(path->index, element);
    if (!element.found) {
      error = "no field " + std::string(path->field) + " on " + l.elementType();
      return;
    }
    error = element.error;
    expected = element.expected;
  }
  void OnAsset(const char* n, engine::AssetAccess& a) {
    if (!Matches(n)) return;
    std::vector<std::string> names;
    if (a.isList()) {
      std::string detail;
      std::optional<std::vector<std::string>> elements = SplitList(text_, &detail);
      if (!elements) {
        error = std::string(n) + " wants a list [a, b, ...]: " + detail;
        return;
      }
      names = std::move(*elements);
    } else {
      names.emplace_back(Trim(text_));
    }
    const char* kind = engine::AssetKindName(a.kind());
    // Every name is checked before the first SetAt, so an unknown asset changes nothing. "none"
    // becomes the empty name, which clears the slot and skips the lookup.
    for (std::string& name : names) {
      if (name == "none") name.clear();
      if (!name.empty() && !engine::NamedAssets::Has(a.kind(), name)) {
        error = std::string(n) + ": no " + kind + " named \"" + name + "\"";
        return;
      }
    }
    if (a.isList()) a.resize(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) a.SetAt(i, names[i]);
    expected = FormatAsset(a);
  }

  bool found = false;
  std::string error;
  std::string expected;

 private:
  // Also records the hit: a true answer claims the field, and later fields of the same name are
  // passed over, as in Reader.
  bool Matches(const char* n) {
    if (found || name_ != n) return false;
    found = true;
    return true;
  }
  std::string_view name_;
  std::string_view text_;
  const engine::Scene& scene_;
};

// Collects "name:kind" entries in visiting order, such as "expReq:int". A repeated name keeps its
// first entry, the same one Reader and Writer would pick, so the listed kind fits what get and set
// reach.
class Lister final : public DispatchingVisitor<Lister> {
 public:
  template <class T>
  void OnField(const char* n, T& v) {
    Add(n, KindOf(v));
  }
  void OnRef(const char* n, engine::RefBase&, const engine::RefTypeInfo&) { Add(n, "reference"); }
  void OnRefList(const char* n, engine::RefListAccess&) { Add(n, "reference list"); }
  void OnRecordList(const char* n, engine::RecordListAccess& l) {
    Add(n, std::string(l.elementType()) + " list");
  }
  void OnAsset(const char* n, engine::AssetAccess& a) {
    Add(n, std::string(engine::AssetKindName(a.kind())) + (a.isList() ? " list" : ""));
  }
  std::vector<std::string> names;

 private:
  void Add(const char* n, const std::string& kind) {
    // The colon belongs to the prefix: without it "id" would count as seen once "idle:int" is
    // listed.
    const std::string prefix = std::string(n) + ":";
    for (const std::string& seen : names)
      if (seen.rfind(prefix, 0) == 0) return;
    names.push_back(prefix + kind);
  }
};

// ---- the fields the driver adds ----

void VisitObjectFields(engine::GameObject& o, engine::FieldVisitor& v) {
  v("name", o.name);
  v("tag", o.tag);
  v("layer", o.layer);
  // The visitor works on a copy, and a change goes through SetActive instead of straight into the
  // object. A visitor that only reads leaves the copy equal, so nothing is called.
  bool active = o.activeSelf();
  v("activeSelf", active);
  if (active != o.activeSelf()) o.SetActive(active);
  // A write reaches only this local copy. Setting false on an object active in the hierarchy
  // expects "false" but reads back "true", and FieldHolder::Write reports it as read only.
  bool inHierarchy = o.activeInHierarchy();  // follows from the parents: read only
  v("activeInHierarchy", inHierarchy);
}

// Each value is read when visited and set only when the visit changed it.
template <class T, class Get, class Set>
void VisitProperty(engine::FieldVisitor& v, const char* name, Get get, Set set) {
  // Read at this moment, not before the whole visit: after localPosition was set, position is
  // fetched fresh, finds itself unchanged and does not put the old place back.
  T value = get();
  v(name, value);
  if (!(value == get())) set(value);
}

// Several of these names are views of one state: local and world, angles and quaternion. Setting
// one changes what the others read, so each must stay a separate VisitProperty call.
void VisitTransformFields(engine::Transform& t, engine::FieldVisitor& v) {
  using engine::Quaternion;
  using engine::Vector3;
  VisitProperty<Vector3>(
      v, "localPosition", [&] { return t.localPosition(); },
      [&](Vector3 p) { t.SetLocalPosition(p); });
  VisitProperty<Vector3>(
      v, "localEulerAngles", [&] { return t.localEulerAngles(); },
      [&](Vector3 e) { t.SetLocalEulerAngles(e); });
  VisitProperty<Quaternion>(
      v, "localRotation", [&] { return t.localRotation(); },
      [&](Quaternion q) { t.SetLocalRotation(q); });
  VisitProperty<Vector3>(
      v, "localScale", [&] { return t.localScale(); }, [&](Vector3 s) { t.SetLocalScale(s); });
  VisitProperty<Vector3>(
      v, "position", [&] { return t.position(); }, [&](Vector3 p) { t.SetPosition(p); });
  VisitProperty<Vector3>(
      v, "eulerAngles", [&] { return t.eulerAngles(); }, [&](Vector3 e) { t.SetEulerAngles(e); });
  VisitProperty<Quaternion>(
      v, "rotation", [&] { return t.rotation(); }, [&](Quaternion q) { t.SetRotation(q); });
  // Has no setter here, so a different value written to the copy is lost and shows up when
  // FieldHolder::Write reads the field again.
  Vector3 lossy = t.lossyScale();
  v("lossyScale", lossy);
}

// Goes through SetEnabled for a real change only, so reading or listing the field does not switch
// the component.
void VisitEnabled(engine::Behaviour& b, engine::FieldVisitor& v) {
  bool enabled = b.enabled();
  v("enabled", enabled);
  if (enabled != b.enabled()) b.SetEnabled(enabled);
}

// The same reading apart from rounding in the last digits (a world position set under a
// turned parent reads back through a matrix).
bool SameReading(std::string_view a, std::string_view b) {
  if (a == b) return true;
  // strtod needs text that ends in a zero character, which a string_view does not promise; hence
  // the copies.
  const std::string left(a), right(b);
  const char* p = left.c_str();
  const char* q = right.c_str();
  // Walks both texts side by side: numbers are compared by value, everything between them
  // character by character.
  while (*p && *q) {
    const bool numberStarts =
        (*p == '-' || (*p >= '0' && *p <= '9')) && (*q == '-' || (*q >= '0' && *q <= '9'));
    if (numberStarts) {
      char* pEnd = nullptr;
      char* qEnd = nullptr;
      const double x = std::strtod(p, &pEnd);
      const double y = std::strtod(q, &qEnd);
      if (pEnd == p || qEnd == q) return false;
      // The tolerance is 1e-4 up to size 1 and grows with the number beyond: 1 and 1.001 differ,
      // while 5000 and 5000.3 pass, as 0.3 is within 0.5.
      const double scale = std::max({1.0, std::fabs(x), std::fabs(y)});
      if (std::fabs(x - y) > 1e-4 * scale) return false;
      // Each side skips its own number, as the lengths may differ: "10" and "9.99999" match with
      // two and seven characters.
      p = pEnd;
      q = qEnd;
      continue;
    }
    if (*p != *q) return false;
    ++p;
    ++q;
  }
  // The loop stops when either text ends; they agree only if both ended together.
  return *p == *q;
}

}  // namespace

// "GameObject" is no component but names the object itself, marked by a null component. The holder
// refers to the object and component without owning them, so it must not outlive either. `error`
// must not be null; on failure it lists the components that are there.
std::optional<FieldHolder> FieldHolder::Find(engine::GameObject& object, std::string_view typeName,
                                             std::string* error) {
  if (typeName == "GameObject") return FieldHolder(object, nullptr);
  engine::Component* component = object.GetComponentByTypeName(typeName);
  if (!component) {
    std::string present;
    for (const auto& c : object.components())
      present += std::string(present.empty() ? "" : ", ") + c->TypeName();
    *error =
        PathOf(object) + " has no component " + std::string(typeName) + " (it has " + present + ")";
    return std::nullopt;
  }
  return FieldHolder(object, component);
}

// The order decides which field wins when names repeat: the transform properties added here come
// before the component's own fields, and `enabled` comes last. Although const, a visit with a
// Writer changes the object behind the holder.
void FieldHolder::Visit(engine::FieldVisitor& visitor) const {
  if (!component_) {
    VisitObjectFields(*object_, visitor);
    return;
  }
  if (auto* transform = dynamic_cast<engine::Transform*>(component_))
    VisitTransformFields(*transform, visitor);
  component_->VisitFields(visitor);
  if (component_->IsBehaviour())
    VisitEnabled(static_cast<engine::Behaviour&>(*component_), visitor);
}

// Nothing means that no field matched, or that an element path pointed outside its list.
std::optional<std::string> FieldHolder::Read(std::string_view field) const {
  Reader reader(field);
  Visit(reader);
  return reader.value;
}

// Succeeds only if the field was found, the text was accepted and a fresh read agrees with what
// was written. That last step catches copies without a setter and setters that keep another value.
bool FieldHolder::Write(std::string_view field, std::string_view text, std::string* error) const {
  Writer writer(field, text, object_->scene());
  Visit(writer);
  if (!writer.found) {
    *error = "no field " + std::string(field) + " on " +
             (component_ ? component_->TypeName() : "GameObject");
    return false;
  }
  if (!writer.error.empty()) {
    *error = writer.error;
    return false;
  }
  // A new visit asks the object again; the Writer's own text only shows what was assigned, before
  // any setter ran.
  const std::optional<std::string> now = Read(field);
  if (!now || !SameReading(*now, writer.expected)) {
    *error =
        std::string(field) + " is read only or was put back: it reads " + now.value_or("nothing");
    return false;
  }
  return true;
}

std::vector<std::string> FieldHolder::Describe() const {
  Lister lister;
  Visit(lister);
  return lister.names;
}

}  // namespace app::drive
