// The carrying itself happens in the solver: each step, while Box2D prepares a contact with a
// surface collider, the physics world gives the contact this effector's tangent speed and grip.

#include "engine/physics/SurfaceEffector2D.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace zr {

ZR_REGISTER_COMPONENT(SurfaceEffector2D);

namespace {
// Friction a contact gets at forceScale 1; the default 0.1 grips like ordinary rubber (1).
constexpr float kGripAtFullForce = 10.0f;
}  // namespace

void SurfaceEffector2D::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("speed", speed_);
    v.field("forceScale", forceScale_);
    v.field("useFriction", useFriction_);
    v.field("useBounce", useBounce_);
}

void SurfaceEffector2D::setForceScale(float s) {
    if (!std::isfinite(s)) {
        Log::Error("PHYSICS: ", name(), ": surface force scale is not a number; kept");
        return;
    }
    forceScale_ = Mathf::Clamp01(s);
}

float SurfaceEffector2D::GripFriction(float contactFriction) const {
    if (useFriction_) return contactFriction;
    return Mathf::Clamp01(forceScale_) * kGripAtFullForce;
}

}  // namespace zr
