// A person's contacts are trigger enters, checked in a fixed order of tags: "Saw", "Human",
// "Rope", "Fall", "FallGround", "Water"; the first tag that matches decides. The person's trigger
// is smaller than the 0.4 it hangs below the rope, so a sliding person does not touch the rope's
// own trigger and a fall can end in a fresh contact with it (the catch).

#include "core/Human.h"

#include <cmath>

#include "core/GameplayController.h"
#include "core/HumanController.h"
#include "core/LevelEvents.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "engine/anim/StickRig.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/time/Tween.h"

namespace zr {

namespace {
// Bombs carry the "Saw" tag for their blast but kill through it, not by being touched.
bool CarriesBomb(const GameObject* go) {
    return go && go->GetComponentByTypeName("Bomb") != nullptr;
}

LevelMap* PlayedMap() {
    return LevelGenerator::CurrentMap();
}
}  // namespace

void Human::visit(FieldVisitor& v) {
    RopeRider::visit(v);
    v.field("offset", offset);
    v.field("burnEffect", burnEffect);
    v.op("KillHuman", this, &Human::KillHuman);
    v.op("SetBurningHuman", this, &Human::SetBurningHuman);
    v.op("GetInTeleport", this, &Human::GetInTeleport);
}

void Human::Awake() {
    if (burnEffect) flameScale_ = burnEffect->transform()->localScale();
    flamePhase_ = Random::Range(0.0f, 6.28f);
    if (deadSFXs.empty())
        for (int i = 0; i < 3; ++i)
            if (AudioClipPtr c = ClipLibrary::Find("deadSFXs_" + std::to_string(i))) deadSFXs.push_back(c);
}

void Human::Start() {
    if (!rigi) rigi = GetComponent<Rigidbody2D>();
    if (!ani) ani = GetComponent<StickRig>();
    if (isStartHuman) {
        canUpdate = true;
    } else {
        // Standing in the level: still and weightless until a passing person picks them up.
        if (rigi) {
            rigi->setBodyType(RigidbodyType2D::Kinematic);
            rigi->setGravityScale(0);
        }
        SetSkin(HumanController::instance ? HumanController::instance->skinID : 0, -1);
        canUpdate = false;
    }
    if (burnEffect) burnEffect->SetActive(isBurning);
}

void Human::Update() {
    RopeRider::Update();
    if (!isBurning || !burnEffect) return;
    // The flames lick: their height wavers, each person's on its own beat.
    float t = static_cast<float>(Time::time()) * 14.0f + flamePhase_;
    burnEffect->transform()->setLocalScale({flameScale_.x * (1 + 0.06f * std::sin(t * 1.3f)),
                                            flameScale_.y * (1 + 0.14f * std::sin(t)), flameScale_.z});
}

void Human::OnStart() {
    ResetForPlay();
    Hide();
}

void Human::SetUp(Vector3 pos, bool startRight, bool endRight, bool challenge) {
    Tweens::Kill(transform());
    isTeleport = false;
    isStartRight = startRight;
    isEndRight = endRight;
    isChallenge = challenge;
    groundLevelPos = Vector3::zero();
    positions.reset();
    // Two strolling spots behind and in front of the door, in either order.
    if (isStartRight)
        PickStrollSpots(-1.35f, -1.0f, 0.5f, 0.9f, 0, 0);
    else
        PickStrollSpots(-0.9f, -0.5f, 1.0f, 1.35f, 0, 0);
    speedIdle = Random::Range(0.01f, 0.02f);
    rescueCount = 0;
    jumpPower = Random::Range(15.0f, 25.0f);
    jumpDelay = Random::Range(0.0f, 4.0f);
    canUpdate = isStartHuman = canGoToAmbulance = true;
    wasReach = isWaitingForOther = isMoving = isFalling = isDead = false;
    isWaiting = true;
    currentPoint = 0;
    timer = 0;
    currentPos = 0;
    jumpVector = {pos.x, 0, jumpVector.z};
    angle = 0;
    StillBody();
    transform()->setLocalPosition(pos);
    Show();
    PlayLoop("scare");
    if (ani) ani->sortingOrder = 50;
    StopAllCoroutines();
    float s = HumanController::instance ? HumanController::instance->scaleValue.x : 0.18962f;
    transform()->setLocalScale({s, s, s});
    fallingCount = 0;
    if (burnEffect) burnEffect->SetActive(isBurning);
}

void Human::Swap(RopePath path) {
    if (isMoving || wasReach) return;
    RopeRider::Swap(std::move(path));
    if (positions && !positions->empty()) SetPosition2D(positions->front());
    Log::Debug("LEVEL: ", name(), " leaves along ", positions ? positions->size() : 0, " points");
}

void Human::OnTriggerEnter2D(Collider2D* other) {
    if (isTeleport || !other) return;
    GameObject* go = other->gameObject();
    const std::string& tag = go->tag();
    if (tag == "Saw") {
        if (!CarriesBomb(go)) KillHuman();
    } else if (tag == "Human") {
        TryPickUp(go);
    } else if (tag == "Rope") {
        TryCatch(other);
    } else if (tag == "Fall") {
        BeginFall();
    } else if (tag == "FallGround") {
        if (isFalling) KillHuman();
    } else if (tag == "Water") {
        SetBurningHuman(false);
    }
}

void Human::TryPickUp(GameObject* other) {
    if (isStartHuman || wasReach || isMoving || isDead) return;
    Human* leader = other ? other->GetComponent<Human>() : nullptr;
    if (!leader || !leader->isMoving || leader->isFalling) return;
    JoinRider(*leader);
    if (HumanController::instance) HumanController::instance->wayHumen.emplace_back(this);
}

void Human::KillHuman() {
    // A person inside the portals cannot be hit; they would otherwise arrive dead and saved.
    if (isDead || wasReach || !isStartHuman || isWaitingForOther || isTeleport) return;
    lastPosition = transform()->position();
    if (!deadSFXs.empty())
        HumanController::PlayClip(
            deadSFXs[static_cast<size_t>(Random::Range(0, static_cast<int>(deadSFXs.size())))], 0.7f);
    isMoving = false;
    isDead = true;
    if (rigi) {
        rigi->setBodyType(RigidbodyType2D::Dynamic);
        rigi->setGravityScale(1);
        rigi->setVelocity({0, 0});
        rigi->setAngularVelocity(0);
        // Knocked away in a random direction, off centre so the body tumbles.
        Vector2 push = Random::insideUnitCircle() * 30.0f;
        Vector2 at = Position2D() + Random::insideUnitCircle() / 3.0f;
        rigi->AddForceAtPosition(push, at, ForceMode2D::Impulse);
    }
    if (ani) {
        ani->SetAnimation(0, "die", false);
        ani->AddAnimation(0, "dead", true, 0);
    }
    LevelEvents::personDied.Invoke(lastPosition);
    if (LevelMap* map = PlayedMap()) map->RemovePeople();
}

void Human::SetBurningHuman(bool value) {
    isBurning = value;
    if (burnEffect) burnEffect->SetActive(value);
}

void Human::GetInTeleport() {
    if (teleport_) StopCoroutine(teleport_);
    teleport_ = StartCoroutine(DoGetInTeleport());
    if (!teleport_ && !gameObject()->activeInHierarchy())
        Log::Warning("LEVEL: ", gameObject()->name(), " is hidden and cannot go through the portals");
}

Coroutine Human::DoGetInTeleport() {
    wasReach = isMoving = isDead = isWaiting = false;
    isTeleport = true;
    float s = HumanController::instance ? HumanController::instance->scaleValue.x : 0.18962f;
    co_await PassPortals({offset.x, offset.y}, s);
    // Out of the portals: a burning person dies on arrival as one who slid would.
    isTeleport = false;
    ReachEndPos();
}

void Human::ReachEndPos() {
    if (isBurning) {
        KillHuman();
        return;
    }
    if (wasReach) return;
    wasReach = isWaitingForOther = true;
    if (HumanController::instance) HumanController::instance->PlayTingSFX();
    if (isChallenge) {
        // The challenge maps count arrivals through their own overrides of the map's counting.
        LevelGenerator* gen = LevelGenerator::Instance;
        if (gen && gen->selectedLevelMap) gen->selectedLevelMap->AddPeople();
    } else {
        if (LevelMap* map = PlayedMap()) map->AddPeople();
        PlayLoop("scare");
    }
    StartSettle(0, -1, "scare");
}

void Human::OnFellOffLevel() {
    KillHuman();
}

void Human::AfterSkin() {
    // The shop's skins are outfits over the colour variant: skin n wears the rig's "outfitN";
    // skin 0 wears none.
    if (ani) ani->SetOutfit(skinID > 0 ? "outfit" + std::to_string(skinID) : std::string());
    PlayLoop("scare");
}

ZR_REGISTER_COMPONENT(Human);

}  // namespace zr
