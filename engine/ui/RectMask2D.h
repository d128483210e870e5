#pragma once
// Clips the drawing of everything below it to its own rectangle, and keeps pointer presses
// outside that rectangle from reaching what it clips (a scroll view's viewport). Only the
// innermost mask above an element counts.

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

class RectTransform;

class RectMask2D final : public Component {
    ZR_COMPONENT(RectMask2D)
public:
    void visit(FieldVisitor& v) override;
    // The rectangle that clips (the RectTransform on the same object; null without one).
    RectTransform* rectTransform() const;
    // Whether a world point lies inside the clip rectangle (true when there is no rectangle).
    bool Contains(Vector2 world) const;
};

}  // namespace zr
