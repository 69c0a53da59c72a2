/*
 * Owns the scene's objects and decides when the hooks of their behaviours run. OnComponentAttached
 * files each behaviour in the update lists, and changes of activity spread through OnActiveChanged
 * to ActivateBehaviour and DeactivateBehaviour. ActivateBehaviour queues Start, CallPendingStarts
 * runs it, and the update loops skip a behaviour until then. Destroy only marks or queues;
 * SweepDestroyed deletes and then carries out a requested scene load. The lists hold plain
 * pointers into what objects_ owns, so code that deletes a component must also take it out of
 * them.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <atomic>

#include "platform/services/log.h"

namespace engine {

// The callback captures `this`, so the scene must stay at one address while the listener is
// registered.
Scene::Scene()
    : pauseListener_(Application::AddPauseListener(
          [this](bool paused) { SendApplicationPause(paused); })) {
  HierarchyChanged();
}

void Scene::HierarchyChanged() {
  // One count for every scene of the process (worker threads included), so a scene made where
  // an old one stood never shows an old one's version.
  static std::atomic<std::uint64_t> versions{0};
  // Each call takes a number not used before, so a holder of an older number can tell that its
  // view is stale.
  hierarchyVersion_ = ++versions;
}

void Scene::SendApplicationPause(bool paused) {
  // Destroys wait for the end of the frame, so the list only grows while it is told; objects
  // made by a listener hear the next report.
  const std::size_t count = allBehaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = allBehaviours_[i];
    if (b && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
  }
}

Scene::~Scene() {
  // Stop sequences first: their frames may refer to objects about to go.
  for (auto& t : tasks_)
    if (t->root) t->root.destroy();
  tasks_.clear();
  // All objects go in a single DeleteObjects call, so each OnDestroy hook runs while the others
  // still exist.
  std::vector<GameObject*> all;
  for (auto& o : objects_) all.push_back(o.get());
  DeleteObjects(all);
}

// ---- creation -------------------------------------------------------------------------------

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& o = *objects_.back();
  HierarchyChanged();
  if (parent) {
    // Linked directly, without OnParentChanged: a new object has only its transform, so there is
    // no behaviour to wake and taking over the parent's activity is enough.
    o.transform_->parent_ = parent;
    parent->children_.push_back(o.transform_);
    o.activeInHierarchy_ = parent->gameObject().activeInHierarchy();
  }
  return o;
}

std::size_t Scene::IndexOf(const Component& component) {
  const auto& list = component.gameObject().components();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &component) return i;
  // A component missing from its owner's list also gives 0, the transform's slot.
  return 0;
}

// Copies one object and then its children depth first, so `created` lists parents before children.
// `remap` gathers the slot index of each original with the handle of its copy. References in the
// copies still point at the originals until Instantiate re-points them.
GameObject& Scene::CloneHierarchy(const GameObject& original, Transform* parent,
                                  std::map<std::uint32_t, ObjectHandle>& remap,
                                  std::vector<GameObject*>& created) {
  objects_.push_back(std::make_unique<GameObject>(*this, original.name));
  GameObject& copy = *objects_.back();
  copy.tag = original.tag;
  copy.layer = original.layer;
  copy.activeSelf_ = original.activeSelf_;
  copy.activeInHierarchy_ = false;  // activation runs once the whole copy exists
  // The index alone is enough as a key, since two live objects never share a slot.
  remap[original.handle().index] = copy.handle();

  Transform& t = *copy.transform_;
  // Copies the local values, so under another parent the world pose may differ; Instantiate
  // restores it on request.
  t.Changing() = original.transform_->local_;
  remap[original.transform_->handle().index] = t.handle();
  if (parent) {
    t.parent_ = parent;
    parent->children_.push_back(&t);
  }
  // Starts at 1 because the GameObject constructor has already made the transform.
  for (std::size_t i = 1; i < original.components_.size(); ++i) {
    std::unique_ptr<Component> c = original.components_[i]->Clone();
    remap[original.components_[i]->handle().index] = c->handle();
    c->owner_ = &copy;
    copy.components_.push_back(std::move(c));
  }
  created.push_back(&copy);
  for (Transform* child : original.transform_->children_)
    CloneHierarchy(child->gameObject(), &t, remap, created);
  return copy;
}

namespace {
// Re-points every reference that targets the original hierarchy to the matching copy.
class RefRemapper final : public FieldVisitorBase {
 public:
  explicit RefRemapper(const std::map<std::uint32_t, ObjectHandle>& remap) : remap_(remap) {}
  void FieldRef(const char*, RefBase& ref, const RefTypeInfo&) override { Remap(ref); }
  void FieldRefList(const char*, RefListAccess& list) override {
    for (std::size_t i = 0; i < list.size(); ++i) Remap(list.at(i));
  }

 private:
  void Remap(RefBase& ref) const {
    // A dead handle must stay dead: its slot index may since have been reused by an object of the
    // original, and the lookup below goes by index without the generation.
    if (!ref.object()) return;
    auto it = remap_.find(ref.handle().index);
    // A target outside the copied hierarchy isn't in the map, so the copy goes on sharing it with
    // the original.
    if (it != remap_.end()) ref.SetHandle(it->second);
  }
  const std::map<std::uint32_t, ObjectHandle>& remap_;
};
}  // namespace

// Works in phases: build the whole copy, place it, re-point its references, register its
// components, and only then wake it. References can't be re-pointed earlier, as one may target an
// object cloned later. Awake therefore finds a complete hierarchy that refers to itself.
GameObject& Scene::Instantiate(const GameObject& original, Transform* parent,
                               bool worldPositionStays) {
  std::map<std::uint32_t, ObjectHandle> remap;
  std::vector<GameObject*> created;
  GameObject& copy = CloneHierarchy(original, parent, remap, created);
  if (worldPositionStays && parent) {
    copy.transform_->SetPosition(original.transform_->position());
    copy.transform_->SetRotation(original.transform_->rotation());
  }
  RefRemapper remapper(remap);
  for (GameObject* o : created)
    for (std::size_t i = 1; i < o->components_.size(); ++i) o->components_[i]->VisitFields(remapper);
  // The copies are still inactive here, so OnComponentAttached registers them without waking any.
  for (GameObject* o : created)
    for (auto& c : o->components_) OnComponentAttached(*c);
  // Awake and OnEnable for the copy, parents before children.
  OnActiveChanged(copy);
  return copy;
}

void Scene::OnComponentAttached(Component& component) {
  HierarchyChanged();
  if (component.IsBehaviour()) {
    auto& b = static_cast<Behaviour&>(component);
    allBehaviours_.push_back(&b);
    // The mask is read at attach time, so a later change of it would not move the behaviour
    // between lists.
    const HookMask hooks = b.Hooks();
    if (hooks & kHookUpdate) updateList_.push_back(&b);
    if (hooks & kHookFixedUpdate) fixedUpdateList_.push_back(&b);
    if (hooks & kHookLateUpdate) lateUpdateList_.push_back(&b);
  }
  // The systems hear of the component before its Awake can run below.
  ForEachSystem([&](SceneSystem& s) { s.OnComponentAttached(component); });
  // A component added to an active object wakes at once (a copy wakes in Instantiate).
  if (component.IsBehaviour() && component.gameObject().activeInHierarchy())
    ActivateBehaviour(static_cast<Behaviour&>(component));
}

// ---- activation -----------------------------------------------------------------------------

void Scene::OnParentChanged(GameObject& object) {
  // The systems are told even when activity stays the same; the pass after it brings the subtree
  // in line with the new parent.
  ForEachSystem([&](SceneSystem& s) { s.OnParentChanged(object); });
  OnActiveChanged(object);
}

void Scene::OnActiveChanged(GameObject& root) {
  HierarchyChanged();
  // First settle the new state of the whole subtree, then run the hooks in pre-order, so a
  // hook sees its children already in their new state.
  std::vector<GameObject*> changed;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    const Transform* p = o->transform_->parent_;
    // Parents are popped before their children, so the parent's flag is already settled when it is
    // read here.
    const bool now = o->activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    // An unchanged object ends the walk down its branch, since nothing below it can differ. If a
    // root is switched off and its child was already off by its own flag, that child and all below
    // it are skipped. The root itself is always processed.
    if (now == o->activeInHierarchy_ && o != &root) continue;
    const bool was = o->activeInHierarchy_;
    o->activeInHierarchy_ = now;
    if (now != was) ForEachSystem([&](SceneSystem& s) { s.OnActivityChanged(*o); });
    if (now != was || o == &root) changed.push_back(o);
    auto& kids = o->transform_->children_;
    // Pushed in reverse, so the first child is popped first and the order is pre-order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  for (GameObject* o : changed) {
    // The flag is read afresh, because a hook of an earlier object may have switched this one
    // meanwhile.
    if (o->activeInHierarchy_) {
      // Goes by index and reads the size each time, as a hook may add components and make the
      // vector reallocate.
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        // The flag is tested again for each component: the Awake or OnEnable of the one before may
        // have switched the object off.
        if (c->IsBehaviour() && o->activeInHierarchy_) ActivateBehaviour(static_cast<Behaviour&>(*c));
      }
    } else {
      StopSequencesOfObject(*o);
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->IsBehaviour()) DeactivateBehaviour(static_cast<Behaviour&>(*c));
      }
    }
  }
}

// May be called repeatedly: the flags let Awake run once in a lifetime, OnEnable once per enabled
// stretch, and Start wait in the queue once at a time. Awake runs even for a disabled behaviour,
// while OnEnable and Start wait until it is enabled.
void Scene::ActivateBehaviour(Behaviour& b) {
  if (!b.awoken_) {
    // Set before the call, so that Awake switching its own object off and on doesn't run it a
    // second time.
    b.awoken_ = true;
    b.Awake();
  }
  // Tested after Awake, which may have disabled the behaviour or destroyed its object.
  if (b.enabled_ && !b.enableCalled_ && b.gameObject().activeInHierarchy_ &&
      !b.gameObject().destroyPending_) {
    b.enableCalled_ = true;
    b.OnEnable();
    if (!b.started_ && !b.startQueued_) {
      b.startQueued_ = true;
      pendingStarts_.push_back(&b);
    }
  }
}

void Scene::DeactivateBehaviour(Behaviour& b) {
  // Pairs each OnDisable with an earlier OnEnable, so callers needn't check whether the behaviour
  // was ever enabled.
  if (!b.enableCalled_) return;
  b.enableCalled_ = false;
  b.OnDisable();
}

void Scene::OnBehaviourEnabledChanged(Behaviour& b) {
  // On an inactive object the changed flag is enough; ActivateBehaviour reads it when the object
  // becomes active.
  if (!b.gameObject().activeInHierarchy_) return;
  if (b.enabled_)
    ActivateBehaviour(b);
  else
    DeactivateBehaviour(b);
}

// ---- destruction ----------------------------------------------------------------------------

void Scene::Destroy(GameObject& object) {
  if (object.destroyPending_) return;
  // Marks the whole subtree at once, so the update loops skip it from now on although its memory
  // stays until SweepDestroyed.
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroyPending_ = true;
    for (Transform* child : o->transform_->children_) stack.push_back(&child->gameObject());
  }
  // Only the top object is queued, because the sweep collects its victims by their mark; the queue
  // just shows that there is work.
  destroyQueue_.push_back(&object);
}

void Scene::Destroy(Component& component) {
  if (dynamic_cast<Transform*>(&component)) {  // a transform goes with its object
    Destroy(component.gameObject());
    return;
  }
  componentDestroyQueue_.push_back(&component);
}

// Deletes the subtree before returning. The behaviour lists shrink here, so this belongs outside
// the loops of CallEach and SendApplicationPause, which fix their count at the start.
void Scene::DestroyImmediate(GameObject& object) {
  std::vector<GameObject*> doomed;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    doomed.push_back(o);
    for (Transform* child : o->transform_->children_) stack.push_back(&child->gameObject());
  }
  DeleteObjects(std::move(doomed));
}

// Runs in passes whose order matters: hooks, unlinking, removal from the lists, and last the
// release of the objects.
void Scene::DeleteObjects(std::vector<GameObject*> doomed) {
  if (doomed.empty()) return;
  HierarchyChanged();
  // Goodbye hooks first, while every object still exists.
  for (GameObject* o : doomed) {
    StopSequencesOfObject(*o);
    for (auto& c : o->components_) {
      if (!c->IsBehaviour()) continue;
      auto& b = static_cast<Behaviour&>(*c);
      DeactivateBehaviour(b);
      // A behaviour that never woke, such as one on an object that was never active, gets no
      // OnDestroy.
      if (b.awoken_) b.OnDestroy();
    }
  }
  for (GameObject* o : doomed) {
    for (auto& c : o->components_)
      ForEachSystem([&](SceneSystem& s) { s.OnComponentDetached(*c); });
    o->transform_->DetachFromParent();
    // Cuts the link from the other side too: a child that isn't doomed becomes a root instead of
    // pointing at a deleted parent.
    for (Transform* child : o->transform_->children_) child->parent_ = nullptr;
    o->transform_->children_.clear();
  }
  // Sorted by address for the binary search. This has to follow the hook pass, which goes by the
  // caller's order.
  std::sort(doomed.begin(), doomed.end());
  auto isDoomed = [&](const GameObject* o) {
    return std::binary_search(doomed.begin(), doomed.end(), o);
  };
  auto ownerDoomed = [&](const Behaviour* b) { return b && isDoomed(&b->gameObject()); };
  // Must come before the objects are released, because ownerDoomed reads the owner through each
  // behaviour.
  for (auto* list : {&allBehaviours_, &updateList_, &fixedUpdateList_, &lateUpdateList_,
                     &pendingStarts_})
    list->erase(std::remove_if(list->begin(), list->end(), ownerDoomed), list->end());
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [&](const std::unique_ptr<GameObject>& o) { return isDoomed(o.get()); }),
                 objects_.end());
}

void Scene::SweepDestroyed() {
  if (!componentDestroyQueue_.empty()) {
    // Moved out first, as the hooks below may queue more components while this loop runs.
    auto queue = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Component* c : queue) {
      GameObject& o = c->gameObject();
      // The object pass below takes this component along with its object, so its hooks run there
      // and not twice.
      if (o.destroyPending_) continue;
      auto it = std::find_if(o.components_.begin(), o.components_.end(),
                             [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
      if (it == o.components_.end()) continue;
      if (c->IsBehaviour()) {
        auto* b = static_cast<Behaviour*>(c);
        StopSequencesOf(*b);
        DeactivateBehaviour(*b);
        if (b->awoken_) b->OnDestroy();
        for (auto* list : {&allBehaviours_, &updateList_, &fixedUpdateList_, &lateUpdateList_,
                           &pendingStarts_})
          list->erase(std::remove(list->begin(), list->end(), b), list->end());
      }
      ForEachSystem([&](SceneSystem& s) { s.OnComponentDetached(*c); });
      o.components_.erase(it);
      HierarchyChanged();
    }
  }
  // Repeats because an OnDestroy hook may destroy further objects; those go in this same sweep.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    std::vector<GameObject*> doomed;
    // Collecting by mark picks up the descendants that Destroy didn't queue.
    for (auto& o : objects_)
      if (o->destroyPending_) doomed.push_back(o.get());
    DeleteObjects(std::move(doomed));
  }
  if (!pendingSceneLoad_.empty()) {
    // The request is cleared before the load, so a builder that calls LoadScene sets a new one for
    // the next sweep.
    std::string name = std::move(pendingSceneLoad_);
    pendingSceneLoad_.clear();
    LoadSceneNow(name);
  }
}

// ---- scene loading --------------------------------------------------------------------------

void Scene::DontDestroyOnLoad(GameObject& object) {
  // The mark goes on the root, the only place LoadSceneNow looks, so keeping one child keeps its
  // whole tree.
  Transform* t = &object.transform();
  while (t->parent()) t = t->parent();
  t->gameObject().persistent_ = true;
}

void Scene::RegisterSceneBuilder(std::string sceneName, SceneBuilder builder) {
  builders_[std::move(sceneName)] = std::move(builder);
}

// Just stores the name, so a hook may call it while objects are in use. Of several requests before
// the sweep, the last one wins.
void Scene::LoadScene(std::string sceneName) { pendingSceneLoad_ = std::move(sceneName); }

void Scene::LoadSceneNow(const std::string& sceneName) {
  auto it = builders_.find(sceneName);
  // Checked before anything is deleted, so an unknown name leaves the current scene as it is.
  if (it == builders_.end()) {
    Log::Error("Scene '" + sceneName + "' couldn't be loaded: no such scene");
    return;
  }
  std::vector<GameObject*> doomed;
  for (auto& o : objects_) {
    const Transform* t = o->transform_;
    while (t->parent_) t = t->parent_;
    if (!t->gameObject().persistent_) doomed.push_back(o.get());
  }
  DeleteObjects(std::move(doomed));
  // Set before the builder runs, so the builder already sees the new name.
  activeSceneName_ = sceneName;
  it->second(*this);
}

std::vector<GameObject*> Scene::rootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& o : objects_)
    if (!o->transform_->parent_) roots.push_back(o.get());
  return roots;
}

// The first segment names a root and Transform::Find resolves the rest: "/Hud/Score" looks for a
// root "Hud", then for "Score" from there. If several roots share the name, the next is tried when
// the rest isn't found.
GameObject* Scene::FindPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const auto& o : objects_) {
    if (o->transform_->parent_ || o->name != rootName || o->destroyPending_) continue;
    if (rest.empty()) return o.get();
    if (Transform* t = o->transform_->Find(rest)) return &t->gameObject();
  }
  return nullptr;
}

// ---- systems --------------------------------------------------------------------------------

void Scene::ForEachSystem(const std::function<void(SceneSystem&)>& fn) {
  // Systems that aren't set are skipped; the others are always told in this order.
  if (physics_) fn(*physics_);
  if (navigation_) fn(*navigation_);
  if (interface_) fn(*interface_);
}

// Nothing here replays earlier attachments to the new system.
void Scene::SetPhysics(std::unique_ptr<PhysicsSystem> system) { physics_ = std::move(system); }
void Scene::SetNavigation(std::unique_ptr<NavigationSystem> system) {
  navigation_ = std::move(system);
}
void Scene::SetInterface(std::unique_ptr<InterfaceSystem> system) {
  interface_ = std::move(system);
}

// ---- per-frame hooks ------------------------------------------------------------------------

void Scene::CallPendingStarts() {
  if (pendingStarts_.empty()) return;
  // Moved out so that a behaviour enabled by one of these Start calls joins a fresh list and waits
  // for the next call.
  auto pending = std::move(pendingStarts_);
  pendingStarts_.clear();
  for (Behaviour* b : pending) {
    // Cleared before the checks, or a behaviour skipped below could never be queued again.
    b->startQueued_ = false;
    if (b->started_) continue;
    if (!b->isActiveAndEnabled()) continue;  // queued again when it is enabled
    b->started_ = true;
    b->Start();
  }
}

namespace {
template <class Call>
void CallEach(const std::vector<Behaviour*>& list, Call call) {
  // Index loop up to the size at the start: a behaviour created during the loop waits for
  // the next frame, and the vector may grow while we walk it.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    // Tested right before each call, since a hook earlier in the loop may have disabled or
    // destroyed this behaviour. Destroy leaves the pointer valid until the sweep.
    if (b->started() && b->isActiveAndEnabled() && !b->gameObject().destroyPending()) call(*b);
  }
}
}  // namespace

void Scene::CallFixedUpdates() { CallEach(fixedUpdateList_, [](Behaviour& b) { b.FixedUpdate(); }); }
void Scene::CallUpdates() { CallEach(updateList_, [](Behaviour& b) { b.Update(); }); }
void Scene::CallLateUpdates() { CallEach(lateUpdateList_, [](Behaviour& b) { b.LateUpdate(); }); }

}  // namespace engine
