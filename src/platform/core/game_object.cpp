/*
 * Builds an object around its transform and passes each change of activity, parent or components
 * on to the owning scene.
 */
#include "platform/core/game_object.h"

#include "platform/core/scene.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene) {
  // The transform goes straight into slot 0 without Attach, so the scene isn't told of it here;
  // Scene::CloneHierarchy starts at index 1 for this reason.
  auto t = std::make_unique<Transform>();
  t->owner_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetLayerRecursively(int newLayer) {
  layer = newLayer;
  for (Transform* child : transform_->children()) child->gameObject().SetLayerRecursively(newLayer);
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  scene_->OnActiveChanged(*this);
}

void GameObject::OnParentChanged() { scene_->OnParentChanged(*this); }

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  // The reference is taken before the move empties the pointer. Owner and list entry must be in
  // place first, as the scene may wake a behaviour inside its call.
  Component& c = *component;
  components_.push_back(std::move(component));
  scene_->OnComponentAttached(c);
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
  for (const auto& c : components_)
    if (typeName == c->TypeName()) return c.get();
  return nullptr;
}

}  // namespace engine
