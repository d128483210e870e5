#pragma once
// A bow that shoots on its own clock: every reloadTime seconds it draws (animation trigger
// "Load"); the draw's release frame calls Shoot, which looses an arrow from the pool along
// gunHead's rotation and snaps the bow forward (trigger "Shoot").

#include "engine/scene/Component.h"

namespace zr {

class Animator;
class Transform;

class Bow : public Component {
    ZR_COMPONENT(Bow)
public:
    Ref<GameObject> arrow;  // a template reference kept for the scene's shape; not used
    Ref<Transform> gunHead;
    float reloadTime = 1.25f;
    float loadingTime = 0;
    Ref<Animator> anim;           // taken from the object at start
    Ref<GameObject> nockedArrow;  // the arrow drawn on the string, hidden while one is in flight

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    // One arrow; called by the draw animation at its release frame.
    void Shoot();
    void ShowNocked();
};

}  // namespace zr
