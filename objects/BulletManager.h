#pragma once
// The projectile pool. First cut: the operation the flow calls; the shooters work fills it.

#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class BulletManager : public SingleInstance<BulletManager> {
    ZR_COMPONENT(BulletManager)
public:
    ZR_INSTANCE_NAME(instance)
    int clears = 0;
    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    // Deactivates every projectile in flight.
    void DeactiveAll() { ++clears; }
};

}  // namespace zr
