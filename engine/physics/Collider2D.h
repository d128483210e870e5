#pragma once
// Base of the 2D colliders: a shape on a scene object that takes part in contacts and queries.
// A collider joins the body of the nearest Rigidbody2D on its object or above it (compound
// bodies); without one it is static. Its size follows the object's world scale (mirroring
// included), and a transform written directly carries it along before the next step.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/scene/Component.h"

namespace zr {

class Rigidbody2D;
namespace physics {
struct ColliderBinding;
struct Geometry;
struct ShapeList;
class PhysicsWorld;
class ContactTracker;
}  // namespace physics

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    void visit(FieldVisitor& v) override;

    // A trigger reports overlaps (OnTrigger*2D) and pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    // Shift of the shape in the object's local space (world units before scaling).
    Vector2 offset() const { return offset_; }
    void setOffset(Vector2 offset);
    // Marks the collider as the area or surface of an effector on the same object.
    bool usedByEffector() const { return usedByEffector_; }
    void setUsedByEffector(bool used);
    // Mass per square world unit; only bodies with useAutoMass read it.
    float density() const { return density_; }
    void setDensity(float density);
    const PhysicsMaterial2D& sharedMaterial() const { return material_; }
    void setSharedMaterial(const PhysicsMaterial2D& material);

    int layer() const;
    // The body this collider moves with; null for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    // Order in which colliders were created: the tie-breaker of every sorted result.
    uint32_t creationIndex() const { return serial_; }

    // Whether this collider touched the other one (or anything on the layers) at the last step,
    // as the contact callbacks report it, and the contact has not ended since.
    bool IsTouching(const Collider2D* other) const;
    bool IsTouchingLayers(uint32_t layerMask = 0xFFFFFFFFu) const;

    // Closest point of the shape to a world point (the point itself when it lies inside). Works
    // while the collider is disabled; returns the point when the shape is empty.
    Vector2 ClosestPoint(Vector2 point) const;
    // Whether the world point lies inside the shape (edges have no inside).
    bool OverlapPoint(Vector2 point) const;
    // Colliders overlapping this collider's shape as it is placed now, even while it is disabled,
    // sorted like Physics2D::OverlapPointAll (nearest z first, then creation order). Leaves out
    // this collider, colliders on its object and colliders of its own body. maxResults <= 0: all.
    std::vector<Collider2D*> OverlapCollider(const ContactFilter2D& filter, int maxResults = 0) const;
    // World-space bounding box of the shape.
    Rect bounds() const;
    // The outline: closed polygons for boxes, circles (32 sides) and polygons, the open point
    // list for an edge; in the object's local space, or in world space when asked.
    std::vector<std::vector<Vector2>> GetOutline(bool worldSpace = false) const;
    // Number of solver shapes the collider has now (0 while disabled or when its shape is empty).
    int shapeCount() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The shape in the object's local space, offset applied. Subclasses describe; the base builds.
    virtual void Describe(physics::Geometry& out) const = 0;
    // Subclasses call this when a shape field changes through a setter.
    void ShapeChanged();

private:
    friend class physics::PhysicsWorld;
    friend class physics::ContactTracker;
    friend class Rigidbody2D;

    // Solver side, driven by the physics world.
    Rigidbody2D* FindBody() const;
    void Attach();
    void Detach();
    void Rebuild();
    // The transform may have moved: moves the collider's own static body or rebuilds its shapes.
    void SyncPose();
    void BuildFixtures();
    void DestroyFixtures();
    // Shapes in world space as the collider is placed now, enabled or not.
    void WorldShapes(physics::ShapeList& out) const;

    bool isTrigger_ = false;
    Vector2 offset_{};
    bool usedByEffector_ = false;
    float density_ = 1.0f;
    PhysicsMaterial2D material_{};

    uint32_t serial_;
    std::unique_ptr<physics::ColliderBinding> binding_;
};

}  // namespace zr
