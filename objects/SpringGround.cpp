/*
 * The first contact with an object not tagged "Box" sets isActive, and nothing here clears it
 * again.
 */
#include "objects/SpringGround.h"

#include "engine/physics/Collision2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace zr {

void SpringGround::OnCollisionEnter2D(const Collision2D& c) {
    if (GameObject* other = c.gameObject(); other && !other->CompareTag("Box")) isActive = true;
}

ZR_REGISTER_COMPONENT(SpringGround);

}  // namespace zr
