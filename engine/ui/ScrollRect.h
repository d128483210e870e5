#pragma once
// A scroll view: a viewport (this object's rectangle, clipped by a RectMask2D) and a content
// child the player drags, with momentum after the release and a spring back past either end,
// or turns with the mouse wheel. A drag may begin on a button inside: once the pointer has
// moved further than dragThreshold the press becomes the view's and the button gets no click.
//
// The content is expected to be anchored and pivoted at its start edge (the top for vertical
// scrolling, the left for horizontal); its anchored position is the scroll offset, 0 at the
// start, in canvas units.

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

class RectTransform;

class ScrollRect : public Component {
    ZR_COMPONENT(ScrollRect)
public:
    void visit(FieldVisitor& v) override;
    void OnDisable() override;
    void Update() override;

    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    // Seconds the spring takes (roughly) to bring content back inside after an overscroll.
    float elasticity = 0.1f;
    // Fraction of the release speed left after one second of coasting (0: none, 1: forever).
    float decelerationRate = 0.135f;
    // Canvas units per wheel notch.
    float scrollSensitivity = 80;
    // Screen pixels the pointer moves before a press turns into a drag.
    float dragThreshold = 12;

    // The scroll offset in canvas units (x <= 0 scrolls right, y >= 0 scrolls down).
    Vector2 offset() const;
    void SetOffset(Vector2 offset);
    // The offsets the content may rest at: from 0 to max (x from -max.x to 0).
    Vector2 maxOffset() const;
    // 0 at the start, 1 at the end of the vertical range (0 when nothing to scroll).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);
    // Scrolls (at once) so a child of the content is inside the view, centred when it can be.
    void ScrollToShow(const RectTransform* child);
    bool isDragging() const { return dragging_; }
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

private:
    RectTransform* viewport() const;
    // Canvas units per screen pixel.
    float unitsPerPixel() const;
    bool Owns(Vector2 screen) const;
    Vector2 Clamp(Vector2 o) const;

    bool pressing_ = false;
    bool dragging_ = false;
    Vector2 pressScreen_{};
    Vector2 pressOffset_{};
    Vector2 velocity_{};
    Vector2 springSpeed_{};
};

}  // namespace zr
