/*
 * Reaches the touched object through the other collider, giving null when the record has no
 * collider.
 */
#include "engine/physics/Collision2D.h"

#include "engine/physics/Collider2D.h"

namespace zr {

GameObject* Collision2D::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
Transform* Collision2D::transform() const {
    return collider ? collider->transform() : nullptr;
}

}  // namespace zr
