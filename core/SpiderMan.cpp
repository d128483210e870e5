// The hero shares the rider's idling, sliding, falls and catches with the people. He differs in
// what he reacts to (saws, fall floors and water leave him alone), in sliding on the rope line
// itself, and in what his arrival does: it starts the level map's final check. A hero whose fall
// is never caught would leave the play without an end, so one who falls past the level's lowest
// point is put at the end of the rope and arrives there.

#include "core/SpiderMan.h"

#include "core/GameplayController.h"
#include "core/HumanController.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "core/RopeController.h"
#include "engine/anim/StickRig.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Tween.h"

namespace zr {

namespace {
constexpr float kHeroScale = 0.18962f;
}

void SpiderMan::visit(FieldVisitor& v) {
    RopeRider::visit(v);
    v.field("offset", offset);
    v.field("startTrans", startTrans);
    v.field("startArm", startArm);
    v.field("headAim", headAim);
    v.op("Idle", this, &SpiderMan::Idle);
    v.op("Lose", this, &SpiderMan::Lose);
    v.op("Shoot", this, &SpiderMan::Shoot);
    v.op("GetInTeleport", this, &SpiderMan::GetInTeleport);
}

void SpiderMan::Start() {
    if (!rigi) rigi = GetComponent<Rigidbody2D>();
    if (!isStartHuman) SetSkin(0, -1);
}

void SpiderMan::OnStart() {
    ResetForPlay();
    Hide();
    isFinish = false;
}

void SpiderMan::SetUp(bool right) {
    Idle();
    isMove = isFinish = wasReach = isMoving = isFalling = isDead = isWaiting = false;
    isWaitingForOther = false;
    isStartHuman = true;
    canUpdate = true;
    trans = gameObject();
    if (!rigi) rigi = GetComponent<Rigidbody2D>();
    StillBody();
    fallingCount = 0;
    currentPos = 0;
    positions.reset();
    if (settle_) StopCoroutine(settle_);
    HangFigure(false);
    if (startTrans) transform()->setPosition(startTrans->transform()->position());
    localScaleTmp = {kHeroScale, kHeroScale, kHeroScale};
    isRight = right;
    ApplyFacing();
    GameplayController* gc = GameplayController::instance;
    if (gc && gc->startTeleportTrans) {
        Vector3 p = transform()->position() + Vector3{isRight ? 1.5f : -1.5f, 0.66f, 0};
        gc->startTeleportTrans->transform()->setPosition({p.x, p.y, 0});
    }
    Show();
}

void SpiderMan::ApplyFacing() {
    transform()->setLocalScale({isRight ? -kHeroScale : kHeroScale, kHeroScale, kHeroScale});
}

void SpiderMan::Idle() {
    PlayLoop("shooting");
}

void SpiderMan::Lose() {
    PlayLoop("lose");
}

void SpiderMan::ChangePosHead(Vector3 p) {
    if (headAim) headAim->transform()->setPosition(p);
}

bool SpiderMan::CheckDir() {
    float d = RopeController::instance ? RopeController::instance->Dir() : 0;
    if (d > 0 && !isRight) {
        isRight = true;
        ApplyFacing();
        return true;
    }
    if (d < 0 && isRight) {
        isRight = false;
        ApplyFacing();
        return true;
    }
    return false;
}

void SpiderMan::MoveFinish(std::function<void(bool)> action) {
    if (isMove) return;
    actionnn = std::move(action);
    isMove = true;
    // A hero going through the portals, or already out of them, is not put on the rope: he would
    // slide while the portals move him, or slide back from the rescue point to the start.
    if (!teleport_ && !isFinish)
        Swap(HumanController::instance ? HumanController::instance->positions : nullptr);
    StartCoroutine(WaitForFinish());
}

Coroutine SpiderMan::WaitForFinish() {
    co_await WaitUntil{[this] { return isFinish; }};
    LevelMap* map = LevelGenerator::CurrentMap();
    if (map)
        map->SpiderReach();
    else
        Log::Warning("LEVEL: the hero arrived with no level map in play");
}

void SpiderMan::Swap(RopePath path) {
    if (isMoving || wasReach) return;
    RopeRider::Swap(std::move(path));
    HangFigure(true);
}

void SpiderMan::HangFigure(bool hang) {
    if (!ani || ani->gameObject() == gameObject()) return;
    // The figure is a child under the hero's scale: the drop is in his local units.
    float drop = hang ? -0.4f / kHeroScale : 0.0f;
    Vector3 lp = ani->transform()->localPosition();
    ani->transform()->setLocalPosition({lp.x, drop, lp.z});
}

void SpiderMan::ReachEndPos() {
    if (isBurning || wasReach) return;
    wasReach = isWaitingForOther = true;
    if (HumanController::instance) HumanController::instance->PlayTingSFX();
    if (isChallenge) {
        LevelGenerator* gen = LevelGenerator::Instance;
        if (gen && gen->selectedLevelMap) gen->selectedLevelMap->AddPeople();
    } else {
        Idle();
    }
    isFinish = true;
    StartSettle(0.4f, 0, "idle");
}

void SpiderMan::UpdateIdle(float dt) {
    // The hero neither strolls (his strolling factor is 0) nor hops.
    if (timer >= jumpDelay || points.empty()) return;
    timer += dt;
    Vector3 target = points[static_cast<size_t>(currentPoint)];
    transform()->setLocalPosition(Vector3::Lerp(transform()->localPosition(), target, speedIdle));
}

void SpiderMan::OnFellOffLevel() {
    isFalling = false;
    isMoving = false;
    if (positions && !positions->empty()) {
        SetPosition2D(positions->back());
    } else if (GameplayController* gc = GameplayController::instance; gc && gc->endPos) {
        SetPosition2D(gc->endPos->transform()->position().xy());
    }
    Log::Info("LEVEL: the hero fell off the level; he is put at the rescue point");
    ReachEndPos();
}

void SpiderMan::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    const std::string& tag = go->tag();
    if (tag == "Saw") return;
    if (tag == "Human") {
        // Only another hero could pick him up, and a stage has one.
        SpiderMan* leader = go->GetComponent<SpiderMan>();
        if (isStartHuman || wasReach || isMoving || isDead) return;
        if (!leader || leader == this || !leader->isMoving || leader->isFalling) return;
        JoinRider(*leader);
    } else if (tag == "Rope") {
        TryCatch(other);
    } else if (tag == "Fall") {
        BeginFall();
    }
}

void SpiderMan::GetInTeleport() {
    if (isFinish) {
        Log::Info("LEVEL: the hero has arrived already; he does not go through the portals");
        return;
    }
    if (teleport_) StopCoroutine(teleport_);
    teleport_ = StartCoroutine(DoGetInTeleport());
    if (!teleport_ && !gameObject()->activeInHierarchy())
        Log::Warning("LEVEL: the hero is hidden and cannot go through the portals");
}

Coroutine SpiderMan::DoGetInTeleport() {
    wasReach = isMoving = isDead = isWaiting = false;
    // The rope is done with: it is no longer drawn and takes no more drags.
    if (RopeController* rope = RopeController::instance) {
        rope->isTap = true;
        rope->gameObject()->SetActive(false);
    }
    HangFigure(false);
    co_await PassPortals({0, 0}, kHeroScale);
    ReachEndPos();
}

Vector3 SpiderMan::ArmPosition() const {
    return startArm ? startArm->transform()->position() : transform()->position();
}

ZR_REGISTER_COMPONENT(SpiderMan);

}  // namespace zr
