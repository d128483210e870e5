/*
 * Pushes dynamic bodies away from the centres of this object's effector colliders, or pulls them
 * in, and slows them with extra drag. Enabling the component adds it to the physics world and
 * disabling it takes it out again. Apply does the work of one step: it gathers overlapping bodies
 * and asks ForceAt for the strength at each body's distance. The float setters keep the old value
 * when given a non-finite one.
 */
#include "engine/physics/PointEffector2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace zr {

ZR_REGISTER_COMPONENT(PointEffector2D);

namespace {
bool Valid(float v, const Component* c, const char* what) {
    if (std::isfinite(v)) return true;
    Log::Error("PHYSICS: ", c->name(), ": ", what, " is not a number; kept");
    return false;
}
}  // namespace

void PointEffector2D::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("forceMagnitude", forceMagnitude_);
    v.field("forceMode", forceMode_);
    v.field("distanceScale", distanceScale_);
    v.field("drag", drag_);
    v.field("angularDrag", angularDrag_);
    v.field("useColliderMask", useColliderMask_);
    v.field("colliderMask", colliderMask_);
}

void PointEffector2D::OnEnable() {
    physics::PhysicsWorld::Get().AddEffector(this);
}
void PointEffector2D::OnDisable() {
    physics::PhysicsWorld::Get().RemoveEffector(this);
}

void PointEffector2D::setForceMagnitude(float f) {
    if (Valid(f, this, "force magnitude")) forceMagnitude_ = f;
}
void PointEffector2D::setDistanceScale(float s) {
    if (Valid(s, this, "distance scale")) distanceScale_ = std::max(0.0f, s);
}
void PointEffector2D::setDrag(float d) {
    if (Valid(d, this, "drag")) drag_ = std::max(0.0f, d);
}
void PointEffector2D::setAngularDrag(float d) {
    if (Valid(d, this, "angular drag")) angularDrag_ = std::max(0.0f, d);
}

float PointEffector2D::ForceAt(float distance) const {
    float s = std::max(0.0f, distance) * distanceScale_;
    switch (forceMode_) {
        case EffectorForceMode2D::Constant:
            return forceMagnitude_;
        case EffectorForceMode2D::InverseLinear:
            return forceMagnitude_ / (1.0f + s);
        case EffectorForceMode2D::InverseSquared:
            return forceMagnitude_ / ((1.0f + s) * (1.0f + s));
    }
    return forceMagnitude_;
}

void PointEffector2D::Apply() {
    if (forceMagnitude_ == 0.0f && drag_ == 0.0f && angularDrag_ == 0.0f) return;
    GameObject* go = gameObject();
    ContactFilter2D filter;
    filter.layerMask = useColliderMask_ ? colliderMask_.value : Physics2D::GetLayerCollisionMask(go->layer());
    // Bodies are pushed through their solid shapes.
    filter.useTriggers = false;
    // Shared by all areas of the object, so a body with several colliders, or inside several
    // areas, is pushed once, from the first area that finds it.
    std::vector<Rigidbody2D*> pushed;
    for (Collider2D* area : go->GetComponents<Collider2D>()) {
        if (!area->usedByEffector() || !area->enabled()) continue;
        Vector3 c3 = area->transform()->TransformPoint(Vector3(area->offset().x, area->offset().y, 0));
        Vector2 source{c3.x, c3.y};
        for (Collider2D* other : area->OverlapCollider(filter)) {
            Rigidbody2D* rb = other->attachedRigidbody();
            if (!rb || rb->bodyType() != RigidbodyType2D::Dynamic) continue;
            if (std::find(pushed.begin(), pushed.end(), rb) != pushed.end()) continue;
            pushed.push_back(rb);
            Vector2 d = rb->worldCenterOfMass() - source;
            float dist = d.magnitude();
            // A body centred on the source has no direction to be pushed in; it goes up.
            Vector2 dir = dist > 1e-6f ? d / dist : Vector2::up();
            // Drag is multiplied by mass so that light and heavy bodies slow alike: drag 2 at
            // speed 3 decelerates by 6 whatever the mass.
            Vector2 force = dir * ForceAt(dist) - rb->velocity() * (drag_ * rb->mass());
            rb->AddForce(force);
            if (angularDrag_ != 0.0f)
                rb->AddTorque(-angularDrag_ * rb->inertia() * rb->angularVelocity() * Mathf::Deg2Rad);
        }
    }
}

}  // namespace zr
