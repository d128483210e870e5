#pragma once
// The shooters' and explosives' sandbox scenes: a drawn rope and people sent down it one after
// another, as a held press would, so the weapons beside it can be watched meeting them.

#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace zr {

class Human;
class LineRenderer;

class WeaponSandbox : public Component {
    ZR_COMPONENT(WeaponSandbox)
public:
    std::vector<Ref<Human>> riders;  // sent in this order
    // People of the play standing still where they were placed (targets for the shooters).
    std::vector<Ref<Human>> standing;
    std::vector<Vector3> path;  // the rope's points, world units
    float delay = 0.5f;         // before the first leaves
    float interval = 0.8f;      // between two
    Ref<LineRenderer> line;     // draws the rope (may be absent)

    void visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    static void HopInPlace(Human& h);
    float clock_ = 0;
    size_t next_ = 0;
};

}  // namespace zr
