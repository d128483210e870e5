/*
 * Runs a scene of one or two rigs through a start and a reaction, both shaped by the kind flags.
 * Start calls StartFigures, which gives up at its first failure, and then plays the scene's sound
 * whether or not that succeeded. Active follows the first flag set in the order isRob, isSnap,
 * isWC, isEatApple; other scenes get a plain animation and sound. DoLaugh, CatchedThief and
 * SlapNow carry out the parts that wait for an event or a delay.
 */
#include "objects/StickAnimController2.h"

#include "engine/anim/StickRig.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "services/SoundManager.h"

namespace zr {

namespace {
SoundManager* Sound() {
    return SoundManager::Find();
}
}  // namespace

void StickAnimController2::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("animTruoc", animTruoc);
    v.field("animTruoc1", animTruoc1);
    v.field("animSau", animSau);
    v.field("animSau1", animSau1);
    v.field("isLoop", isLoop);
    v.field("isRob", isRob);
    v.field("isSnap", isSnap);
    v.field("isWC", isWC);
    v.field("isEatApple", isEatApple);
    v.field("isWalk", isWalk);
    v.field("isNemDep", isNemDep);
    v.field("skeleton", skeleton);
    v.field("skeleton2", skeleton2);
    v.field("police", police);
    v.op("Active", this, &StickAnimController2::Active);
    v.op("CatchedThief", this, &StickAnimController2::CatchedThief);
    v.op("SlapNow", this, &StickAnimController2::SlapNow);
}

bool StickAnimController2::StartFigures() {
    if (!skeleton) {
        Log::Warning("LEVEL: bystander scene ", gameObject()->path(), " has no first figure");
        return false;
    }
    if (!skeleton->SetAnimation(0, animTruoc, isLoop)) return false;
    // A second figure hidden in the scene is passed over here; a snatch scene animates and shows
    // it below.
    if (skeleton2 && skeleton2->gameObject()->activeSelf() && !skeleton2->SetAnimation(0, animTruoc1, true))
        return false;
    if (isRob) StartCoroutine(DoLaugh("antrom_stick_gun2"));
    if (isSnap) {
        if (!skeleton2) {
            Log::Warning("LEVEL: bystander scene ", gameObject()->path(),
                         " snatches from nobody (no second figure)");
            return false;
        }
        // Set before the figure is shown, so it appears already in its animation. For a figure
        // that was visible, isLoop now replaces the fixed looping from above.
        if (!skeleton2->SetAnimation(0, animTruoc1, isLoop)) return false;
        skeleton2->gameObject()->SetActive(true);
    }
    if (isWC) StartCoroutine(DoLaugh("wc_boycuoiloop"));
    return true;
}

void StickAnimController2::Start() {
    if (!StartFigures()) Log::Warning("LEVEL: bystander scene ", gameObject()->path(), " stays as it is");
    if (SoundManager* s = Sound()) {
        if (isEatApple) s->AnTao();
        if (isWalk) s->DiTrenCo();
        if (isNemDep) s->NemDep();
    }
}

// The name is taken by value because the coroutine outlives the call: a reference to the temporary
// built from the caller's literal would dangle after the first wait.
Coroutine StickAnimController2::DoLaugh(std::string then) {
    co_await WaitForEvent{skeleton.get(), "cuoi"};
    if (Sound()) Sound()->Laugh();
    if (skeleton) skeleton->SetAnimation(0, then, true);
}

void StickAnimController2::Active() {
    SoundManager* sound = Sound();
    if (isRob) {
        if (sound) sound->Alarm();
        Invoke("CatchedThief", 0.5f);
        if (police) police->SetActive(true);
        if (skeleton) skeleton->SetAnimation(0, animSau, false);
    } else if (isSnap) {
        if (sound) sound->CatchedThief();
        if (police) police->SetActive(true);
        if (skeleton2) skeleton2->SetAnimation(0, animSau1, false);
        if (skeleton) skeleton->SetAnimation(0, animSau, false);
    } else if (isWC) {
        if (skeleton2) skeleton2->gameObject()->SetActive(true);
        // The first figure keeps its before animation for these 0.8 s; SlapNow then starts the
        // after animation together with the slap.
        Invoke("SlapNow", 0.8f);
    } else if (isEatApple) {
        if (sound) sound->Falling();
    } else {
        // Walk and sandal scenes end up here too, as their flags matter only for the sound in
        // Start.
        if (skeleton) skeleton->SetAnimation(0, animSau, false);
        if (sound) sound->Stick();
    }
}

void StickAnimController2::CatchedThief() {
    if (Sound()) Sound()->CatchedThief();
}

void StickAnimController2::SlapNow() {
    if (Sound()) Sound()->Slap();
    if (skeleton) skeleton->SetAnimation(0, animSau, false);
}

ZR_REGISTER_COMPONENT(StickAnimController2);

}  // namespace zr
