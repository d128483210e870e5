// The two tables below name animations of the Bystander rig (assets/anim/Bystander.json); the
// names are the rig's, letter for letter. Sounds go through SoundManager's cues; a scene without
// one (a test, a sandbox) plays silently.

#include "objects/StickAnimController.h"

#include <iterator>

#include "engine/anim/Animator.h"
#include "engine/anim/StickRig.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "services/SoundManager.h"

namespace zr {

namespace {
// The position of a row is the number a figure stores in numberOfAnim, so inserting or reordering
// rows changes what existing figures do. Rows that look alike differ: 5 and 12 share both
// animations but only 12 loops, while 6 and 14 share the before animation and end in different
// ones.
struct Action {
    const char* before;
    const char* after;
    bool loop;
};
// numberOfAnim -> before, after, whether the before animation loops.
constexpr Action kActions[] = {
    {"dienthoai_ngu", "dienthoai_ngu_sau", false},
    {"dienthoai_xem", "dienthoai_xem_sau", false},
    {"dungan_2/banhkep", "dungan_sau", false},
    {"naman", "naman_sau", false},
    {"ngoian", "ngoian_sau_1", false},
    {"soiguong_3phan4", "soiguong_3phan4_sau", false},
    {"tapta", "tapta2_sau", false},
    {"treocay_loop", "treocay_nga", true},
    {"dabong", "dabong_sau", false},
    {"dance_01", "dance_01_sau", true},
    {"dance_02", "dance__02_sau", true},
    {"rungchan", "rungchan_sau", true},
    {"soiguong_3phan4", "soiguong_3phan4_sau", true},
    {"soiguong_chinhdien", "soiguong_chinhdien_sau", true},
    {"tapta", "tapta_sau", false},
    {"tennis", "tennis_sau", true},
    {"ngoian_2/pizza", "ngoian_sau_2", true},
    {"ngoian_khongngu", "ngoian_khongngu_sau", true},
    {"naman_khongngu_2/hotdog", "naman_khongngu_sau_2/hotdog", true},
    {"antrom_stick", "antrom_stick_sau", false},
};
struct Dance {
    const char* before;
    const char* after;
    // The table starts the dance itself (looping); the others are started by Start.
    bool starts;
};
// Numbered separately from kActions: 6 and 7 here are the same pairs as 9 and 10 there.
constexpr Dance kDances[] = {
    {"Dance1", "Die", false},           {"Dance2", "Die", false},
    {"Dance3", "Die", false},           {"Dance4", "Die", false},
    {"Dance5", "Die", false},           {"Sing", "Die Sing", false},
    {"dance_01", "dance_01_sau", true}, {"dance_02", "dance__02_sau", true},
};

// Looked up at each use and may be null, so callers test the result before playing a cue.
SoundManager* Sound() {
    return SoundManager::Find();
}
}  // namespace

void StickAnimController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("anim", anim);
    v.field("isSkeletal", isSkeletal);
    v.field("listIdleSprite", listIdleSprite);
    v.field("listActiveSprite", listActiveSprite);
    v.field("angry", angry);
    v.field("unknow", unknow);
    v.field("renderer", renderer);
    v.field("renderer1", renderer1);
    v.field("skeleton", skeleton);
    v.field("numberOfAnim", numberOfAnim);
    v.field("idleAnim", idleAnim);
    v.field("activeAnim", activeAnim);
    v.field("isDance", isDance);
    v.field("zAnim", zAnim);
    v.field("clamp", clamp);
    v.field("sleep", sleep);
    v.field("normal", normal);
    v.field("police", police);
    v.field("state", state);
    v.field("haveThief", haveThief);
    v.field("isNew", isNew);
    v.op("Active", this, &StickAnimController::Active);
    v.op("Slap", this, &StickAnimController::Slap);
    v.op("StickAngry", this, &StickAnimController::StickAngry);
    v.op("ThiefLaugh", this, &StickAnimController::ThiefLaugh);
    v.op("GirlLaugh", this, &StickAnimController::GirlLaugh);
    v.op("SoundSnoring", this, &StickAnimController::SoundSnoring);
    v.op("Chewing", this, &StickAnimController::Chewing);
    v.op("CatchedThief", this, &StickAnimController::CatchedThief);
}

