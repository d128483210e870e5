#pragma once
// A bystander: one stick figure busy with its own thing (eating, dozing over a phone, dancing,
// lifting weights, stealing) that takes no part in the rescue. It loops or plays its "before"
// animation from the start; when the level tells it to react (Active), it plays its "after"
// animation once with a sound. A skeletal figure is a StickRig playing named animations of the
// Bystander rig; a sprite figure swaps faces and sets the flag "isActived" on its animator.

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/time/Coroutine.h"

namespace zr {

class Animator;
class SpriteRenderer;
class StickRig;

class StickAnimController : public Component {
    ZR_COMPONENT(StickAnimController)
public:
    // Sprite figures: the animator (taken at start), idle faces and the reaction faces of the
    // same index, and the angry face the second drawing shows on a reaction.
    Ref<Animator> anim;
    bool isSkeletal = true;
    std::vector<SpritePtr> listIdleSprite;
    std::vector<SpritePtr> listActiveSprite;
    SpritePtr angry;
    SpritePtr unknow;
    // The face (child 0) and the mark beside it (child 2), taken at start unless isNew.
    Ref<SpriteRenderer> renderer;
    Ref<SpriteRenderer> renderer1;
    // Skeletal figures.
    Ref<StickRig> skeleton;
    // Which action (or, for a dancer, which dance) the figure performs.
    int numberOfAnim = 0;
    std::string idleAnim;
    std::string activeAnim;
    bool isDance = false;
    // The sleeper's "z" bubble: a drawing on its child 0 and an animator with the flag "isActived".
    Ref<GameObject> zAnim;
    // Stuck on something (cries at start, falls when it reacts); dozes off; not read.
    bool clamp = false;
    bool sleep = false;
    bool normal = false;
    // Shown when the thief is caught.
    Ref<GameObject> police;
    int state = 0;
    bool haveThief = false;
    // A sprite figure that keeps its drawings (only its animator's flag changes).
    bool isNew = false;

    void visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // The reaction; calling it again repeats it.
    void Active();

    // Choose an action of the table (idleAnim, activeAnim) and start its before animation on
    // track 0; a number outside the table leaves the figure as it is.
    void SetAction(int number);
    // The same from the dance table (numbers 0 to 5 start nothing: the start step does).
    void SetDance(int number);

    // Sound hooks for the figures' animation events.
    void Slap();
    void StickAngry();
    void ThiefLaugh();
    void GirlLaugh();
    void SoundSnoring();
    void Chewing();

private:
    void SetAnim(const char* before, const char* after, bool loop, bool start);
    void CatchedThief();
    Coroutine DoSleep();
    Coroutine DoWhistle();
    Coroutine DoThiefLaugh();
};

}  // namespace zr
