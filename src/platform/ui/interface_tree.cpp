#include "platform/ui/interface_tree.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/core/scene.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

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

// Folds values into a hash, eight bytes at a time: it runs over every object of every canvas
// each frame. Each step is a bijection of the state, so changing any one value always changes
// the hash.
class Fingerprint {
 public:
  template <class T>
  void Add(const T& value) {
    AddBytes(reinterpret_cast<const unsigned char*>(&value), sizeof(T));
  }
  void Add(const std::string& text) {
    Add(text.size());
    AddBytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  }
  std::uint64_t value() const { return hash_ == 0 ? 1 : hash_; }

 private:
  void AddBytes(const unsigned char* bytes, std::size_t count) {
    for (; count >= 8; bytes += 8, count -= 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes, 8);
      Mix(word);
    }
    if (count > 0) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes, count);
      Mix(word ^ (std::uint64_t{count} << 56));
    }
  }
  void Mix(std::uint64_t word) {
    hash_ = (std::rotl(hash_, 5) ^ word) * 0x9E3779B97F4A7C15ull;
  }

  std::uint64_t hash_ = 14695981039346656037ull;
};

void AddComponentInputs(Component& component, Fingerprint& f) {
  if (const RectTransform* r = ComponentCast<RectTransform>(&component)) {
    f.Add(r->anchorMin);
    f.Add(r->anchorMax);
    f.Add(r->anchoredPosition);
    f.Add(r->sizeDelta);
    f.Add(r->pivot);
    return;
  }
  if (const Text* text = ComponentCast<Text>(&component)) {
    f.Add(text->text);
    f.Add(text->fontSize);
    f.Add(text->fontStyle);
    f.Add(text->richText);
    f.Add(text->alignment);
    f.Add(text->horizontalOverflow);
    f.Add(text->verticalOverflow);
    f.Add(text->lineSpacing);
    f.Add(text->enabled());
  }
  if (const Image* image = ComponentCast<Image>(&component)) {
    f.Add(image->sprite.get());
    f.Add(image->preserveAspect);
    f.Add(image->enabled());
  }
  if (const LayoutElement* e = ComponentCast<LayoutElement>(&component)) {
    f.Add(e->ignoreLayout);
    f.Add(e->minWidth);
    f.Add(e->minHeight);
    f.Add(e->preferredWidth);
    f.Add(e->preferredHeight);
    f.Add(e->flexibleWidth);
    f.Add(e->flexibleHeight);
    f.Add(e->enabled());
  }
  if (const HorizontalOrVerticalLayoutGroup* g = ComponentCast<HorizontalOrVerticalLayoutGroup>(&component)) {
    f.Add(g->padding);
    f.Add(g->childAlignment);
    f.Add(g->spacing);
    f.Add(g->childForceExpandWidth);
    f.Add(g->childForceExpandHeight);
    f.Add(g->childControlWidth);
    f.Add(g->childControlHeight);
    f.Add(g->enabled());
  }
  if (const ContentSizeFitter* fitter = ComponentCast<ContentSizeFitter>(&component)) {
    f.Add(fitter->horizontalFit);
    f.Add(fitter->verticalFit);
    f.Add(fitter->enabled());
  }
  // What a control's tint follows: its state (the pointer's, its own, the groups' above) and
  // the colour it tints, which settling puts back if the game wrote it.
  if (const CanvasGroup* group = ComponentCast<CanvasGroup>(&component)) {
    f.Add(group->enabled());
    f.Add(group->interactable);
    f.Add(group->ignoreParentGroups);
  }
  if (const Selectable* selectable = ComponentCast<Selectable>(&component)) {
    f.Add(selectable->currentSelectionState());
    f.Add(selectable->transition);
    f.Add(selectable->colors);
    f.Add(selectable->enabled());
    if (const Graphic* target = selectable->targetGraphic.get()) {
      f.Add(target);
      f.Add(target->color);
    }
  }
}

// Everything of a subtree that its layout reads or writes: rectangles, Transforms, texts,
// pictures, layout settings and which objects are on. Equal before and after a frame means
// settling it again would change nothing.
// `placedByLayout` is false for the Transform of a world-space root canvas: the game places
// and turns it (a label over a cat turns to the camera every frame), and nothing of its layout
// reads it or writes it.
void AddLayoutInputs(GameObject& object, Fingerprint& f, bool placedByLayout = true) {
  f.Add(object.activeSelf());
  if (!object.activeSelf()) return;
  const Transform& t = object.transform();
  if (placedByLayout) {
    f.Add(t.localPosition());
    f.Add(t.localRotation());
    f.Add(t.localScale());
  }
  // In component order, each kind the layout or a tint reads.
  for (const auto& component : object.components()) AddComponentInputs(*component, f);
  f.Add(t.childCount());
  for (Transform* child : t.children()) AddLayoutInputs(child->gameObject(), f);
}

std::uint64_t LayoutFingerprint(Canvas& root) {
  Fingerprint f;
  f.Add(root.renderMode);
  f.Add(root.canvasSize());  // follows the screen
  f.Add(root.scaleFactor());
  AddLayoutInputs(root.gameObject(), f,
                  /*placedByLayout=*/root.renderMode != Canvas::RenderMode::kWorldSpace);
  return f.value();
}

}  // namespace

std::vector<Canvas*> RootCanvasesInDrawOrder(Scene& scene, bool includeDisabled) {
  // Finding them walks the whole scene, which is the same from one frame to the next but for a
  // few frames of a match: they are found again only when the hierarchy changed. Whether each
  // is enabled and its sortingOrder are read afresh on every call.
  struct Found {
    std::uint64_t hierarchyVersion = 0;
    std::vector<Canvas*> canvases;  // in hierarchy order, disabled ones too
  };
  // Per thread, so worlds played on several threads never share it; versions are never the
  // same in two scenes.
  thread_local Found cache;
  if (cache.hierarchyVersion != scene.hierarchyVersion()) {
    cache.canvases.clear();
    for (GameObject* root : scene.rootObjects())
      FindRootCanvases(*root, /*includeDisabled=*/true, cache.canvases);
    cache.hierarchyVersion = scene.hierarchyVersion();
  }
  std::vector<Canvas*> found;
  found.reserve(cache.canvases.size());
  for (Canvas* canvas : cache.canvases)
    if (includeDisabled || canvas->enabled()) found.push_back(canvas);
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
  // Most frames change nothing the layout reads (a label floating over each cat, a menu
  // nobody touches): a canvas unchanged since it last settled is skipped. Pointer events,
  // a new text, a size, an activation, a control's state all change its fingerprint.
  if (root.settledFingerprint.value != 0 && LayoutFingerprint(root) == root.settledFingerprint.value)
    return;
  RectTransform& rect = RectTransformOf(root.gameObject());
  // First take in Transforms the game moved itself, then lay out, then mirror the result.
  rect.RefreshSubtree();
  LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
  WalkCanvas(root, [](const InterfaceVisit& visit) {
    for (Selectable* selectable : visit.object.GetComponents<Selectable>())
      selectable->ApplyTransition();
  });
  root.settledFingerprint.value = LayoutFingerprint(root);
}

void SettleInterface(Scene& scene) {
  for (Canvas* canvas : RootCanvasesInDrawOrder(scene)) SettleCanvas(*canvas);
}

}  // namespace engine
