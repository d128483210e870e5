/*
 * Chooses what stands behind a level. SetGameBG tries the asked chapter index and, when that
 * fails, the first one; ShowEvent swaps the level picture and the seasonal one together with their
 * object lists. Awake sets that swap from isEvent, and EnableEventBg and DisableEventBg change it
 * later. TrySetGameBG writes to the renderers as it goes, so a failed try can leave work behind
 * that the retry overwrites.
 */
#include "objects/BackGroundManager.h"

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

void BackGroundManager::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("backGroundObj", backGroundObj);
    v.field("backGroundSR", backGroundSR);
    v.field("backGroundSprites", backGroundSprites);
    v.field("layer", layer);
    v.field("backSprites", backSprites);
    v.field("snowPS", snowPS);
    v.field("miscAni", miscAni);
    v.field("eventBackgroundSR", eventBackgroundSR);
    v.field("eventSprite", eventSprite);
    v.field("eventObjs", eventObjs);
    v.field("nonEventObjs", nonEventObjs);
    v.field("isEvent", isEvent);
    v.op("EnableEventBg", this, &BackGroundManager::EnableEventBg);
    v.op("DisableEventBg", this, &BackGroundManager::DisableEventBg);
}

void BackGroundManager::Awake() {
    if (isEvent && eventBackgroundSR && eventSprite) eventBackgroundSR->sprite = eventSprite;
    ShowEvent(isEvent);
}

// The two renderers and the two lists get opposite states, so seasonal and level scenery trade
// places in one call. Empty list entries are skipped.
void BackGroundManager::ShowEvent(bool on) {
    SetShown(eventBackgroundSR, on);
    SetShown(backGroundSR, !on);
    for (auto& go : eventObjs)
        if (go) go->SetActive(on);
    for (auto& go : nonEventObjs)
        if (go) go->SetActive(!on);
}

void BackGroundManager::SetGameBG(int index, bool isPremium, bool returnHome) {
    if (TrySetGameBG(index, isPremium, returnHome)) return;
    // The challenge families count eleven backgrounds round: the eleventh is the first one.
    Log::Info("RENDER: no background for chapter index ", index, "; showing the first one");
    // Index 0 has just failed, so it is not tried twice. The retry passes returnHome as true and
    // so does not touch which of the seasonal and level pictures is showing.
    if (index == 0 || !TrySetGameBG(0, isPremium, true))
        Log::Error("RENDER: ", gameObject()->path(), " has no first background");
}

bool BackGroundManager::TrySetGameBG(int index, bool isPremium, bool returnHome) {
    if (backGroundObj) backGroundObj->SetActive(true);
    if (index < 0 || static_cast<size_t>(index) >= backGroundSprites.size() || !backGroundSprites[index])
        return false;
    if (backGroundSR) backGroundSR->sprite = backGroundSprites[static_cast<size_t>(index)];
    if (!returnHome) {
        SetShown(eventBackgroundSR, false);
        SetShown(backGroundSR, true);
    }
    SetShown(layer, isPremium);
    // Hidden before the draw below, so a decoration from an earlier premium start does not stay
    // on.
    SetShown(miscAni, false);
    shownIndex_ = index;
    if (!isPremium) return true;
    // The level picture is already changed here. With 8 backgrounds and 5 front pictures, premium
    // index 7 sets background 7 and then fails; the retry puts background 0 in its place and
    // shownIndex_ ends at 0.
    if (static_cast<size_t>(index) >= backSprites.size() || !backSprites[static_cast<size_t>(index)])
        return false;
    if (layer) layer->sprite = backSprites[static_cast<size_t>(index)];
    if (snowPS) snowPS->Play();
    // One premium level start in five shows the animated decoration, in one of its two forms.
    if (miscAni && Random::value() > 0.8f) {
        SetShown(miscAni, true);
        miscAni->Play(Random::Range(0, 2) == 0 ? "misc_bg_ani" : "misc_bg2_ani");
    }
    return true;
}

void BackGroundManager::EnableEventBg() {
    if (!isEvent) return;
    if (eventBackgroundSR && eventSprite) eventBackgroundSR->sprite = eventSprite;
    ShowEvent(true);
    if (snowPS) snowPS->Play();
}

void BackGroundManager::DisableEventBg() {
    if (!isEvent) return;
    ShowEvent(false);
}

ZR_REGISTER_COMPONENT(BackGroundManager);

}  // namespace zr
