#pragma once
// The projectile pool. First cut: the operation the flow calls; the shooters work fills it.

#include "engine/scene/Component.h"

namespace zr {

class BulletManager : public Component {
    ZR_COMPONENT(BulletManager)
public:
    static inline BulletManager* instance = nullptr;
    int clears = 0;
    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    // Deactivates every projectile in flight.
    void DeactiveAll() { ++clears; }
};

}  // namespace zr
