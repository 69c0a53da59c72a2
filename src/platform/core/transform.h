#pragma once
// Position, rotation and scale in a parent/child tree. World values are computed from the
// chain of parents on demand: hierarchies here are shallow and this keeps writes cheap.
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class Transform final : public Component {
  ENGINE_COMPONENT(Transform)

 public:
  Transform() = default;
  // A copied transform keeps its local values; the copy's tree is rebuilt by Instantiate.
  Transform(const Transform& other);

  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world pose is kept, else the local one.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  Transform* GetChild(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  void SetLocalRotation(Quaternion q) { localRotation_ = q; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }
  Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(Vector3 degrees) { localRotation_ = Euler(degrees); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void SetPosition(Vector3 worldPosition);
  void SetRotation(Quaternion worldRotation);
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Euler(degrees)); }

  Vector3 forward() const { return rotation() * kForward; }
  Vector3 up() const { return rotation() * kUp; }
  Vector3 right() const { return rotation() * kRight; }
  void LookAt(Vector3 worldTarget, Vector3 worldUp = kUp);
  void Rotate(Vector3 eulerDegrees);  // about the local axes

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  // Local-to-world matrix (our convention).
  glm::mat4 localToWorldMatrix() const;

 private:
  friend class Scene;
  friend class GameObject;
  void DetachFromParent();

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0.f};
  Quaternion localRotation_{1.f, 0.f, 0.f, 0.f};
  Vector3 localScale_{1.f};
};

}  // namespace engine
