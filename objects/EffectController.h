#pragma once
// The effects the rest of the game asks for by name: the win panel's six fireworks (with their
// sound), the end-of-chapter fireworks (through EffectManager), the water splash, the ball burst
// and the TNT blast (smoke and fireball). One instance (`instance`, the first created).

#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class EffectAbstract;
class GameObject;
class ParticleSystem;
class Transform;

class EffectController : public SingleInstance<EffectController> {
    ZR_COMPONENT(EffectController)
public:
    ZR_INSTANCE_NAME(instance)
    static constexpr int kFireWorks = 6;

    // The win panel's fireworks: objects carrying particle systems (on them or their children).
    std::vector<Ref<GameObject>> fireWorks;
    Ref<ParticleSystem> waterSplash;
    Ref<EffectAbstract> TNTEffect;  // the crate's smoke (an ExplodeFX)
    Ref<EffectAbstract> explosion;  // the crate's fireball (an Explosion)
    Ref<ParticleSystem> miniBall;   // the ball burst
    MaterialPtr miniBallMaterial;

    void Awake() override;
    void visit(FieldVisitor& v) override;

    // End of a chapter: EffectManager's fireworks.
    void FireWorkEndGame();
    // Stops the end-of-chapter fireworks and clears their particles.
    void ClearFireWorkEndChapter();
    // The firework sound; activates and plays fireWorks 0 to 5 from their start.
    void StartFireWork();
    // Deactivates fireWorks 0 to 5, stopping and clearing their particles and their children's.
    void HideFireWork();
    // Some firework object is shown.
    bool fireWorkShown() const;
    // A ball bursts at the world position pos.
    void BallMini(Vector3 pos);
    // The TNT blast where t stands: smoke, then the fireball.
    void ExplosionEffect(const Transform* t);
    void ExplosionEffect(Vector3 pos);
    // A splash on the water where t stands, at the height of pos (where the object met it).
    void WaterSplash(const Transform* t, Vector3 pos);

private:
    Subscription deathSub_;
};

}  // namespace zr
