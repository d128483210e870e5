/*
 * Computes element rectangles from anchors, pivot and parent size, and keeps the anchored position
 * and the Transform in step. Setters sync first, store a value that differs, bump the shared
 * change counter and sync again. Sync finds the reference point through the parent, SyncIn gets
 * the parent's rectangle from its caller, and both end in SyncAt, which does the reading and
 * writing.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace zr {

ZR_REGISTER_COMPONENT(RectTransform);

void RectTransform::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("anchorMin", anchorMin_);
    v.field("anchorMax", anchorMax_);
    v.field("pivot", pivot_);
    v.field("anchoredPosition", anchoredPosition_);
    v.field("sizeDelta", sizeDelta_);
}

namespace {
uint64_t gChanges = 0;

bool Same(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}
}  // namespace

uint64_t RectTransform::changes() {
    return gChanges;
}

void RectTransform::Changed() {
    ++gChanges;
}

void RectTransform::Awake() {
    Changed();
    Sync();
}

void RectTransform::setAnchorMin(Vector2 a) {
    setAnchors(a, anchorMax_);
}
void RectTransform::setAnchorMax(Vector2 a) {
    setAnchors(anchorMin_, a);
}
void RectTransform::setAnchors(Vector2 min, Vector2 max) {
    Sync();
    // Setting the same value again leaves the counter alone, so it causes no new layout.
    if (Same(min, anchorMin_) && Same(max, anchorMax_)) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
    Sync();
}
// The anchored position is kept, so the rectangle shifts around it. With equal anchors and width
// 100, going from pivot x 0.5 to 0 changes the span from -50..50 to 0..100.
void RectTransform::setPivot(Vector2 p) {
    Sync();
    if (Same(p, pivot_)) return;
    pivot_ = p;
    Changed();
    Sync();
}
void RectTransform::setSizeDelta(Vector2 s) {
    Sync();
    if (Same(s, sizeDelta_)) return;
    sizeDelta_ = s;
    Changed();
    Sync();
}

Vector2 RectTransform::anchoredPosition() const {
    // Takes in a pending move of the Transform before reading, which is why a const getter has to
    // write.
    const_cast<RectTransform*>(this)->Sync();
    return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vector2 p) {
    // Must come before the store: a pending move of the Transform would otherwise be taken in by
    // the second Sync and overwrite p.
    Sync();
    if (Same(p, anchoredPosition_)) return;
    anchoredPosition_ = p;
    Changed();
    Sync();
}

// Zero without a parent rectangle, which leaves sizeDelta as the whole size.
Vector2 RectTransform::parentSize() const {
    GameObject* go = gameObject();
    GameObject* parent = go ? go->parent() : nullptr;
    if (!parent) return {};
    if (auto* prt = parent->GetComponent<RectTransform>()) return prt->size();
    return {};
}

Vector2 RectTransform::size() const {
    // A screen-space root canvas is as large as the screen says now, not as its last layout.
    if (auto* c = GetComponent<Canvas>();
        c && c->renderMode == CanvasRenderMode::ScreenSpaceCamera && c->isRootCanvas())
        return c->canvasSize();
    return SizeIn(parentSize());
}

Vector2 RectTransform::SizeIn(Vector2 ps) const {
    // In a parent 800 wide, anchors 0 to 1 with sizeDelta -40 give 760; with equal anchors the
    // width is sizeDelta itself.
    return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

void RectTransform::SetSize(Vector2 s) {
    Vector2 ps = parentSize();
    setSizeDelta({s.x - ps.x * (anchorMax_.x - anchorMin_.x), s.y - ps.y * (anchorMax_.y - anchorMin_.y)});
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// Where anchoredPosition is measured from, in the parent's space: the point between the
// anchors that the pivot would sit on, relative to the parent's pivot.
Vector2 RectTransform::anchorReference() const {
    GameObject* go = gameObject();
    GameObject* parent = go ? go->parent() : nullptr;
    RectTransform* prt = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!prt) return {};
    return ReferenceIn(prt->rect());
}

Vector2 RectTransform::ReferenceIn(const Rect& pr) const {
    // For a parent rectangle from x = -400 with width 800, anchors 0 to 0.5 and pivot 0.5 give the
    // fraction 0.25, so the reference is -200.
    Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
              anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::Sync() {
    if (transform()) SyncAt(anchorReference());
}

Rect RectTransform::SyncIn(const Rect* parentRect) {
    if (transform()) SyncAt(parentRect ? ReferenceIn(*parentRect) : Vector2{});
    // Uses the given rectangle only; the screen-space root canvas case of size() does not apply
    // here.
    Vector2 s = SizeIn(parentRect ? Vector2{parentRect->width, parentRect->height} : Vector2{});
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::SyncAt(Vector2 ref) {
    Transform* t = transform();
    // Say the last write was x = 120 at reference 100 and a tween has since moved it to 150: the
    // anchored position becomes 50, and with a reference of 200 now the element goes to 250.
    // Before the first write there is nothing to compare with, so the stored anchored position
    // wins. The Transform keeps its own z.
    Vector3 lp = t->localPosition();
    // Someone moved the Transform since our last write (a tween, a script): take it as the
    // new anchored position, measured from the reference point of that time.
    if (written_ && (lp.x != lastLocal_.x || lp.y != lastLocal_.y))
        anchoredPosition_ = lp.xy() - lastReference_;
    // NaN never equals itself, so left in place it would look like an outside move at each later
    // call.
    if (!std::isfinite(anchoredPosition_.x) || !std::isfinite(anchoredPosition_.y)) anchoredPosition_ = {};
    Vector3 want{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z};
    if (want.x != lp.x || want.y != lp.y) t->setLocalPosition(want);
    written_ = true;
    lastLocal_ = want;
    lastReference_ = ref;
}

// Goes through the Transform's matrix, so rotation and scale are included. It does not sync first.
void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    out[0] = m.MultiplyPoint({r.x, r.y, 0});
    out[1] = m.MultiplyPoint({r.x, r.y + r.height, 0});
    out[2] = m.MultiplyPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = m.MultiplyPoint({r.x + r.width, r.y, 0});
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
    // Borrows the element's own z so that the point lies in the plane of an unrotated element,
    // then tests in local space.
    Vector3 local = transform()->InverseTransformPoint({world.x, world.y, transform()->position().z});
    return rect().Contains(local.xy());
}

}  // namespace zr
