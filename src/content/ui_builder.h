#pragma once
// Small helpers for assembling interface objects in the scene builders: every element is an
// object with a layout rectangle, placed by anchors in its parent.
#include <string>

#include "content/procedural/sprites.h"
#include "content/remembered_pictures.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace content::ui {

// The interface's palette, shared by every panel.
inline constexpr engine::Color kInk{0.16f, 0.12f, 0.28f, 1.f};
inline constexpr engine::Color kCream{1.f, 0.97f, 0.9f, 1.f};
inline constexpr engine::Color kOrange{1.f, 0.55f, 0.15f, 1.f};
inline constexpr engine::Color kTeal{0.16f, 0.72f, 0.68f, 1.f};
inline constexpr engine::Color kGold{1.f, 0.79f, 0.3f, 1.f};
inline constexpr engine::Color kMutedGrey{0.6f, 0.58f, 0.66f, 1.f};

struct Anchors {
  engine::Vector2 min{0.5f, 0.5f};
  engine::Vector2 max{0.5f, 0.5f};
  engine::Vector2 position{0.f, 0.f};  // anchored position, canvas units
  engine::Vector2 size{100.f, 100.f};  // size delta
  engine::Vector2 pivot{0.5f, 0.5f};

  static Anchors Fill() { return {{0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f}, {0.5f, 0.5f}}; }
  static Anchors At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
    return {anchor, anchor, position, size, {0.5f, 0.5f}};
  }
};

// A screen-space canvas scaled from the portrait reference resolution.
engine::GameObject& MakeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder,
                               engine::Transform* parent = nullptr);
engine::GameObject& MakeElement(engine::Scene& scene, engine::GameObject& parent,
                                const std::string& name, const Anchors& anchors);
engine::Image& MakeImage(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                         const Anchors& anchors, engine::Color color,
                         engine::SharedImage sprite = nullptr);
engine::Text& MakeText(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                       const Anchors& anchors, const std::string& text, int fontSize,
                       engine::Color color = engine::Color::White(),
                       engine::TextAnchor alignment = engine::TextAnchor::kMiddleCenter);
// A rounded button with a label; its pressed and disabled looks come from its transition.
engine::Button& MakeButton(engine::Scene& scene, engine::GameObject& parent,
                           const std::string& name, const Anchors& anchors,
                           const std::string& label, engine::Color color, int fontSize = 40);

engine::SharedImage PanelSprite();
engine::SharedImage CircleSprite();
// An interface icon at the size the panels show it.
engine::SharedImage IconSprite(procedural::IconKind kind, int size = 96);

}  // namespace content::ui
