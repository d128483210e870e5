#pragma once
// The level backgrounds: one picture per chapter index, a front layer with snow (and now and then
// an animated decoration) for premium chapters, and a seasonal background with its own objects
// while the seasonal event is on. An index past the lists falls back to the first background.
// One instance (`instance`, the first created).

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class Animator;
class GameObject;
class ParticleSystem;
class SpriteRenderer;

class BackGroundManager : public SingleInstance<BackGroundManager> {
    ZR_COMPONENT(BackGroundManager)
public:
    ZR_INSTANCE_NAME(instance)

    Ref<GameObject> backGroundObj;
    Ref<SpriteRenderer> backGroundSR;
    std::vector<SpritePtr> backGroundSprites;  // by chapter index
    Ref<SpriteRenderer> layer;                 // the premium chapters' front layer
    std::vector<SpritePtr> backSprites;        // its picture by chapter index
    Ref<ParticleSystem> snowPS;
    Ref<Animator> miscAni;  // states "misc_bg_ani" and "misc_bg2_ani"
    Ref<SpriteRenderer> eventBackgroundSR;
    SpritePtr eventSprite;
    std::vector<Ref<GameObject>> eventObjs;     // shown only with the seasonal background
    std::vector<Ref<GameObject>> nonEventObjs;  // shown only without it
    bool isEvent = false;                       // the seasonal event is on

    void visit(FieldVisitor& v) override;
    void Awake() override;

    // Shows the background of chapter index `index` (the front layer and snow when premium);
    // returnHome keeps the seasonal background where it is shown. An index past the lists shows
    // the first background instead.
    void SetGameBG(int index, bool isPremium, bool returnHome);
    // With the event on: shows the seasonal background and plays the snow.
    void EnableEventBg();
    // With the event on: shows the level background again.
    void DisableEventBg();
    // Does nothing (kept for callers of the older form).
    void Set(int) {}

    // The chapter index whose background is shown (-1 before the first choice).
    int shownIndex() const { return shownIndex_; }

private:
    bool TrySetGameBG(int index, bool isPremium, bool returnHome);
    void ShowEvent(bool on);
    int shownIndex_ = -1;
};

}  // namespace zr
