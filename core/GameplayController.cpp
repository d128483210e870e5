/*
 * Runs the stage that levels are played on: it places the start and end, hands them to the rope,
 * hero and people, grows the house fire and handles the erase booster. SetUp prepares a level and
 * calls Init itself, and Clear stops what the level left running. An erase passes from
 * OnEraseBoosting through Update and EraseAt to the obstacle's HideObject, whose callback ends it
 * in OnDeActiveEraseBoosting. isBoosting and isWaitingErase carry that state between the calls.
 */
#include "core/GameplayController.h"

#include <algorithm>

#include "core/HumanController.h"
#include "core/IRemovable.h"
#include "core/LevelEvents.h"
#include "core/RopeController.h"
#include "core/SpiderMan.h"
#include "engine/anim/Animator.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Tween.h"
#include "engine/ui/Input.h"
#include "services/SoundManager.h"

namespace zr {

void GameplayController::Awake() {
    // A clip that is already set is kept; the library is asked only when the field is empty.
    if (!ambulanceSFX) ambulanceSFX = ClipLibrary::Find("ambulanceSFX");
}

void GameplayController::OnDestroy() {}

void GameplayController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("startPos", startPos);
    v.field("endPos", endPos);
    v.field("houseHolder", houseHolder);
    v.field("ambulanceSFX", ambulanceSFX);
    v.field("postTransform", postTransform);
    v.field("boardTransform", boardTransform);
    v.field("endAni", endAni);
    v.field("planeObj", planeObj);
    v.field("ambulanceObj", ambulanceObj);
    v.field("hospitalObj", hospitalObj);
    v.field("planeAnim", planeAnim);
    v.field("spider", spider);
    v.field("erasePooler", erasePooler);
    v.field("eraseFilter", eraseFilter);
    v.field("speedFade", speedFade);
    v.field("minFade", minFade);
    v.field("startTeleportTrans", startTeleportTrans);
    v.field("endTeleportTrans", endTeleportTrans);
    v.field("speed", speed);
    v.field("countTele", countTele);
    v.op("OnEraseBoosting", this, &GameplayController::OnEraseBoosting);
    v.op("OnDeActiveEraseBoosting", this, &GameplayController::OnDeActiveEraseBoosting);
}

void GameplayController::Init() {
    if (isInit) return;
    // Set before the OnStart calls, so a nested call to Init returns at once.
    isInit = true;
    rope = RopeController::instance;
    humanController = HumanController::instance;
    if (rope) rope->OnStart();
    if (spider) spider->OnStart();
    if (humanController) humanController->OnStart();
    // The first SetUp therefore leaves the stage inactive, and Show must be called to make it
    // visible and let Ignite work.
    Hide();
}

void GameplayController::Show() {
    gameObject()->SetActive(true);
}
void GameplayController::Hide() {
    gameObject()->SetActive(false);
}

void GameplayController::SetUp(GameObject* levelStart, GameObject* levelEnd, int totalMan, bool isStartRight,
                               bool isEndRight, bool isChallenge, bool isPlane, bool isPremium) {
    Init();
    if (startPos && levelStart) startPos->transform()->setPosition(levelStart->transform()->position());
    // Copied as a local position, relative to the parent, unlike the start's world position above.
    if (endPos && levelEnd) endPos->transform()->setLocalPosition(levelEnd->transform()->localPosition());
    if (postTransform) postTransform->transform()->setLocalPosition({isStartRight ? 1.2f : -1.2f, -0.68f, 0});
    if (spider) spider->SetUp(isStartRight);
    if (rope) {
        // The arm position is read only after the start object has moved and the hero is set up,
        // because the rope begins there. Without a hero it begins at the start object, and without
        // either at the origin.
        rope->gameObject()->SetActive(true);
        Vector3 arm =
            spider ? spider->ArmPosition() : (startPos ? startPos->transform()->position() : Vector3{});
        Vector3 end = levelEnd ? levelEnd->transform()->position() : Vector3{};
        rope->Create(arm, end, isStartRight);
    }
    if (humanController) humanController->OnCreate(totalMan, isStartRight, isEndRight, isChallenge);
    // About 40 % of set-ups sound the siren.
    float r = Random::value();
    if (r > 0.6f && SoundManager::Instance) SoundManager::Instance->PlaySFX(ambulanceSFX, 0.5f);
    // A rescue point on the left gets x scale -1, which flips it and the board; on the right they
    // keep their drawn direction.
    Vector3 mirror{isEndRight ? 1.0f : -1.0f, 1, 1};
    if (endAni)
        if (auto* anim = endAni->GetComponent<Animator>()) anim->SetBool("Trigger", false);
    if (endPos) endPos->transform()->setLocalScale(mirror);
    if (boardTransform) boardTransform->transform()->setLocalScale(mirror);
    // Premium wins over isPlane: the hospital shows and the other two hide. Otherwise isPlane
    // picks exactly one of plane and ambulance.
    if (isPremium) {
        if (ambulanceObj) ambulanceObj->SetActive(false);
        if (planeObj) planeObj->SetActive(false);
        if (hospitalObj) hospitalObj->SetActive(true);
    } else {
        if (ambulanceObj) ambulanceObj->SetActive(!isPlane);
        if (planeObj) planeObj->SetActive(isPlane);
        if (hospitalObj) hospitalObj->SetActive(false);
    }
}

void GameplayController::SetHouse(int) {
    for (auto& h : houseHolder)
        if (h) h->SetActive(false);
    // With an empty list or a null last entry, the houses stay hidden and currentHouse keeps its
    // earlier value.
    if (houseHolder.empty() || !houseHolder.back()) return;
    currentHouse = houseHolder.back();
    // The house's first child is taken to be its fire; it stays at scale 0 until Ignite.
    if (GameObject* fire = currentHouse->child(0)) fire->transform()->setLocalScale({0, 0, 0});
    currentHouse->SetActive(true);
}