// Pairs with OnDisable, which stops the music: a dancer switched off and on again gets it back.
void StickAnimController::OnEnable() {
    if (isDance && Sound()) Sound()->Dance();
}

void StickAnimController::OnDisable() {
    // The dance loop is the effects channel's own clip: it would play on over the menus once the
    // level that holds the dancer is gone.
    if (isDance && Sound()) Sound()->Stop();
}

// Both names are stored even when nothing is started: Start plays idleAnim for a dancer, and
// Active later plays activeAnim.
void StickAnimController::SetAnim(const char* before, const char* after, bool loop, bool start) {
    idleAnim = before;
    activeAnim = after;
    if (start && skeleton) skeleton->SetAnimation(0, idleAnim, loop);
}

void StickAnimController::SetAction(int number) {
    // Valid numbers are 0 to 19; for others idleAnim and activeAnim keep the values they were
    // loaded with.
    if (number < 0 || number >= static_cast<int>(std::size(kActions))) return;
    const Action& a = kActions[number];
    SetAnim(a.before, a.after, a.loop, true);
}

void StickAnimController::SetDance(int number) {
    if (number < 0 || number >= static_cast<int>(std::size(kDances))) return;
    const Dance& d = kDances[number];
    SetAnim(d.before, d.after, true, d.starts);
}

// A sprite figure picks its face and returns early. A skeletal figure resets its rig and then
// follows one path, tested in this order: dancer, thief, table action. A figure with both isDance
// and haveThief therefore starts as a dancer.
void StickAnimController::Start() {
    if (!isSkeletal) {
        if (!isNew) {
            GameObject* go = gameObject();
            // The order of the children matters. If the child exists, its result replaces the
            // loaded reference, even when it carries no SpriteRenderer.
            if (GameObject* c = go->child(0)) renderer = c->GetComponent<SpriteRenderer>();
            if (GameObject* c = go->child(2)) renderer1 = c->GetComponent<SpriteRenderer>();
            // An empty list has no face to draw from, so the loaded sprite stays.
            if (renderer && !listIdleSprite.empty())
                renderer->sprite = listIdleSprite[Random::Range(0, static_cast<int>(listIdleSprite.size()))];
        }
        // Replaces an animator set in the scene, unlike the skeleton below, which is looked up
        // only when it is not set.
        anim = GetComponent<Animator>();
        return;
    }
    if (!skeleton) skeleton = GetComponent<StickRig>();
    if (!skeleton) {
        Log::Warning("LEVEL: bystander ", gameObject()->path(), " has no figure to animate");
        return;
    }
    // Back to the rig's own pose, whatever played before.
    skeleton->Initialize();
    if (isDance) {
        SetDance(numberOfAnim);
        // Needed for dances 0 to 5, which SetDance only names. For a number outside the table this
        // loops the idleAnim loaded from the scene.
        if (!idleAnim.empty()) skeleton->SetAnimation(0, idleAnim, true);
        if (Sound()) Sound()->Dance();
    } else if (haveThief) {
        // A thief ignores numberOfAnim. This first part plays once, and DoThiefLaugh moves on to
        // the looping part at the laugh.
        idleAnim = "antrom_stick_1";
        activeAnim = "antrom_stick_sau";
        skeleton->SetAnimation(0, idleAnim, false);
        StartCoroutine(DoThiefLaugh());
    } else {
        SetAction(numberOfAnim);
        if (sleep) StartCoroutine(DoSleep());
        // Started for each figure on this path; one whose animation never raises "huytsao" just
        // leaves the coroutine waiting.
        StartCoroutine(DoWhistle());
    }
    // Independent of the path taken above, so a dancer or a thief with clamp set cries too.
    if (clamp && Sound()) Sound()->TiengMuoi();
}

