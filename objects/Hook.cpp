/*
 * Gathers the object's hinges at start, then answers trigger entries by connecting the first hinge
 * to the entering body.
 */
#include "objects/Hook.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void Hook::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("check", check);
}

void Hook::Start() {
    hinges.clear();
    for (HingeJoint2D* h : gameObject()->GetComponents<HingeJoint2D>()) hinges.emplace_back(h);
}

void Hook::OnTriggerEnter2D(Collider2D* other) {
    if (check || !other || hinges.empty() || !hinges.front()) return;
    bool block = other->CompareTag("Block");
    if (!block && !other->CompareTag("Stick")) return;
    Rigidbody2D* body = other->attachedRigidbody();
    if (!body) return;
    hinges.front()->setConnectedBody(body);
    // Set only after the body is connected, so a block without a rigidbody does not close the
    // hook; a stick leaves it open for the next arrival.
    if (block) check = true;
}

ZR_REGISTER_COMPONENT(Hook);

}  // namespace zr
