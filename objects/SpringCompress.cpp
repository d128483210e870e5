/*
 * Does nothing until both the coil and the plate are set.
 */
#include "objects/SpringCompress.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void SpringCompress::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("spring", spring);
    v.field("ground", ground);
    v.field("angle", angle);
}

void SpringCompress::Update() {
    if (!spring || !ground) return;
    float p = ground->transform()->localPosition().y;
    currentPos = p;
    // A plate at y 1.5 gives 1 * 0.7 + 0.2 = 0.9; at y 0 the coil still keeps 0.2.
    currentScale = p / distancePos * distanceScale + 0.2f;
    percent = p / distancePos;
    spring->transform()->setLocalScale({0.3f, currentScale, 1});
}

ZR_REGISTER_COMPONENT(SpringCompress);

}  // namespace zr
