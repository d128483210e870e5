#pragma once
// An always-on laser beam: every frame a ray runs 100 units along the object's local x axis
// against obstanceMask, stops at the first thing it meets and kills that thing when it is a
// person. The line drawing shows the beam from the object to where the ray stopped.

#include "engine/physics/LayerMask.h"
#include "engine/scene/Component.h"

namespace zr {

class LineRenderer;
class Transform;

class Laser : public Component {
    ZR_COMPONENT(Laser)
public:
    // Length of every beam, in world units.
    static constexpr float kBeamLength = 100.0f;

    // This object's transform (the beam's origin and direction), cached at creation.
    Ref<Transform> trans;
    // The layers that stop the beam (people, walls, blocks); the rope, zones and the emitter's
    // own layer stay out of it.
    LayerMask obstanceMask;
    // The two-point line that draws the beam (this object's line when the scene names none).
    Ref<LineRenderer> laser;

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    // One beam step, shared with the delayed laser: casts from `from` along its right axis
    // against mask, kills a person that is the first hit, and lays the line from the origin to
    // the hit point (or kBeamLength out). The line may be null. False, with nothing done, when
    // there is no transform or its position or axis is not a number.
    static bool Fire(Transform* from, uint32_t mask, LineRenderer* line);

private:
    bool warned_ = false;
};

}  // namespace zr
