#pragma once
// The scene owns every object. Creation order is the order of every per-frame hook; Destroy is
// deferred to the end of the frame (loops over cats may be running when a cat is removed).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/core/systems.h"
#include "platform/services/application.h"

namespace engine {

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  // Deep copy of a hierarchy, state included. References inside the copy that point into the
  // original hierarchy are re-pointed to the copy; references outside stay as they are.
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                          bool worldPositionStays = false);
  // Copies the component's whole object and returns the matching component of the copy.
  template <class T>
  T& Instantiate(const T& component, Transform* parent = nullptr) {
    GameObject& copy = Instantiate(component.gameObject(), parent);
    return static_cast<T&>(*copy.components()[IndexOf(component)]);
  }
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Destroys right away (scene unload, tests); never call it from inside a hook.
  void DestroyImmediate(GameObject& object);

  // Kept when another scene is loaded (applies to root objects).
  void DontDestroyOnLoad(GameObject& object);
  using SceneBuilder = std::function<void(Scene&)>;
  void RegisterSceneBuilder(std::string sceneName, SceneBuilder builder);
  // Replaces every object not kept across loads by the named scene, at the end of the frame.
  void LoadScene(std::string sceneName);
  // Loads at once (start of a run, tests).
  void LoadSceneNow(const std::string& sceneName);
  const std::string& activeSceneName() const { return activeSceneName_; }

  std::vector<GameObject*> rootObjects() const;
  // Changes whenever an object comes or goes, is switched on or off or moves to another
  // parent, or a component comes or goes (not when a behaviour is enabled or disabled); never
  // the same value in two scenes. What is worked out from the shape of the hierarchy (the
  // interface's canvases) keeps while it stays the same.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  // Counts the writes to this scene's transforms: each takes the next value
  // (Transform::lastChange), so a transform stamped later than a moment was written after it.
  std::uint64_t changeStamp() const { return changeStamp_; }
  // An object by path of names from the root ("/GameManager", "/Canvas/StartButton").
  GameObject* FindPath(std::string_view path) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (o->destroyPending() || (!includeInactive && !o->activeInHierarchy())) continue;
      if (T* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  std::size_t objectCount() const { return objects_.size(); }

  // The frame, in its fixed order (frame.cpp).
  void RunFrame(double unscaledSeconds);
  // Drawing, between LateUpdate and the destroys (desktop only).
  std::function<void(Scene&)> render;

  void SetPhysics(std::unique_ptr<PhysicsSystem> system);
  void SetNavigation(std::unique_ptr<NavigationSystem> system);
  void SetInterface(std::unique_ptr<InterfaceSystem> system);
  PhysicsSystem* physics() const { return physics_.get(); }
  NavigationSystem* navigation() const { return navigation_.get(); }
  InterfaceSystem* interface() const { return interface_.get(); }

  // The application went to the background (true) or came back (false): every active and
  // enabled behaviour hears it through OnApplicationPause, in creation order. Each scene
  // listens to Application::RaisePause from its construction, so the front end's report
  // reaches the game at the moment it is made, between two frames.
  void SendApplicationPause(bool paused);

  // Sequences (used through Behaviour::StartSequence).
  SequenceId StartSequence(Behaviour& owner, Sequence sequence);
  void StopSequence(SequenceId id);
  void StopSequencesOf(const Behaviour& owner);
  std::size_t runningSequenceCount() const;

  // Phases of the frame, public for the frame function and for tests that step by phase.
  void CallPendingStarts();
  void CallFixedUpdates();
  void CallUpdates();
  void ResumeSequences();
  void CallLateUpdates();
  void SweepDestroyed();
  template <class Fn>
  void ForEachBehaviour(Fn&& fn) const {
    for (Behaviour* b : allBehaviours_)
      if (b) fn(*b);
  }

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Transform;
  std::uint64_t NextChangeStamp() { return ++changeStamp_; }

  static std::size_t IndexOf(const Component& component);
  void HierarchyChanged();
  void OnComponentAttached(Component& component);
  void OnActiveChanged(GameObject& object);
  void OnParentChanged(GameObject& object);
  void ActivateBehaviour(Behaviour& b);
  void DeactivateBehaviour(Behaviour& b);
  void OnBehaviourEnabledChanged(Behaviour& b);
  void StopSequencesOfObject(const GameObject& object);
  void DeleteObjects(std::vector<GameObject*> doomed);
  void ForEachSystem(const std::function<void(SceneSystem&)>& fn);
  GameObject& CloneHierarchy(const GameObject& original, Transform* parent,
                             std::map<std::uint32_t, ObjectHandle>& remap,
                             std::vector<GameObject*>& created);

  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
  std::vector<Behaviour*> allBehaviours_;
  std::vector<Behaviour*> updateList_, fixedUpdateList_, lateUpdateList_;
  std::vector<Behaviour*> pendingStarts_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  bool listsDirty_ = false;

  std::vector<std::unique_ptr<SequenceTask>> tasks_;
  std::uint64_t nextSequenceId_ = 1;

  std::map<std::string, SceneBuilder, std::less<>> builders_;
  std::string activeSceneName_;
  std::string pendingSceneLoad_;

  std::unique_ptr<PhysicsSystem> physics_;
  std::unique_ptr<NavigationSystem> navigation_;
  std::unique_ptr<InterfaceSystem> interface_;
  double fixedAccumulator_ = 0.0;
  std::uint64_t hierarchyVersion_ = 0;
  std::uint64_t changeStamp_ = 0;
  Application::PauseListenerToken pauseListener_;
};

}  // namespace engine
