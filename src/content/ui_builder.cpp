/*
 * Assembles interface objects for the scene builders by layering small helpers. MakeElement
 * creates a child object and copies an Anchors value onto its layout rectangle; MakeImage and
 * MakeText build on it by adding one graphic, and MakeButton combines both. The canvas comes
 * first, because every element needs a parent object. The panel and circle pictures are built once
 * per process and shared by all their users.
 */
#include "content/remembered_pictures.h"
#include "content/ui_builder.h"

#include <memory>

#include "content/procedural/sprites.h"

namespace content::ui {

engine::SharedImage PanelSprite() {
  // The static is filled on the first call only. The procedural:: qualifier matters: without it
  // the name would resolve to this function and call itself.
  static const engine::SharedImage panel =
      std::make_shared<const engine::ImageData>(procedural::PanelSprite());
  return panel;
}

engine::SharedImage IconSprite(procedural::IconKind kind, int size) {
  // The key holds both kind and size because the drawn picture depends on both; the same icon at
  // 96 and 200 must not share an entry.
  return RememberedPicture(PictureKey("icon", kind, size),
                           [&] { return procedural::Icon(kind, size); });
}

engine::SharedImage CircleSprite() {
  static const engine::SharedImage circle =
      std::make_shared<const engine::ImageData>(procedural::CircleSprite());
  return circle;
}

engine::GameObject& MakeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder,
                               engine::Transform* parent) {
  engine::GameObject& object = scene.CreateGameObject(name, parent);
  auto& canvas = object.AddComponent<engine::Canvas>();
  canvas.sortingOrder = sortingOrder;
  auto& scaler = object.AddComponent<engine::CanvasScaler>();
  scaler.referenceResolution = {720.f, 1280.f};
  scaler.matchWidthOrHeight = 0.5f;
  return object;
}

engine::GameObject& MakeElement(engine::Scene& scene, engine::GameObject& parent,
                                const std::string& name, const Anchors& anchors) {
  engine::GameObject& object = scene.CreateGameObject(name, &parent.transform());
  engine::RectTransform& rect = engine::RectTransformOf(object);
  rect.anchorMin = anchors.min;
  rect.anchorMax = anchors.max;
  rect.anchoredPosition = anchors.position;
  // The size adds to the span between the anchors: Fill() spans 0 to 1 with size 0 and so covers
  // the parent, while At() has equal anchors, so {200, 200} is the full size.
  rect.sizeDelta = anchors.size;
  rect.pivot = anchors.pivot;
  return object;
}

engine::Image& MakeImage(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                         const Anchors& anchors, engine::Color color, engine::SharedImage sprite) {
  engine::GameObject& object = MakeElement(scene, parent, name, anchors);
  auto& image = object.AddComponent<engine::Image>();
  image.color = color;
  image.sprite = std::move(sprite);
  return image;
}

engine::Text& MakeText(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                       const Anchors& anchors, const std::string& text, int fontSize,
                       engine::Color color, engine::TextAnchor alignment) {
  engine::GameObject& object = MakeElement(scene, parent, name, anchors);
  auto& label = object.AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = alignment;
  // Text takes no pointer hits, so a label lying over a button's face does not block its presses.
  label.raycastTarget = false;
  return label;
}

engine::Button& MakeButton(engine::Scene& scene, engine::GameObject& parent,
                           const std::string& name, const Anchors& anchors,
                           const std::string& label, engine::Color color, int fontSize) {
  // The button shares the object of its face image, and the label is a child stretched over it;
  // `color` tints the face only, leaving the label at MakeText's default white.
  engine::Image& face = MakeImage(scene, parent, name, anchors, color, PanelSprite());
  auto& button = face.gameObject().AddComponent<engine::Button>();
  MakeText(scene, face.gameObject(), "Label", Anchors::Fill(), label, fontSize);
  return button;
}

}  // namespace content::ui
