/*
 * Turns scene objects into text and text back into objects. A path lists object names from the
 * root down, each after a '/'; a tree prints nested names on one line; a reference is a path, with
 * ":ComponentType" added where the path alone would pick something else. Writing and reading
 * references share FirstAccepted, so both sides agree on what a bare path means. Nothing is kept
 * between calls.
 */
#include "app/drive/scene_paths.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"

namespace app::drive {

namespace {

void AppendTreeName(std::string& out, std::string_view name) {
  for (char c : name) {
    if (c == '{' || c == '}' || c == ',' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
}

// Recurses depth first. The opening brace is written only when a child is really printed, so an
// object whose children are all pending destruction appears as a bare name, without "{}".
void AppendTree(std::string& out, const engine::GameObject& object) {
  AppendTreeName(out, object.name);
  bool open = false;
  for (engine::Transform* child : object.transform().children()) {
    if (child->gameObject().destroyPending()) continue;
    out.push_back(open ? ',' : '{');
    open = true;
    AppendTree(out, child->gameObject());
  }
  if (open) out.push_back('}');
}

// "Transform" for the mangled name of engine::Transform, for messages.
std::string ReadableTypeName(const char* mangled) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If it fails, the
  // mangled name is used as it is.
  std::unique_ptr<char, void (*)(void*)> plain(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && plain ? plain.get() : mangled;
  if (name.rfind("engine::", 0) == 0) name.erase(0, 8);
  return name;
}

// What a path names first on an object for that reference type: the object, else its first
// accepted component.
engine::Object* FirstAccepted(engine::GameObject& object, const engine::RefTypeInfo& type) {
  // The object itself wins over its components, which are then tried in their stored order.
  // Changing this order changes what bare paths mean in both ReferenceText and ResolveReference.
  if (type.accepts(&object)) return &object;
  for (const auto& c : object.components())
    if (type.accepts(c.get())) return c.get();
  return nullptr;
}

}  // namespace

std::string PathOf(const engine::GameObject& object) {
  std::vector<const engine::GameObject*> chain;
  // The walk goes from the object up to its root, so the chain is read backwards to put the root
  // first.
  for (const engine::Transform* t = &object.transform(); t; t = t->parent())
    chain.push_back(&t->gameObject());
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    path.push_back('/');
    path += (*it)->name;
  }
  return path;
}

std::string TreeOf(const engine::Scene& scene, const engine::GameObject* root) {
  std::string out;
  if (root) {
    AppendTree(out, *root);
    return out;
  }
  bool first = true;
  for (const engine::GameObject* o : scene.rootObjects()) {
    if (o->destroyPending()) continue;
    if (!first) out.push_back(',');
    first = false;
    AppendTree(out, *o);
  }
  return out;
}

std::string ReferenceText(const engine::RefBase& ref, const engine::RefTypeInfo& type) {
  engine::Object* target = ref.object();
  if (!target) return "none";
  if (auto* object = dynamic_cast<engine::GameObject*>(target)) return PathOf(*object);
  auto* component = dynamic_cast<engine::Component*>(target);
  if (!component) return "none";
  const std::string path = PathOf(component->gameObject());
  // The short form is used only if reading it back would choose this same target; otherwise the
  // component type has to be named.
  if (FirstAccepted(component->gameObject(), type) == target) return path;
  return path + ":" + component->TypeName();
}

engine::GameObject* FindObject(const engine::Scene& scene, std::string_view path,
                               std::string* error) {
  if (path.empty() || path.front() != '/') {
    if (error) *error = "a path starts at the root: /" + std::string(path);
    return nullptr;
  }
  if (engine::GameObject* found = scene.FindPath(path)) return found;
  if (error) {
    // Name the first part that is missing, so a typo is quick to spot.
    std::size_t end = 1;
    // Tests ever longer prefixes. With "/A/B/C" and no B, "/A" is found, "/A/B" is not, and the
    // error reads "no object /A/B (in /A/B/C)".
    while (end <= path.size()) {
      end = path.find('/', end);
      if (end == std::string_view::npos) end = path.size();
      if (!scene.FindPath(path.substr(0, end))) break;
      ++end;
    }
    *error = "no object " + std::string(path.substr(0, end));
    if (end < path.size()) *error += " (in " + std::string(path) + ")";
  }
  return nullptr;
}

// `target` is written only on success. `error` must not be null here, unlike in FindObject,
// because the later failures write through it unchecked.
bool ResolveReference(const engine::Scene& scene, std::string_view text,
                      const engine::RefTypeInfo& type, engine::ObjectHandle* target,
                      std::string* error) {
  if (text == "none") {
    *target = {};
    return true;
  }
  std::string_view path = text;
  std::string_view componentType;
  // The whole text is tried as a path first, so an object with ':' in its name can still be found.
  // Only then is the part after the last ':' taken as a component type.
  engine::GameObject* object = scene.FindPath(path);
  const std::size_t colon = text.rfind(':');
  if (!object && colon != std::string_view::npos) {
    path = text.substr(0, colon);
    componentType = text.substr(colon + 1);
  }
  if (!object) object = FindObject(scene, path, error);
  if (!object) return false;
  engine::Object* chosen = nullptr;
  if (componentType.empty()) {
    chosen = FirstAccepted(*object, type);
  } else {
    chosen = object->GetComponentByTypeName(componentType);
    if (!chosen) {
      *error = std::string(path) + " has no component " + std::string(componentType);
      return false;
    }
    // A component that exists but does not suit the reference gets the same "is not a" message as
    // an object with nothing acceptable on it.
    if (!type.accepts(chosen)) chosen = nullptr;
  }
  if (!chosen) {
    *error = std::string(text) + " is not a " + ReadableTypeName(type.typeName);
    return false;
  }
  *target = chosen->handle();
  return true;
}

}  // namespace app::drive
