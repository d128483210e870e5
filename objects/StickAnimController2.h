#pragma once
// A bystander scene of one or two skeletal figures with named before and after animations: a
// robbery, a bag snatcher, a toilet cabin, apple eating, a walk on the grass, a thrown sandal.
// The kind flags decide what the start and the reaction (Active) add to the animations: a laugh
// on the event "cuoi", the police figure, a slap, the scene's own sound.

#include <string>

#include "engine/scene/Component.h"
#include "engine/time/Coroutine.h"

namespace zr {

class StickRig;

class StickAnimController2 : public Component {
    ZR_COMPONENT(StickAnimController2)
public:
    // Before and after animations of the first and the second figure.
    std::string animTruoc, animTruoc1;
    std::string animSau, animSau1;
    // Whether the before animations loop.
    bool isLoop = true;
    bool isRob = false, isSnap = false, isWC = false, isEatApple = false, isWalk = false, isNemDep = false;
    Ref<StickRig> skeleton;
    Ref<StickRig> skeleton2;
    Ref<GameObject> police;

    void visit(FieldVisitor& v) override;
    void Start() override;
    // The reaction; calling it again repeats it.
    void Active();

private:
    // Steps 1 to 5 of the start; false (logged) at the first that cannot be done.
    bool StartFigures();
    Coroutine DoLaugh(std::string then);
    void CatchedThief();
    void SlapNow();
};

}  // namespace zr
