// Drag, coast and spring run on real time, so a list still scrolls while game time stands still.
// Past an end the content follows the pointer less and less (a rubber band of the view's size),
// and on release a critically damped spring takes it back; inside, it coasts at the release
// speed, which decays by decelerationRate per second.

#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

namespace zr {

ZR_REGISTER_COMPONENT(ScrollRect);

namespace {

// The shown overshoot for a pull of over units past an end, with the same sign. In a view of 100,
// a pull of 100 shows about 35.5; the result nears the view size but never reaches it. An empty
// view gives 0 and avoids the division.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// One step of a critically damped spring towards target (smoothTime > 0).
float Spring(float current, float target, float& speed, float smoothTime, float dt) {
    float omega = 2 / std::max(0.0001f, smoothTime);
    float x = omega * dt;
    // Approximates e^-x (0.368 at x = 1) and stays between 0 and 1 for long frames, so a slow
    // frame cannot blow up the spring.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // No overshoot past the target.
    if ((target - current > 0) == (out > target)) {
        // Landing exactly on the target makes the comparison in Update end the spring.
        out = target;
        speed = 0;
    }
    return out;
}

}  // namespace

void ScrollRect::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("content", content);
    v.field("horizontal", horizontal);
    v.field("vertical", vertical);
    v.field("elasticity", elasticity);
    v.field("decelerationRate", decelerationRate);
    v.field("scrollSensitivity", scrollSensitivity);
    v.field("dragThreshold", dragThreshold);
}

// Update no longer runs to spring the content back, so an overshoot is clamped at once and the
// drag and speeds are dropped.
void ScrollRect::OnDisable() {
    pressing_ = dragging_ = false;
    velocity_ = springSpeed_ = {};
    SetOffset(Clamp(offset()));
}

RectTransform* ScrollRect::viewport() const {
    return GetComponent<RectTransform>();
}

// At a canvas scale of 2, a drag of 10 pixels moves the content 5 units. Without a usable scale,
// pixels count as units.
float ScrollRect::unitsPerPixel() const {
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    float s = canvas ? canvas->scaleFactor() : 1.0f;
    return s > 0 ? 1 / s : 1.0f;
}

Vector2 ScrollRect::offset() const {
    return content ? content->anchoredPosition() : Vector2{};
}

// An axis that is switched off keeps its present position, whatever the caller passes.
void ScrollRect::SetOffset(Vector2 o) {
    if (!content) return;
    Vector2 now = content->anchoredPosition();
    content->setAnchoredPosition({horizontal ? o.x : now.x, vertical ? o.y : now.y});
}

// Content 900 tall in a view of 300 can move 600; content smaller than the view gives 0 and stays
// put.
Vector2 ScrollRect::maxOffset() const {
    RectTransform* view = viewport();
    if (!view || !content) return {};
    Vector2 c = content->size(), w = view->size();
    return {std::max(0.0f, c.x - w.x), std::max(0.0f, c.y - w.y)};
}

// The start is 0 on both axes. Content moves left to show what is further right, so x runs down to
// -m.x, and up to show what is lower, so y runs up to m.y.
Vector2 ScrollRect::Clamp(Vector2 o) const {
    Vector2 m = maxOffset();
    return {std::clamp(o.x, -m.x, 0.0f), std::clamp(o.y, 0.0f, m.y)};
}

// 0 is the top and 1 the bottom: an offset of 150 out of 600 gives 0.25. It stays in range during
// an overshoot, and is 0 when nothing can scroll.
float ScrollRect::verticalNormalizedPosition() const {
    float m = maxOffset().y;
    return m > 0 ? std::clamp(offset().y / m, 0.0f, 1.0f) : 0.0f;
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
    SetOffset({offset().x, std::clamp(t, 0.0f, 1.0f) * maxOffset().y});
    velocity_ = {};
}

void ScrollRect::ScrollToShow(const RectTransform* child) {
    RectTransform* view = viewport();
    if (!child || !view || !content) return;
    // The child's centre below the content's top edge, and right of its left edge.
    Vector3 corners[4];
    const_cast<RectTransform*>(child)->GetWorldCorners(corners);
    Vector3 top[4];
    content->GetWorldCorners(top);
    float worldPerUnit = content->transform()->lossyScale().y;
    if (worldPerUnit == 0) return;
    Vector2 centre = (corners[0].xy() + corners[2].xy()) * 0.5f;
    // Measured from the content's own top-left corner, so the result does not depend on how far it
    // is scrolled now.
    float down = (top[1].y - centre.y) / worldPerUnit;
    float right = (centre.x - top[1].x) / worldPerUnit;
    Vector2 w = view->size();
    // Puts the child's centre in the middle of the view where the ends allow: 500 down in a view
    // 300 tall asks for y = 350.
    SetOffset(Clamp({-(right - w.x / 2), down - w.y / 2}));
    velocity_ = springSpeed_ = {};
}

