#pragma once
// Objects named by paths of names from the scene root ("/GameManager/QuitGamePanel"), as the
// driver's commands and its answers name them, and the compact form of a subtree.
#include <string>
#include <string_view>

#include "platform/core/fields.h"
#include "platform/core/scene.h"

namespace app::drive {

// "/Root/Child/Grandchild".
std::string PathOf(const engine::GameObject& object);

// The names of a subtree on one line: "GameManager{LoadingPanel,QuitGamePanel}". Children in
// braces after their parent, siblings separated by ','; a '{', '}', ',' or '\' in a name is
// written after a '\'. Without `root`, every root object of the scene, separated by ','.
// Objects about to be destroyed are left out.
std::string TreeOf(const engine::Scene& scene, const engine::GameObject* root);

// A reference as the driver writes it: "none" when empty; the object's path when the target is
// the object, or the first thing on it the reference could point to; otherwise
// "/Path:ComponentType".
std::string ReferenceText(const engine::RefBase& ref, const engine::RefTypeInfo& type);
// Reads that form: "none", "/Path" (the object, or its first component the reference accepts)
// or "/Path:ComponentType". False with the reason when nothing there fits.
bool ResolveReference(const engine::Scene& scene, std::string_view text,
                      const engine::RefTypeInfo& type, engine::ObjectHandle* target,
                      std::string* error);

// The object at `path` or nullptr; `error` then says which part of the path was not found.
engine::GameObject* FindObject(const engine::Scene& scene, std::string_view path,
                               std::string* error);

}  // namespace app::drive
