#pragma once
// Base of the UI's visible elements (Image, Text): a colour, whether the element takes pointer
// presses (raycastTarget), and a drawing routine its Canvas calls in hierarchy order. An element
// that takes presses keeps them from everything below it, even with no handler of its own.

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

class DrawContext;
class RectTransform;
class Canvas;

class Graphic : public Component {
public:
    void visit(FieldVisitor& v) override;

    Color color = Color::white();
    bool raycastTarget = true;
    // A multiplier set by the element's button state (pressed, disabled); not saved.
    Color stateTint = Color::white();

    RectTransform* rectTransform() const;
    // The canvas that draws this element (the nearest one above it), or null.
    Canvas* canvas() const;
    // Draws the element; the context's model is the element's transform and alpha is the
    // product of the CanvasGroup alphas above it.
    virtual void DrawGraphic(DrawContext& ctx, float alpha) = 0;
    // Whether a world point hits this element (inside its rectangle by default).
    virtual bool Raycast(Vector2 world) const;
};

// Fades and switches off pointer input for a whole subtree (panels fading in and out).
class CanvasGroup final : public Component {
    ZR_COMPONENT(CanvasGroup)
public:
    void visit(FieldVisitor& v) override;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace zr
