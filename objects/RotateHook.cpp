/*
 * Reads the hinge's joint speed each frame and turns the object about z by a fixed share of it.
 */
#include "objects/RotateHook.h"

#include "engine/physics/HingeJoint2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void RotateHook::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("hinge", hinge);
    v.field("cos", cos);
}

void RotateHook::Awake() {
    if (!hinge) hinge = GetComponent<HingeJoint2D>();
}

void RotateHook::Update() {
    if (!hinge) return;
    // With cos 0.02, a joint speed of 50 turns the object 1 degree this frame.
    rotateSpeed = cos * hinge->jointSpeed();
    transform()->Rotate(Vector3{0, 0, 1}, rotateSpeed);
}

ZR_REGISTER_COMPONENT(RotateHook);

}  // namespace zr
