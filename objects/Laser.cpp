#include "objects/Laser.h"

#include <cmath>

#include "core/Human.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void Laser::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("obstanceMask", obstanceMask);
    v.field("laser", laser);
}

void Laser::Awake() {
    trans = transform();
    if (!laser) laser = GetComponent<LineRenderer>();
    // Both ends on the emitter, so the first frame draws nothing stale.
    if (laser) {
        Vector3 p = transform()->position();
        laser->SetPositions({p, p});
    }
}

void Laser::Update() {
    if (Fire(trans.get(), obstanceMask, laser.get()) || warned_) return;
    warned_ = true;
    Log::Warning("PHYSICS: laser ", gameObject()->path(), " has no usable position; its beam is off");
}

bool Laser::Fire(Transform* from, uint32_t mask, LineRenderer* line) {
    if (!from) return false;
    Vector3 origin = from->position();
    // The emitter's own +x as drawn: a mirrored emitter (a flipped scale on it or above it) fires
    // the other way, as its picture faces.
    Vector3 dir = from->TransformVector(Vector3::right());
    dir.z = 0;
    const float length = dir.magnitude();
    dir = length > 1e-6f ? dir / length : from->right();
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(dir.x) ||
        !std::isfinite(dir.y))
        return false;
    RaycastHit2D hit = Physics2D::Raycast(origin.xy(), dir.xy(), kBeamLength, mask);
    Vector3 end = origin + dir * kBeamLength;
    if (hit) {
        // Only the first thing on the ray is struck: a wall in front shields whoever stands behind.
        if (Human* h = hit.collider->gameObject()->GetComponent<Human>()) h->KillHuman();
        end = {hit.point.x, hit.point.y, origin.z};
    }
    if (!line) return true;
    if (line->positionCount() != 2) line->setPositionCount(2);
    line->SetPosition(0, origin);
    line->SetPosition(1, end);
    return true;
}

ZR_REGISTER_COMPONENT(Laser);

}  // namespace zr
