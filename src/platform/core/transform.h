#pragma once
// Position, rotation and scale in a parent/child tree. World values are computed from the
// chain of parents on demand: hierarchies here are shallow and this keeps writes cheap.
//
// Every write takes a stamp from its scene (lastChange), so a system that works something out
// from transforms (the physics bridge: where a collider sits in its body, whether the game
// moved a body) can tell it is still good without computing it again.
#include <cstdint>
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

  Vector3 localPosition() const { return local_.position; }
  Quaternion localRotation() const { return local_.rotation; }
  Vector3 localScale() const { return local_.scale; }
  void SetLocalPosition(Vector3 p) { Changing().position = p; }
  void SetLocalRotation(Quaternion q) { Changing().rotation = q; }
  void SetLocalScale(Vector3 s) { Changing().scale = s; }
  Vector3 localEulerAngles() const { return EulerAngles(local_.rotation); }
  void SetLocalEulerAngles(Vector3 degrees) { Changing().rotation = Euler(degrees); }

  // The scene's change stamp (Scene::changeStamp) taken by the last write of this transform's
  // local position, rotation, scale or parent (a write of the same value counts too); 0 if
  // never written.
  std::uint64_t lastChange() const { return lastChange_; }
  // The latest stamp of this transform and its parents up to, not including, `above` (up to
  // the root when null). When it is no later than the scene's stamp at some moment, none of
  // them was written or moved to another parent since: the chain is the same, and whatever
  // was worked out from their values then still holds.
  std::uint64_t LatestChangeUpTo(const Transform* above = nullptr) const;

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void SetPosition(Vector3 worldPosition);
  void SetRotation(Quaternion worldRotation);
  // Both at once, as SetPosition then SetRotation would leave them (one write: the physics
  // bridge puts every moving body back this way each step).
  void SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation);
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

  struct LocalPose {
    Vector3 position{0.f};
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    Vector3 scale{1.f};
  };
  // The one way to write the local values: it stamps the write.
  LocalPose& Changing() {
    Stamp();
    return local_;
  }
  void Stamp();

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  LocalPose local_;
  std::uint64_t lastChange_ = 0;
};

}  // namespace engine
