/*
 * Draws the rope, then gives the riders its path one by one, on a clock that Start sets and Update
 * advances. The standing people get the same hop in place but no path.
 */
#include "objects/WeaponSandbox.h"

#include <memory>

#include "core/Human.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace zr {

void WeaponSandbox::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("riders", riders);
    v.field("standing", standing);
    v.field("path", path);
    v.field("delay", delay);
    v.field("interval", interval);
    v.field("line", line);
}

void WeaponSandbox::Start() {
    if (!line) line = GetComponent<LineRenderer>();
    if (line) line->SetPositions(path);
    // A clock below zero holds the first rider back until the delay has passed.
    clock_ = -delay;
    // People of the play who can be hurt: the riders hop where they wait for their turn, the
    // standing ones stay put.
    for (auto& h : riders)
        if (h) HopInPlace(*h);
    for (auto& h : standing)
        if (h) {
            // HopInPlace sets canUpdate, so it must be cleared afterwards.
            HopInPlace(*h);
            h->canUpdate = false;
        }
}

void WeaponSandbox::HopInPlace(Human& h) {
    h.isStartHuman = true;
    h.canUpdate = true;
    Vector3 at = h.transform()->localPosition();
    h.points = {at, at};
    h.groundLevelPos = at;
    h.jumpVector = at;
}

void WeaponSandbox::Update() {
    clock_ += Time::deltaTime();
    if (next_ >= riders.size() || clock_ < 0 || path.empty()) return;
    // Subtracting keeps the overshoot: 0.02 becomes -0.78, so gaps average 0.8 s.
    clock_ -= interval;
    // The index advances even for a missing or dead rider, whose turn is then used up.
    Human* h = riders[next_++].get();
    if (!h || h->isDead) return;
    auto points = std::make_shared<std::vector<Vector2>>();
    for (const Vector3& p : path) points->push_back(p.xy());
    h->Swap(points);
}

ZR_REGISTER_COMPONENT(WeaponSandbox);

}  // namespace zr
