#pragma once
// A laser beam on a cycle: after delayTime seconds off it shines for onTime seconds, then stays
// dark for offTime seconds, and so on; while it shines it is the always-on laser's beam. The
// clock restarts in the delay phase every time the object is enabled, on scaled game time.

#include "engine/physics/LayerMask.h"
#include "engine/scene/Component.h"

namespace zr {

class LineRenderer;
class Transform;

class LaserDelay : public Component {
    ZR_COMPONENT(LaserDelay)
public:
    Ref<Transform> trans;
    // The layers that stop the beam, as for the always-on laser.
    LayerMask obstanceMask;
    // The beam's two-point line (this object's line when the scene names none); shown only while on.
    Ref<LineRenderer> laser;
    // Set when the object is enabled; nothing reads it.
    bool wasInit = false;
    // Seconds off after each enable, then seconds of each on and each off phase.
    float delayTime = 0;
    float onTime = 2;
    float offTime = 2;
    // Seconds left in the current phase.
    float currentTime = 0;
    // The phase: delay (isDelay), on (isOn) or off (neither).
    bool isDelay = true;
    bool isOn = false;

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    // The phase clock: a phase whose time is used up switches on the next frame, and the frame
    // that switches the beam on casts no ray yet.
    void Update() override;

private:
    void ShowLine(bool shown);
    bool warned_ = false;
};

}  // namespace zr
