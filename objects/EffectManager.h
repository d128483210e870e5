#pragma once
// The pool of reusable effects by type (its templates indexed by EffectType), created as inactive
// children of its own object and handed out when free, and the end-of-chapter fireworks. One
// instance (`Instance`, the first created). The pool grows on demand and never shrinks.

#include <map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"
#include "objects/EffectType.h"

namespace zr {

class EffectAbstract;
class ParticleSystem;

class EffectManager : public SingleInstance<EffectManager> {
    ZR_COMPONENT(EffectManager)
public:
    ZR_INSTANCE_NAME(Instance)
    static constexpr int kWarmCount = 5;

    // Templates indexed by EffectType; each carries an EffectAbstract of some kind.
    std::vector<Ref<GameObject>> effectTemplates;
    // The end-of-chapter fireworks (played by FireWork) and the ones along the top (FireWorkTop).
    std::vector<Ref<ParticleSystem>> fireworks;
    std::vector<Ref<ParticleSystem>> fireworksTop;
    std::map<EffectType, std::vector<Ref<EffectAbstract>>> effectList;

    void visit(FieldVisitor& v) override;
    void Awake() override;

    // A free effect of that type (not IsActive), made when every one is in use; null when the
    // type has no usable template. The caller activates it through one of its Active forms.
    EffectAbstract* GetEffect(EffectType type);
    void FireWork();
    void FireWorkTop();
    // Stops every end-of-chapter firework and clears its particles.
    void StopFirework();

private:
    EffectAbstract* Create(EffectType type);
};

}  // namespace zr
