/*
 * Notes the real time in Start and destroys its object from Update once the lifetime has passed.
 */
#include "objects/DestroyTimer.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace zr {

void DestroyTimer::Start() {
    timer = Time::realtimeSinceStartup();
}

void DestroyTimer::Update() {
    // The clock is in seconds and the limit in milliseconds: 2.5 seconds gives 2500, which is over
    // 2000.
    if ((Time::realtimeSinceStartup() - timer) * 1000.0 > kLifetimeMs) GameObject::Destroy(gameObject());
}

ZR_REGISTER_COMPONENT(DestroyTimer);

}  // namespace zr
