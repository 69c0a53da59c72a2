#pragma once
// Reading and writing fields by name, in the driver's text forms (text_forms.h), through the
// components' field lists. Besides each component's own list the driver offers a few fields
// the lists leave to code:
//   GameObject   name, tag, layer, activeSelf (written through SetActive), activeInHierarchy
//                (read only)
//   Transform    localPosition, localEulerAngles, localRotation, localScale, position,
//                eulerAngles, rotation (world), lossyScale (read only)
//   every Behaviour  enabled (written through SetEnabled; after the component's own fields)
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"

namespace app::drive {

// The fields one `get`/`set` addresses: a component of an object, or the object itself under
// the type name "GameObject".
class FieldHolder {
 public:
  // The first component of that type name on the object; nullopt with the reason otherwise.
  static std::optional<FieldHolder> Find(engine::GameObject& object, std::string_view typeName,
                                         std::string* error);

  // The value in text form; nullopt when there is no such field.
  std::optional<std::string> Read(std::string_view field) const;
  // Parses and sets the value, then reads it back: a field that is read only, or that the
  // component put back, is an error that says what it reads now.
  bool Write(std::string_view field, std::string_view text, std::string* error) const;
  // "name:kind" for every field, in the order of the field list.
  std::vector<std::string> Describe() const;

 private:
  FieldHolder(engine::GameObject& object, engine::Component* component)
      : object_(&object), component_(component) {}
  void Visit(engine::FieldVisitor& visitor) const;

  engine::GameObject* object_;
  engine::Component* component_;  // nullptr: the object's own fields
};

}  // namespace app::drive