void GameplayController::Ignite() {
    if (!currentHouse || !currentHouse->child(0)) return;
    // A running growth is stopped first, so that two coroutines never scale the same fire.
    if (fire_) StopCoroutine(fire_);
    if (!gameObject()->activeInHierarchy()) return;
    fire_ = StartCoroutine(GrowFire());
}

Coroutine GameplayController::GrowFire() {
    Ref<GameObject> house = currentHouse;
    GameObject* fire = house ? house->child(0) : nullptr;
    if (!fire) co_return;
    Ref<GameObject> f = fire;
    f->transform()->setLocalScale({0, 0, 0});
    // Each pass closes 24 % of the remaining gap, so x goes 0, 0.24, 0.42, 0.56 and passes 0.99
    // after 17 passes. The step is per frame, not per second, so a higher frame rate grows the
    // fire faster. The reference is tested again after each wait, since the fire may be gone by
    // then.
    while (f && f->transform()->localScale().x < 0.99f) {
        Vector3 s = f->transform()->localScale();
        f->transform()->setLocalScale(Vector3::Lerp(s, Vector3::one(), 0.24f));
        co_await NextFrame{};
    }
    // The interpolation only approaches 1, so the last bit is set outright.
    if (f) f->transform()->setLocalScale(Vector3::one());
}

void GameplayController::RopeConnected() {
    if (humanController) humanController->OnRopeConnected();
}

void GameplayController::OnEraseBoosting() {
    // This is where the flag left by the previous erase is reset; ending the booster does not
    // touch it.
    isWaitingErase = false;
    isBoosting = true;
    if (eraseFilter) eraseFilter->SetActive(true);
    onErase.Invoke();
}

void GameplayController::OnDeActiveEraseBoosting() {
    isBoosting = false;
    if (eraseFilter) eraseFilter->SetActive(false);
    onDeactiveErase.Invoke();
    // Sent after isBoosting is cleared, so listeners already see the booster as off.
    LevelEvents::removablesChanged.Invoke();
}

void GameplayController::AddRemovable(IRemovable* removable) {
    // The list holds raw pointers and does not own them, so an obstacle must leave through
    // RemoveRemovable before it is destroyed. Adding the same one twice keeps a single entry.
    if (removable && std::find(listRemovableObjectInLevel.begin(), listRemovableObjectInLevel.end(),
                               removable) == listRemovableObjectInLevel.end())
        listRemovableObjectInLevel.push_back(removable);
}

void GameplayController::RemoveRemovable(IRemovable* removable) {
    std::erase(listRemovableObjectInLevel, removable);
    LevelEvents::removablesChanged.Invoke();
}

void GameplayController::Update() {
    if (!isBoosting || isWaitingErase || !Input::GetMouseButtonDown(0)) return;
    // Every collider under the pressed point, triggers included (a removable obstacle may be one).
    Vector2 world = Input::ScreenToWorld(Input::mousePosition().xy()).xy();
    // The trigger setting is shared by all physics queries, so the old value is saved and put back
    // straight after this one.
    bool triggers = Physics2D::queriesHitTriggers();
    Physics2D::setQueriesHitTriggers(true);
    std::vector<Collider2D*> colliders = Physics2D::OverlapPointAll(world);
    Physics2D::setQueriesHitTriggers(triggers);
    std::vector<GameObject*> hits;
    hits.reserve(colliders.size());
    for (Collider2D* c : colliders) hits.push_back(c->gameObject());
    EraseAt(hits);
}

// Goes through the hits in their order and takes the first that is listed: for a wall and then a
// listed crate, the wall is skipped and the crate is hidden. A collider on a child object does not
// match, because the object itself is compared.
bool GameplayController::EraseAt(const std::vector<GameObject*>& hits) {
    if (!isBoosting || isWaitingErase) return false;
    for (GameObject* go : hits) {
        if (!go) continue;
        auto it = std::find_if(listRemovableObjectInLevel.begin(), listRemovableObjectInLevel.end(),
                               [go](IRemovable* r) { return r->removableObject() == go; });
        if (it != listRemovableObjectInLevel.end()) {
            // The pointer is copied out because hiding the obstacle can lead to RemoveRemovable,
            // which would invalidate the iterator.
            IRemovable* removable = *it;
            // Set before HideObject, so further presses pick nothing while the obstacle is going
            // away.
            isWaitingErase = true;
            // The callback may run after this controller is gone, so it holds a reference it can
            // test.
            Ref<GameplayController> self = this;
            removable->HideObject([self] {
                if (self) self->OnDeActiveEraseBoosting();
            });
            return true;
        }
    }
    return false;
}

void GameplayController::Clear() {
    if (rope) {
        rope->Clear();
        if (humanController) humanController->OnClear();
    }
    if (isBoosting) {
        // The booster is dropped quietly here: neither onDeactiveErase nor removablesChanged is
        // sent.
        isBoosting = false;
        if (eraseFilter) eraseFilter->SetActive(false);
    }
    if (humanController && humanController->isTeleport) {
        humanController->StopAllCoroutines();
        humanController->isTeleport = false;
        for (auto* t : {startTeleportTrans.get(), endTeleportTrans.get()}) {
            if (!t) continue;
            // The tween is killed before the scale is set, or it could overwrite the zero.
            Tweens::Kill(t->transform());
            t->transform()->setLocalScale({0, 0, 0});
        }
    }
    if (spider) {
        Tweens::Kill(spider->transform());
        spider->StopAllCoroutines();
    }
}

ZR_REGISTER_COMPONENT(GameplayController);

}  // namespace zr