// Takes the two events strictly in turn: after a chew it waits for "zzz" before it listens for
// "an" again. Once shown, the bubble is not hidden here.
Coroutine StickAnimController::DoSleep() {
    for (;;) {
        co_await WaitForEvent{skeleton.get(), "an"};
        if (Sound()) Sound()->Chew();
        co_await WaitForEvent{skeleton.get(), "zzz"};
        if (zAnim) zAnim->SetActive(true);
    }
}

Coroutine StickAnimController::DoWhistle() {
    for (;;) {
        co_await WaitForEvent{skeleton.get(), "huytsao"};
        if (Sound()) Sound()->Whistle();
    }
}

// Runs through once, unlike the two loops above. idleAnim keeps naming the first part while the
// second one plays.
Coroutine StickAnimController::DoThiefLaugh() {
    co_await WaitForEvent{skeleton.get(), "cuoi"};
    if (Sound()) Sound()->Laugh();
    if (skeleton) skeleton->SetAnimation(0, "antrom_stick_2", true);
}

// The reaction. A sprite figure sets its flag, changes faces, plays a sound and returns. For a
// skeletal figure the first match among dancer, clamp, thief and sleeper chooses the sound and the
// extras, and all of them then share the last line. With both clamp and sleep set, for example,
// the figure falls and its bubble is left alone.
void StickAnimController::Active() {
    SoundManager* sound = Sound();
    if (!isSkeletal) {
        if (anim) anim->SetBool("isActived", true);
        if (!isNew && !listIdleSprite.empty()) {
            size_t i = static_cast<size_t>(Random::Range(0, static_cast<int>(listIdleSprite.size())));
            // The two lists may differ in length: an index past the reaction faces leaves the
            // current face.
            if (renderer && i < listActiveSprite.size()) renderer->sprite = listActiveSprite[i];
            if (renderer1) renderer1->sprite = angry;
        }
        if (sound) {
            // Stopping comes first, or it would cut off the cue that follows.
            sound->StopSFX();
            sound->Stick();
        }
        return;
    }
    if (isDance) {
        if (sound) {
            // Ends the dance music, which shares the effects channel, before the reaction sounds.
            sound->StopSFX();
            sound->Stick();
        }
    } else if (clamp) {
        if (sound) sound->Falling();
    } else if (haveThief) {
        if (police) police->SetActive(true);
        if (sound) sound->Alarm();
        // The alarm sounds at once and the catch half a second later. The method is named by text,
        // so the compiler will not notice if a rename leaves this behind.
        Invoke("CatchedThief", 0.5f);
    } else if (sleep) {
        if (zAnim) {
            // The face is changed even while the bubble is hidden, so a bubble that appears later
            // already shows the angry one.
            if (GameObject* face = zAnim->child(0))
                if (auto* sr = face->GetComponent<SpriteRenderer>()) sr->sprite = angry;
            // A bubble not shown yet starts over when it shows, so its flag matters only while shown.
            if (zAnim->activeInHierarchy())
                if (auto* a = zAnim->GetComponent<Animator>()) a->SetBool("isActived", true);
        }
        if (sound) sound->Stick();
    } else if (sound) {
        sound->StickHurt();
    }
    // Uses track 0, the same as the before animation, and plays once. With an empty activeAnim the
    // figure reacts by sound and extras only, and its before animation goes on.
    if (skeleton && !activeAnim.empty()) skeleton->SetAnimation(0, activeAnim, false);
}

void StickAnimController::CatchedThief() {
    if (Sound()) Sound()->CatchedThief();
}
void StickAnimController::Slap() {
    if (Sound()) Sound()->Slap();
}
// Plays the same cue as a sleeper's or a dancer's reaction in Active.
void StickAnimController::StickAngry() {
    if (Sound()) Sound()->Stick();
}
void StickAnimController::ThiefLaugh() {
    if (Sound()) Sound()->Laugh();
}
void StickAnimController::GirlLaugh() {
    if (Sound()) Sound()->GirlLaugh();
}
void StickAnimController::SoundSnoring() {
    if (Sound()) Sound()->Snoring();
}
void StickAnimController::Chewing() {
    if (Sound()) Sound()->Chew();
}

ZR_REGISTER_COMPONENT(StickAnimController);

}  // namespace zr
