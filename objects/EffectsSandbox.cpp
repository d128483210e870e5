/*
 * Runs a looping show of backgrounds and effects from the kSteps table. Start shows the first row,
 * and Update adds up frame time and moves on by one row whenever an interval has passed. Step does
 * the work: it clears the last fireworks, sets background and caption, then fires the row's effect
 * through EffectController or the pool. Managers are looked up at each step, and a missing one
 * just leaves its part out.
 */
#include "objects/EffectsSandbox.h"

#include "engine/render/TextMesh.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "objects/BackGroundManager.h"
#include "objects/CameraShake.h"
#include "objects/EffectAbstract.h"
#include "objects/EffectController.h"
#include "objects/EffectManager.h"

namespace zr {
namespace {
struct Entry {
    const char* name;
    // Must match a case in Step's switch, or the row changes only background and caption. Rows may
    // share a number, as the two TNT blasts do.
    int effect;      // which of the cases below
    int background;  // chapter index; -1 the seasonal background
    bool premium;
};
// One row per step: the effect fired and the background behind it.
constexpr Entry kSteps[] = {
    {"POOLED BLAST", 0, 0, false}, {"TNT BLAST", 1, 1, false},          {"WATER SPLASH", 2, 2, false},
    {"BALL BURST", 3, 3, false},   {"WIN FIREWORKS", 4, 4, true},       {"CHAPTER FIREWORKS", 5, 5, true},
    {"CAMERA SHAKE", 6, 6, false}, {"THREE BLASTS", 7, 7, false},       {"TNT BLAST", 1, 8, true},
    {"BALL BURST", 3, 9, true},    {"CHAPTER FIREWORKS", 5, -1, false},
};
}  // namespace

int EffectsSandbox::StepCount() {
    return static_cast<int>(std::size(kSteps));
}

void EffectsSandbox::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("interval", interval);
    v.field("caption", caption);
    v.field("spot", spot);
    v.field("water", water);
}

void EffectsSandbox::Start() {
    Step(0);
}

void EffectsSandbox::Update() {
    clock_ += Time::deltaTime();
    if (interval > 0 && clock_ >= interval) {
        // The remainder is kept so steps do not drift: at 2.6 s with an interval of 2.5, 0.1 s
        // counts towards the next. After the last row, index 10, (10 + 1) % 11 returns to 0.
        clock_ -= interval;
        Step((step_ + 1) % StepCount());
    }
}

// index must lie in 0 to StepCount() - 1. The clock is left alone, so the next timed step comes
// when it would have anyway.
void EffectsSandbox::Step(int index) {
    step_ = index;
    const Entry& e = kSteps[index];
    BackGroundManager* bg = BackGroundManager::Find();
    EffectController* fx = EffectController::Find();
    EffectManager* pool = EffectManager::Find();
    if (fx) {
        fx->HideFireWork();
        fx->ClearFireWorkEndChapter();
    }
    if (bg) {
        // Written on every step, so the flag set by the seasonal row is cleared again when the
        // show wraps to row 0.
        bg->isEvent = e.background < 0;
        if (bg->isEvent)
            bg->EnableEventBg();
        else
            bg->SetGameBG(e.background, e.premium, false);
    }
    // Chapters are counted from 0 in the table and from 1 on screen: background 4 with premium
    // reads "CHAPTER 5 PREMIUM".
    if (caption) {
        std::string where =
            e.background < 0 ? "SEASONAL BACKGROUND"
                             : "CHAPTER " + std::to_string(e.background + 1) + (e.premium ? " PREMIUM" : "");
        caption->text = std::string(e.name) + "\n" + where;
    }
    auto blast = [&](Vector3 at) {
        if (EffectAbstract* b = pool ? pool->GetEffect(EffectType::Explode) : nullptr)
            b->Active(at, Color::white(), false);
    };
    switch (e.effect) {
        case 0:
            blast(spot);
            break;
        case 1:
            if (fx) fx->ExplosionEffect(spot);
            break;
        case 2:
            if (fx && water)
                fx->WaterSplash(water->transform(), water->transform()->position() + Vector3{0, 0.6f, 0});
            break;
        case 3:
            if (fx) fx->BallMini(spot);
            break;
        case 4:
            if (fx) fx->StartFireWork();
            break;
        case 5:
            if (fx) fx->FireWorkEndGame();
            break;
        case 6:
            if (CameraShake* s = CameraShake::Find()) s->Shake(0.08f, 0.5f);
            blast(spot);
            break;
        case 7:
            // Each blast is active before the next is requested, so the pool gives three different
            // ones. From the default spot (0, 1, 0) they land at (-2.5, 2.25), (0, 1) and (2.5,
            // -0.25).
            for (float x : {-2.5f, 0.0f, 2.5f}) blast(spot + Vector3{x, -0.5f * x, 0});
            break;
    }
}

ZR_REGISTER_COMPONENT(EffectsSandbox);

}  // namespace zr
