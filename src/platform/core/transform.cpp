/*
 * Stores a local pose per node and works out world values by recursing through parent_ to the
 * root, with nothing cached. World setters convert their argument into the parent's space and
 * store only the result. Writes of the local pose go through Changing(), which stamps them;
 * SetParent stamps as well, because LatestChangeUpTo takes the highest stamp along the chain.
 * parent_ and the parent's children_ mirror each other and must change together.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace engine {

// Parent, children and stamp keep their defaults, so the copy is in no child list until it is
// attached.
Transform::Transform(const Transform& other) : Component(other), local_(other.local_) {}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
  // Read while the old parent is still linked; after the detach these calls would return plain
  // local values.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  DetachFromParent();
  Stamp();  // what hangs below a new parent sits somewhere else even if its locals stay
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // Divides out the new parent's scale: world scale 6 under a parent of 2 stores 3. An axis
    // where the parent has 0 gets 0 instead of a division by zero.
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.f);
    Changing().scale = Vector3(ps.x != 0.f ? worldScale.x / ps.x : 0.f,
                          ps.y != 0.f ? worldScale.y / ps.y : 0.f,
                          ps.z != 0.f ? worldScale.z / ps.z : 0.f);
  }
  gameObject().OnParentChanged();
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty names are skipped, so "a//b" finds the same as "a/b", and an empty path returns this
    // transform.
    if (name.empty()) continue;
    const Transform* found = nullptr;
    for (const Transform* child : current->children_) {
      if (child->gameObject().name == name) {
        found = child;
        break;
      }
    }
    current = found;
  }
  return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = parent_; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(local_.position) : local_.position;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * local_.rotation : local_.rotation;
}

Vector3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * local_.scale : local_.scale;
}

void Transform::SetPosition(Vector3 worldPosition) {
  const Vector3 local = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
  Changing().position = local;
}

void Transform::SetRotation(Quaternion worldRotation) {
  // World rotation is parent * local, so the parent's inverse goes on the left; normalizing keeps
  // rounding errors out of the stored quaternion.
  const Quaternion local =
      parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * worldRotation) : worldRotation;
  Changing().rotation = local;
}

void Transform::SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation) {
  if (!parent_) {
    LocalPose& local = Changing();
    local.position = worldPosition;
    local.rotation = worldRotation;
    return;
  }
  const Vector3 position = parent_->InverseTransformPoint(worldPosition);
  const Quaternion rotation = glm::normalize(glm::inverse(parent_->rotation()) * worldRotation);
  LocalPose& local = Changing();
  local.position = position;
  local.rotation = rotation;
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  const Vector3 dir = worldTarget - position();
  // Closer than about 1e-6 there is no usable direction, so the rotation stays as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, worldUp));
}

void Transform::Rotate(Vector3 eulerDegrees) {
  const Quaternion turned = glm::normalize(local_.rotation * Euler(eulerDegrees));
  Changing().rotation = turned;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  const Vector3 inParent = local_.rotation * (local_.scale * local) + local_.position;
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the root down: with position 5 and scale 2 on x, world 7 gives (7 -
// 5) / 2 = 1.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  const Vector3 unrotated = glm::inverse(local_.rotation) * (inParent - local_.position);
  const Vector3 s = local_.scale;
  return Vector3(s.x != 0.f ? unrotated.x / s.x : 0.f, s.y != 0.f ? unrotated.y / s.y : 0.f,
                 s.z != 0.f ? unrotated.z / s.z : 0.f);
}

void Transform::Stamp() {
  lastChange_ = gameObject().scene().NextChangeStamp();
}

std::uint64_t Transform::LatestChangeUpTo(const Transform* above) const {
  std::uint64_t latest = 0;
  // An `above` that is not among the parents does not stop the walk, which then runs to the root.
  for (const Transform* t = this; t && t != above; t = t->parent_)
    latest = std::max(latest, t->lastChange_);
  return latest;
}

glm::mat4 Transform::localToWorldMatrix() const {
  // The rightmost factor applies first: scale, rotate, translate, the same order as
  // TransformPoint.
  glm::mat4 local = glm::translate(glm::mat4(1.f), local_.position) *
                    glm::mat4_cast(local_.rotation) * glm::scale(glm::mat4(1.f), local_.scale);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

}  // namespace engine
