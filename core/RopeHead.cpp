/*
 * Forwards the head's trigger contacts to the rope controller; entering and staying share one
 * handler, which therefore runs repeatedly during an overlap. Without a controller instance,
 * contacts are dropped.
 */
#include "core/RopeHead.h"

#include "core/RopeController.h"
#include "engine/scene/ComponentRegistry.h"

namespace zr {

void RopeHead::OnTriggerEnter2D(Collider2D* other) {
    if (RopeController::instance) RopeController::instance->OnHeadTrigger(other);
}

void RopeHead::OnTriggerStay2D(Collider2D* other) {
    if (RopeController::instance) RopeController::instance->OnHeadTrigger(other);
}

void RopeHead::OnTriggerExit2D(Collider2D* other) {
    if (RopeController::instance) RopeController::instance->OnHeadUntrigger(other);
}

ZR_REGISTER_COMPONENT(RopeHead);

}  // namespace zr
