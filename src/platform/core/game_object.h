#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace engine {

class GameObject final : public Object {
 public:
  GameObject(Scene& scene, std::string objectName);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Scene& scene() const { return *scene_; }
  Transform& transform() const { return *transform_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs OnEnable/OnDisable, parents before children, on every object whose
  // activeInHierarchy changes.
  void SetActive(bool value);
  // Puts the object and everything below it on `newLayer` (what cameras draw and physics
  // meets goes by layer; a figure shown by one camera only lives on a layer of its own).
  void SetLayerRecursively(int newLayer);
  bool CompareTag(std::string_view t) const { return tag == t; }
  // True once Destroy was called on it or an ancestor (it goes at the end of the frame).
  bool destroyPending() const { return destroyPending_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* typed = ComponentCast<T>(c.get())) return typed;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (auto* typed = ComponentCast<T>(c.get())) found.push_back(typed);
    return found;
  }
  // Depth first, this object included.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_->children())
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The component of that type name (as ENGINE_COMPONENT declares it), for tools.
  Component* GetComponentByTypeName(std::string_view typeName) const;

 private:
  friend class Scene;
  friend class Transform;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* typed = ComponentCast<T>(c.get())) out.push_back(typed);
    for (Transform* child : transform_->children())
      child->gameObject().CollectInChildren(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> component);
  void OnParentChanged();

  Scene* scene_;
  Transform* transform_;
  std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool persistent_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
