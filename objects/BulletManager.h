#pragma once
// The projectile pool of the game scene: the bullets, arrows and shells placed as its direct
// children, handed out when free (inactive) in the order they were placed. The pool never grows:
// a shot finding no free projectile is skipped. One instance (`instance`, the first created).

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class Arrow;
class Bullet;
class BulletCanon;

class BulletManager : public SingleInstance<BulletManager> {
    ZR_COMPONENT(BulletManager)
public:
    ZR_INSTANCE_NAME(instance)
    Ref<GameObject> bullet;  // a template reference kept for the scene's shape; not used
    std::vector<Ref<Bullet>> bullets;
    std::vector<Ref<Arrow>> arrows;
    std::vector<Ref<BulletCanon>> bulletCanons;

    void visit(FieldVisitor& v) override;
    void Awake() override;

    // The first free projectile of that kind, or null when all are in flight.
    Bullet* Get();
    Arrow* GetArrow();
    BulletCanon* GetBulletCanon();
    // Every projectile back in the pool: when a level starts, is replayed, won or left.
    void DeactiveAll();
};

}  // namespace zr
