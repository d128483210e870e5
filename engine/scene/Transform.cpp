/*
 * Stores local poses and derives world poses from them on demand. The setters write a local value
 * and mark the subtree dirty, and localToWorldMatrix rebuilds a matrix from the parent's when it
 * is next read. World-space setters first convert through the parent and then use the local
 * setters. Each change also takes a number from one global counter, which version() reports to
 * caches, and calls the hooks of watched transforms not yet told. Parent and child links live in
 * the GameObject, so a transform without one behaves as a childless root.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {
namespace {
uint64_t gEpoch = 0;
Transform::ChangeHook gHooks[Transform::kWatchSlotCount] = {};
}  // namespace

Transform::Transform() {
    // World checks this flag, so a transform gets no lifecycle callbacks and cannot be queued for
    // destruction by itself.
    lifecycle_ = false;
}

// Position, rotation and scale are not listed as fields: the loader reads them from the node's
// own keys, and cloning and dumps copy them directly, exactly (no Euler round trip).
void Transform::visit(FieldVisitor&) {}

// A change dirties the subtree below it, stopping at transforms already dirty: those were dirtied
// after the last time anyone read them, and a watched transform is read whenever its watcher
// consumes it, so a watched one below an already dirty ancestor has been told already.
void Transform::markDirty() {
    // Stamped before the dirty test, so version() moves even when the matrix was already out of
    // date.
    changedAt_ = ++gEpoch;
    if (watch_ & ~pending_) notifyWatchers();
    if (dirty_) return;
    dirty_ = true;
    if (GameObject* go = gameObject())
        for (auto& ch : go->children()) ch->transform()->markDirty();
}

void Transform::notifyWatchers() {
    uint8_t fresh = watch_ & ~pending_;
    // Set before the hooks run, so a hook that changes this transform again does not call itself.
    // With watch_ 1 and pending_ 0, fresh is 1; on the next change it is 0.
    pending_ |= fresh;
    for (int slot = 0; slot < kWatchSlotCount; ++slot)
        if ((fresh >> slot) & 1u) gHooks[slot](this);
}

void Transform::SetChangeHook(int slot, ChangeHook hook) {
    if (slot >= 0 && slot < kWatchSlotCount) gHooks[slot] = hook;
}

void Transform::Watch(int slot) {
    if (slot < 0 || slot >= kWatchSlotCount || !gHooks[slot] || ((watch_ >> slot) & 1u)) return;
    watch_ |= static_cast<uint8_t>(1u << slot);
    // Reading the matrix cleans this transform and its ancestors. markDirty stops at a dirty one,
    // so without this a change higher up might never arrive here.
    localToWorldMatrix();
}

void Transform::Consume(int slot) {
    pending_ &= static_cast<uint8_t>(~(1u << slot));
    localToWorldMatrix();
}

uint64_t Transform::version() const {
    uint64_t v = changedAt_;
    // A dirty ancestor does not pass new stamps down, so the largest one up the chain counts: 5
    // here, 9 on the parent and 7 above it give 9.
    for (const Transform* t = parent(); t; t = t->parent()) v = std::max(v, t->changedAt_);
    return v;
}

void Transform::setLocalPosition(Vector3 p) {
    // A NaN or infinity is ignored and the old value kept, as it would spread through the matrices
    // of all descendants.
    if (!(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))) return;
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    markDirty();
}

void Transform::setLocalScale(Vector3 s) {
    if (!(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z))) return;
    localScale_ = s;
    markDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        const Transform* p = parent();
        // The parent's matrix stands on the left, so a point gets the local pose first and the
        // parent's after it.
        world_ = p ? p->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vector3 Transform::position() const {
    return localToWorldMatrix().translation();
}

void Transform::setPosition(Vector3 p) {
    const Transform* par = parent();
    // The inverse includes the parent's scale: under an unrotated parent at x 10 with scale 2,
    // world x 14 becomes local x 2.
    setLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    // Multiplies the rotations themselves instead of taking the matrix apart, so scale and
    // mirroring do not enter the result.
    for (const Transform* t = parent(); t; t = t->parent()) q = t->localRotation_ * q;
    return q;
}

void Transform::setRotation(Quaternion q) {
    const Transform* par = parent();
    // Solves rotation() = parent * local for the local part.
    setLocalRotation(par ? par->rotation().inverse() * q : q);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent(); t; t = t->parent()) s = Vector3::Scale(s, t->localScale_);
    return s;
}

void Transform::setRight(Vector2 dir) {
    if (dir.sqrMagnitude() < 1e-12f) return;
    // A direction of (0, 1) gives atan2(1, 0), a turn of 90 degrees. Near-zero directions have no
    // angle and leave the rotation alone.
    setRotation(Quaternion::Euler(0, 0, std::atan2(dir.y, dir.x) * Mathf::Rad2Deg));
}

void Transform::setUp(Vector2 dir) {
    if (dir.sqrMagnitude() < 1e-12f) return;
    // Local up turned by a points to (-sin a, cos a), hence the swapped arguments: (1, 0) gives
    // -90 degrees.
    setRotation(Quaternion::Euler(0, 0, std::atan2(-dir.x, dir.y) * Mathf::Rad2Deg));
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    if (relativeTo == Space::Self)
        setPosition(position() + TransformDirection(delta));
    else
        setPosition(position() + delta);
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion r = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the object's own axes; the world case multiplies the
    // world rotation on the left.
    if (relativeTo == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self)
        setLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    else
        setRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    Vector3 pos = position();
    // Turning 90 degrees about z around the origin takes an object from (2, 0, 0) to (0, 2, 0).
    setPosition(point + q * (pos - point));
    setRotation(q * rotation());
}

Transform* Transform::parent() const {
    GameObject* go = gameObject();
    return go && go->parent() ? go->parent()->transform() : nullptr;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (GameObject* go = gameObject()) go->SetParent(p ? p->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const {
    return gameObject() ? gameObject()->childCount() : 0;
}

Transform* Transform::GetChild(int index) const {
    GameObject* ch = gameObject() ? gameObject()->child(index) : nullptr;
    return ch ? ch->transform() : nullptr;
}

Transform* Transform::Find(const std::string& path) const {
    GameObject* ch = gameObject() ? gameObject()->FindChild(path) : nullptr;
    return ch ? ch->transform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    return gameObject() ? gameObject()->siblingIndex() : 0;
}
void Transform::SetSiblingIndex(int index) {
    if (gameObject()) gameObject()->setSiblingIndex(index);
}
void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

bool Transform::IsChildOf(const Transform* other) const {
    // The walk starts at this transform, so it counts as a child of itself; null gives false.
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

}  // namespace zr
