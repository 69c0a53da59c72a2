#include "platform/ui/interface_tree.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace engine {

namespace {

void FindRootCanvases(GameObject& object, bool includeDisabled, std::vector<Canvas*>& found) {
  if (!object.activeInHierarchy()) return;
  if (Canvas* canvas = object.GetComponent<Canvas>()) {
    // Everything below belongs to this canvas, inner canvases included.
    if (includeDisabled || canvas->enabled()) found.push_back(canvas);
    return;
  }
  for (Transform* child : object.transform().children())
    FindRootCanvases(child->gameObject(), includeDisabled, found);
}

CanvasGroupState WithGroupsOf(const GameObject& object, CanvasGroupState state) {
  const std::vector<CanvasGroup*> groups = object.GetComponents<CanvasGroup>();
  for (const CanvasGroup* group : groups)
    if (group->enabled() && group->ignoreParentGroups) state = CanvasGroupState{};
  for (const CanvasGroup* group : groups) {
    if (!group->enabled()) continue;
    state.alpha *= Clamp01(group->alpha);
    state.interactable = state.interactable && group->interactable;
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
  }
  return state;
}

void Walk(GameObject& object, CanvasGroupState inherited, bool isRoot,
          const std::function<void(const InterfaceVisit&)>& visit) {
  if (!object.activeInHierarchy()) return;
  RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect) return;
  if (!isRoot)
    if (const Canvas* inner = object.GetComponent<Canvas>(); inner && !inner->enabled()) return;
  const CanvasGroupState state = WithGroupsOf(object, inherited);
  visit(InterfaceVisit{object, *rect, state});
  for (Transform* child : object.transform().children())
    Walk(child->gameObject(), state, false, visit);
}

}  // namespace

std::vector<Canvas*> RootCanvasesInDrawOrder(Scene& scene, bool includeDisabled) {
  std::vector<Canvas*> found;
  for (GameObject* root : scene.rootObjects()) FindRootCanvases(*root, includeDisabled, found);
  std::stable_sort(found.begin(), found.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return found;
}

void WalkCanvas(Canvas& root, const std::function<void(const InterfaceVisit&)>& visit) {
  const Transform* parent = root.transform().parent();
  const CanvasGroupState above =
      parent ? EffectiveGroupState(parent->gameObject()) : CanvasGroupState{};
  Walk(root.gameObject(), above, true, visit);
}

void SettleCanvas(Canvas& root) {
  RectTransform& rect = RectTransformOf(root.gameObject());
  // First take in Transforms the game moved itself, then lay out, then mirror the result.
  rect.RefreshSubtree();
  LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
  WalkCanvas(root, [](const InterfaceVisit& visit) {
    for (Selectable* selectable : visit.object.GetComponents<Selectable>())
      selectable->ApplyTransition();
  });
}

void SettleInterface(Scene& scene) {
  for (Canvas* canvas : RootCanvasesInDrawOrder(scene)) SettleCanvas(*canvas);
}

}  // namespace engine
