#pragma once
// A cannon that fires shells on its own clock: every reloadTime seconds a shell from the pool
// leaves gunHead pushed along the muzzle's x axis (the other way when the cannon is mirrored by a
// negative x scale) with a random spin of up to `torque` either way.

#include "engine/scene/Component.h"

namespace zr {

class Transform;

class Canon : public Component {
    ZR_COMPONENT(Canon)
public:
    float force = 100;
    float torque = 50;
    float reloadTime = 1.25f;
    float cooldown = 0;
    Ref<Transform> gunHead;
    Ref<Transform> trans;
    Ref<GameObject> flash;  // the muzzle flash (may be absent)

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void HideFlash();
};

}  // namespace zr
