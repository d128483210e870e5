#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the world-space
// view of them. Positions are world units with z kept for draw depth; angles are degrees;
// negative scale mirrors. Every GameObject has exactly one, as its first component.

#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

enum class Space { World, Self };

class Transform final : public Component {
    ZR_COMPONENT(Transform)
public:
    Transform();

    // Local (parent-relative) values.
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 e) { setLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s);

    // World values.
    Vector3 position() const;
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }
    // Product of the scales up the chain (exact for unrotated or uniformly scaled chains).
    Vector3 lossyScale() const;

    // Direction vectors of the object's axes in world space.
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    // Turns the object so its local +x (right) or +y (up) axis points along dir (z rotation only).
    void setRight(Vector2 dir);
    void setUp(Vector2 dir);

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverseAffine(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
    // Rotation only (no scale), as directions are used for facing.
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return rotation().inverse() * d; }
    // Rotation and scale, no translation.
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

    // Moves along world axes or the object's own axes.
    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    // Rotates by Euler degrees about the object's own axes (Self) or the world axes.
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    // Rotates about a world axis through a world point, moving the position with it.
    void RotateAround(Vector3 point, Vector3 axis, float degrees);

    // Hierarchy.
    Transform* parent() const;
    // Reparents keeping the world pose (worldPositionStays) or the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;  // null when out of range
    // Direct child by name, or a path "A/B/C" of descendants; null when missing.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;

    // Bumped on every change of this transform or an ancestor; lets caches (physics, drawing)
    // know a world pose may have moved.
    uint64_t version() const;

    // Change hooks for subsystems that keep their own copy of world poses (physics).
    // A watched transform calls its slot's hook once when it, an ancestor, its parent or its
    // object's layer changes, and stays "pending" (no further calls) until the subsystem calls
    // Consume, which also brings the world pose up to date so that the next change reaches it.
    enum WatchSlot : int { kWatchPhysics = 0, kWatchSlotCount = 1 };
    using ChangeHook = void (*)(Transform*);
    // One hook per slot, set once by the subsystem (null: none).
    static void SetChangeHook(int slot, ChangeHook hook);
    void Watch(int slot);
    bool pending(int slot) const { return (pending_ >> slot) & 1u; }
    void Consume(int slot);

    void visit(FieldVisitor& v) override;

private:
    friend class GameObject;
    friend class World;
    void markDirty();
    void notifyWatchers();

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4x4 world_;
    mutable bool dirty_ = true;
    uint64_t changedAt_ = 0;
    uint8_t watch_ = 0;
    uint8_t pending_ = 0;
};

}  // namespace zr
