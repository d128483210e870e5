#pragma once
// A radial force area: every dynamic body overlapping a collider of this object marked
// usedByEffector is pushed away from the collider's centre (pulled towards it when the force is
// negative) on each physics step while the effector is enabled.

#include "engine/physics/LayerMask.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace zr {

enum class EffectorForceMode2D { Constant = 0, InverseLinear = 1, InverseSquared = 2 };

template <>
struct EnumNames<EffectorForceMode2D> {
    static constexpr const char* kNames[] = {"Constant", "InverseLinear", "InverseSquared"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 3;
};

class PointEffector2D final : public Component {
    ZR_COMPONENT(PointEffector2D)
public:
    void visit(FieldVisitor& v) override;

    // Force in mass x world units / s^2; positive pushes out, negative pulls in.
    float forceMagnitude() const { return forceMagnitude_; }
    void setForceMagnitude(float f);
    // Constant, or falling off with distance d as 1 / (1 + d x distanceScale) (InverseLinear)
    // or its square (InverseSquared).
    EffectorForceMode2D forceMode() const { return forceMode_; }
    void setForceMode(EffectorForceMode2D m) { forceMode_ = m; }
    float distanceScale() const { return distanceScale_; }
    void setDistanceScale(float s);
    // Extra linear and angular drag on bodies inside the area.
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    // With useColliderMask only bodies on these layers are pushed; otherwise the layer collision
    // matrix of this object's layer decides.
    bool useColliderMask() const { return useColliderMask_; }
    void setUseColliderMask(bool v) { useColliderMask_ = v; }
    LayerMask colliderMask() const { return colliderMask_; }
    void setColliderMask(LayerMask m) { colliderMask_ = m; }

    // The force a body at distance d from the centre gets (before drag).
    float ForceAt(float distance) const;
    // Pushes the bodies in the area once (the physics step calls it before solving).
    void Apply();

    void OnEnable() override;
    void OnDisable() override;

private:
    float forceMagnitude_ = 0;
    EffectorForceMode2D forceMode_ = EffectorForceMode2D::Constant;
    float distanceScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0;
    bool useColliderMask_ = false;
    LayerMask colliderMask_ = LayerMask::Everything();
};

}  // namespace zr
