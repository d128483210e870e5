#pragma once
// A gun that fires on its own clock: every reloadTime seconds a bullet from the pool leaves its
// muzzle (gunHead) along the muzzle's rotation, with a short flash. loadingTime is the time left
// before the next shot, so a gun starting at 0 fires in its first frame.

#include "engine/scene/Component.h"

namespace zr {

class Transform;

class Gun : public Component {
    ZR_COMPONENT(Gun)
public:
    static constexpr float kFlashTime = 0.08f;

    Ref<GameObject> bullet;  // a template reference kept for the scene's shape; not used
    Ref<Transform> gunHead;  // the muzzle
    float reloadTime = 1.25f;
    float loadingTime = 0;
    Ref<GameObject> flash;  // the muzzle flash, shown briefly at each shot (may be absent)

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void HideFlash();
};

}  // namespace zr
