/*
 * Runs a three-phase clock that decides when the beam shines. OnEnable puts it in the delay phase
 * with the line hidden, Update counts currentTime down and switches phase, and during the on phase
 * Laser::Fire does the casting, killing and line placement. Showing and hiding the line goes
 * through ShowLine.
 */
#include "objects/LaserDelay.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "objects/Laser.h"

namespace zr {

namespace {
// A phase length that is not a number would switch the beam every frame: use the default.
void CheckSeconds(float& value, float fallback, const char* field, const GameObject* go) {
    // Infinity is replaced too, as it would never run down. Negative lengths pass and act like
    // zero, since Update tests for more than 0.
    if (std::isfinite(value)) return;
    Log::Warning("LEVEL: ", go->path(), ": LaserDelay.", field, " is not a number; using ", fallback);
    value = fallback;
}
}  // namespace

void LaserDelay::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("obstanceMask", obstanceMask);
    v.field("laser", laser);
    v.field("delayTime", delayTime);
    v.field("onTime", onTime);
    v.field("offTime", offTime);
}

void LaserDelay::OnEnable() {
    trans = transform();
    if (!laser) laser = GetComponent<LineRenderer>();
    CheckSeconds(delayTime, 0, "delayTime", gameObject());
    CheckSeconds(onTime, 2, "onTime", gameObject());
    CheckSeconds(offTime, 2, "offTime", gameObject());
    wasInit = true;
    currentTime = delayTime;
    isDelay = true;
    isOn = false;
    // The beam of an earlier cycle must not flash when the line is shown again.
    if (laser) {
        Vector3 p = transform()->position();
        laser->SetPositions({p, p});
    }
    ShowLine(false);
}

void LaserDelay::OnDisable() {
    ShowLine(false);
}

void LaserDelay::Update() {
    float dt = Time::deltaTime();
    // Delay and off are both dark, count down alike and end by switching on. With delayTime 0,
    // onTime 2 and frames of 0.5 s, frame 1 switches on, frames 2 to 5 cast and frame 6 switches
    // off.
    if (isDelay || !isOn) {
        if (currentTime > 0) {
            currentTime -= dt;
        } else {
            isDelay = false;
            isOn = true;
            currentTime = onTime;
            ShowLine(true);
        }
        return;
    }
    if (currentTime > 0) {
        currentTime -= dt;
        if (!Laser::Fire(trans.get(), obstanceMask, laser.get()) && !warned_) {
            warned_ = true;
            Log::Warning("PHYSICS: laser ", gameObject()->path(), " has no usable position; its beam is off");
        }
    } else {
        isOn = false;
        currentTime = offTime;
        ShowLine(false);
    }
}

void LaserDelay::ShowLine(bool shown) {
    if (laser) laser->setEnabled(shown);
}

ZR_REGISTER_COMPONENT(LaserDelay);

}  // namespace zr