bool ScrollRect::Owns(Vector2 screen) const {
    RectTransform* view = viewport();
    if (!view || !view->ContainsWorldPoint(Input::ScreenToWorld(screen).xy())) return false;
    // Only when what the press hit lies in this view (a popup above keeps its own presses).
    Input::Target t = Input::Pick(screen);
    // Starts from the graphic, since a UI element can take the press without any handling object.
    // If nothing was hit, the loop does not run and the press is not ours.
    GameObject* hit = t.graphic ? t.graphic->gameObject() : t.object;
    for (GameObject* g = hit; g; g = g->parent())
        if (g == gameObject()) return true;
    return false;
}

void ScrollRect::Update() {
    if (!content) return;
    float dt = Time::unscaledDeltaTime();
    Vector2 pointer = Input::mousePosition().xy();
    Vector2 mask{horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f};

    if (Input::GetMouseButtonDown(0) && Owns(pointer)) {
        pressing_ = true;
        dragging_ = false;
        pressScreen_ = pointer;
        pressOffset_ = offset();
        // A new press stops a running coast or spring.
        velocity_ = springSpeed_ = {};
    }
    // The velocity is kept on release, as the coast below starts from it.
    if (pressing_ && !Input::GetMouseButton(0)) pressing_ = dragging_ = false;

    if (pressing_) {
        Vector2 moved = pointer - pressScreen_;
        // Movement along a switched-off axis does not count towards the threshold, which is in
        // screen pixels.
        float along = std::abs(moved.x * mask.x) + std::abs(moved.y * mask.y);
        if (!dragging_ && along > dragThreshold) {
            dragging_ = true;
            Input::CancelPress();
        }
        if (dragging_) {
            Vector2 prev = offset();
            // Measured from the press, not from the previous frame, so the rubber band's
            // shortening does not add up and the content follows the pointer back exactly.
            Vector2 want = pressOffset_ + Vector2{moved.x * mask.x, moved.y * mask.y} * unitsPerPixel();
            Vector2 in = Clamp(want);
            Vector2 w = viewport() ? viewport()->size() : Vector2{};
            Vector2 o{in.x + RubberDelta(want.x - in.x, w.x), in.y + RubberDelta(want.y - in.y, w.y)};
            SetOffset(o);
            if (dt > 0) {
                Vector2 v = (offset() - prev) * (1 / dt);
                // Blends in the new speed by dt * 10, about 16% for a 16 ms frame and in full from
                // 100 ms on. One jerky frame hardly counts, and holding still before the release
                // lets the speed fade.
                velocity_ = velocity_ + (v - velocity_) * std::min(1.0f, dt * 10);
            }
        }
        // While the press is held, even below the threshold, neither wheel, spring nor coast moves
        // the content.
        return;
    }

    Vector2 wheel = Input::mouseScrollDelta();
    if ((wheel.x != 0 || wheel.y != 0) && Owns(pointer)) {
        // Away from the player scrolls back towards the start, as page lists do.
        Vector2 o = offset();
        SetOffset(
            Clamp({o.x - wheel.x * scrollSensitivity * mask.x, o.y - wheel.y * scrollSensitivity * mask.y}));
        velocity_ = springSpeed_ = {};
        return;
    }

    Vector2 o = offset();
    Vector2 in = Clamp(o);
    Vector2 next = o;
    for (int axis = 0; axis < 2; ++axis) {
        float& cur = axis == 0 ? next.x : next.y;
        float target = axis == 0 ? in.x : in.y;
        float& speed = axis == 0 ? springSpeed_.x : springSpeed_.y;
        float& vel = axis == 0 ? velocity_.x : velocity_.y;
        // Outside the range, after a drag, a coast past the end or a change of size, the spring
        // takes over and the coast speed is dropped so that it does not resume at the end.
        if (cur != target) {
            vel = 0;
            cur = Spring(cur, target, speed, elasticity, dt);
        } else if (vel != 0) {
            cur += vel * dt;
            // The power of dt makes the decay independent of the frame rate: at a rate of 0.1 a
            // tenth of the speed is left after one second. A rate of 1 never slows down.
            vel *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
            // The decay alone only nears zero, so below 1 unit per second the coast is ended.
            if (std::abs(vel) < 1) vel = 0;
        }
    }
    // Nothing is written at rest, since each new position bumps the counter that makes the
    // canvases lay out again.
    if (next.x != o.x || next.y != o.y) SetOffset(next);
}

}  // namespace zr
