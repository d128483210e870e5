/*
 * Picks one material in Start and moves its texture offset in Update; the choice depends on
 * whether the object has a renderer.
 */
#include "objects/LaserLine.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace zr {

void LaserLine::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("laserMaterial", laserMaterial);
    v.field("laserSpeed", laserSpeed);
}

void LaserLine::Start() {
    if (!std::isfinite(laserSpeed.x) || !std::isfinite(laserSpeed.y)) {
        Log::Warning("RENDER: ", gameObject()->path(),
                     ": LaserLine.laserSpeed is not a number; the beam stands still");
        // An infinite or NaN speed would spoil the offset for good, as each frame adds to the last
        // value.
        laserSpeed = {0, 0};
    }
    if (Renderer* r = GetComponent<Renderer>()) {
        // Must come before material(), so that the copy is made from the named material.
        if (laserMaterial) r->setSharedMaterial(laserMaterial);
        // Makes the renderer's own copy, which sharedMaterial() then hands out.
        r->material();
        scrolled_ = r->sharedMaterial();
        return;
    }
    scrolled_ = laserMaterial;
    if (!scrolled_) Log::Warning("RENDER: ", gameObject()->path(), ": LaserLine has no material to scroll");
}

void LaserLine::Update() {
    // A speed of 2 at 0.02 s a frame adds 0.04, which makes 2 per second at any steady frame rate.
    if (scrolled_) scrolled_->mainTextureOffset += laserSpeed * Time::deltaTime();
}

ZR_REGISTER_COMPONENT(LaserLine);

}  // namespace zr
