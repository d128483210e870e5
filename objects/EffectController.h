#pragma once
// Scene effects the flow calls. The win panel's fireworks: StartFireWork shows and plays the
// six firework objects with the firework sound, HideFireWork puts them away with every particle
// cleared. The end-of-chapter fireworks (FireWorkEndGame) are counted here until the effect pool
// that draws them exists. One instance (`instance`, the first created).

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class GameObject;

class EffectController : public SingleInstance<EffectController> {
    ZR_COMPONENT(EffectController)
public:
    ZR_INSTANCE_NAME(instance)
    static constexpr int kFireWorks = 6;

    // The win panel's fireworks: objects carrying particle systems (on them or their children).
    std::vector<Ref<GameObject>> fireWorks;
    // End-of-chapter fireworks asked for in this run.
    int fireworks = 0;

    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;

    void FireWorkEndGame() { ++fireworks; }
    // The firework sound; activates and plays fireWorks 0 to 5 from their start.
    void StartFireWork();
    // Deactivates fireWorks 0 to 5, stopping and clearing their particles and their children's.
    void HideFireWork();
    // Some firework object is shown.
    bool fireWorkShown() const;
};

}  // namespace zr
