/*
 * Lists the booster's two points, count, speed and people for the field visitor, and offers GetIn
 * by name, an operation with an empty body.
 */
#include "objects/TeleportBoosting.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace zr {

void TeleportBoosting::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("fromTrans", fromTrans);
    v.field("toTrans", toTrans);
    v.field("count", count);
    v.field("speed", speed);
    v.field("listHuman", listHuman);
    v.op("GetIn", this, &TeleportBoosting::GetIn);
}

ZR_REGISTER_COMPONENT(TeleportBoosting);

}  // namespace zr
