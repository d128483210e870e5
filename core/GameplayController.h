#pragma once
// The fixed stage every level is played on: the start object with the burning house, the hero,
// the rope and the people, the rescue point with its three rescue places, the erase booster's
// aiming and the teleport booster's drawings. Level maps move it to their start and end points.

#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class RopeController;
class HumanController;
class SpiderMan;
class IRemovable;
class Animator;

class GameplayController : public SingleInstance<GameplayController> {
    ZR_COMPONENT(GameplayController)
public:
    using OnEraseDelegate = std::function<void()>;
    using OnDeactiveEraseDelegate = std::function<void()>;

    ZR_INSTANCE_NAME(instance)

    Ref<RopeController> rope;
    Ref<HumanController> humanController;
    Ref<GameObject> startPos;  // the start object: the start group's holder and the hero stand on it
    Ref<GameObject> endPos;    // the rescue point; its first child marks where teleported people stand
    std::vector<Ref<GameObject>> houseHolder;
    Ref<GameObject> currentHouse;
    AudioClipPtr ambulanceSFX;
    Ref<GameObject> postTransform;
    Ref<GameObject> boardTransform;
    Ref<GameObject> endAni;  // the rescue point's animated object (bool "Trigger")
    Ref<GameObject> planeObj, ambulanceObj, hospitalObj;
    Ref<GameObject> planeAnim;
    Ref<SpiderMan> spider;
    bool isInit = false;
    // The object holding the pool of erase effects.
    Ref<GameObject> erasePooler;
    Ref<GameObject> eraseFilter;
    float speedFade = 1.5f;
    float minFade = 0.2f;
    std::vector<IRemovable*> listRemovableObjectInLevel;
    bool isBoosting = false;
    Delegate<> onErase;
    Delegate<> onDeactiveErase;
    bool isWaitingErase = false;
    Ref<GameObject> startTeleportTrans, endTeleportTrans;
    float speed = 0.3f;
    int countTele = 5;

    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    // While the erase booster is aimed, a press picks the removable obstacle under the pointer.
    void Update() override;

    void Init();
    void Show();
    void Hide();
    void SetUp(GameObject* startPos, GameObject* endPos, int totalMan, bool isStartRight, bool isEndRight,
               bool isChallenge, bool isPlane, bool isPremium);
    // Shows the last house of the list (whatever the index) with its fire at scale 0.
    void SetHouse(int index);
    // Grows the current house's fire to full size.
    void Ignite();
    void RopeConnected();
    void OnEraseBoosting();
    void OnDeActiveEraseBoosting();
    // The erase booster's tap: removes the first removable obstacle among the objects hit.
    // Returns true when one was picked.
    bool EraseAt(const std::vector<GameObject*>& hits);
    // A removable obstacle enabled in the level joins the list, and leaves it when disabled (the
    // HUD hears of each leave, so the erase button can hide).
    void AddRemovable(IRemovable* removable);
    void RemoveRemovable(IRemovable* removable);
    void Clear();

private:
    Coroutine GrowFire();
    CoroutineHandle fire_;
};

}  // namespace zr
