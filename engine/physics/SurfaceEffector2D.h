#pragma once
// A conveyor surface: bodies touching the colliders of this object that are marked
// usedByEffector are carried along the surface at `speed`, in the direction of the object's
// local x axis. The carrying works through the contact: with useFriction the contact's own
// friction decides how firmly it grips, otherwise forceScale does (1: firmly, 0: not at all).

#include "engine/scene/Component.h"

namespace zr {

class SurfaceEffector2D final : public Component {
    ZR_COMPONENT(SurfaceEffector2D)
public:
    void visit(FieldVisitor& v) override;

    // World units per second along the surface.
    float speed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    float forceScale() const { return forceScale_; }
    void setForceScale(float s);
    bool useFriction() const { return useFriction_; }
    void setUseFriction(bool v) { useFriction_ = v; }
    // Without useBounce the surface does not bounce what lands on it.
    bool useBounce() const { return useBounce_; }
    void setUseBounce(bool v) { useBounce_ = v; }

    // The friction a contact with this surface uses, from its own combined friction.
    float GripFriction(float contactFriction) const;

private:
    float speed_ = 0;
    float forceScale_ = 0.1f;
    bool useFriction_ = false;
    bool useBounce_ = false;
};

}  // namespace zr
