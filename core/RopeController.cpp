// The rope's geometry and state.
//
// The rope is a polyline: the anchor, one pair of bend points per obstacle wrapped, the head.
// Only the free segment (next-to-last point to the head) is solid; it is one two-point edge on a
// body of its own that is re-laid every step, so the fixed part of the rope costs nothing in
// physics and every bend test looks at the last bend only. Rebuilding the edge every step makes
// the physics report a fresh contact enter each step for an obstacle it keeps touching; the
// repeated-contact rule in OnRopeCollider is what keeps those from stacking up bends.

#include "core/RopeController.h"

#include <cmath>

#include "core/GameplayController.h"
#include "core/HumanController.h"
#include "core/LevelEvents.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "core/RopeMove.h"
#include "core/SpiderMan.h"
#include "engine/anim/Animator.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/base/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"
#include "services/SoundManager.h"

namespace zr {

namespace {

// Trigger points closer than this are one point: bends put theirs 0.001 apart and a new rope
// starts as two equal points.
constexpr float kTriggerMinGap = 0.005f;
// The limited rope turns red this close (world units) to its limit.
constexpr float kLimitWarning = 0.05f;
// A rope pulled to its limit measures a hair either side of it; that still counts as at the limit.
constexpr float kLengthSlack = 1e-3f;
// How far (world units) the steering point may run ahead of the head.
constexpr float kSteerLead = 1.5f;
// Head speed (world units per second) above which the reel whooshes.
constexpr float kWhooshSpeed = 70.0f;

const Color kLimitRed = Color::Hex("#E53935");
const Color kInTargetGreen = Color::Hex("#2EAD5B");

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The angle of v from the x axis in [0, 360) degrees.
float AngleFromX(Vector2 v) {
    float a = Vector2::Angle(Vector2::right(), v);
    return v.y >= 0 ? a : 360.0f - a;
}

bool LevelDone() {
    LevelMap* map = LevelGenerator::CurrentMap();
    return map && map->IsFinished();
}

bool PeopleMoving() {
    return HumanController::instance && HumanController::instance->IsHumenMoving();
}

// The rope's own layers are named before any file is read, so prefabs and scenes can name them.
bool NameLayers() {
    struct Named {
        int index;
        const char* name;
    };
    for (Named n : {Named{18, "RopeHead"}, Named{19, "RopeTarget"}, Named{20, "RopeSegment"},
                    Named{21, "TouchArea"}, Named{22, "Portal"}, Named{23, "Key"}})
        if (Layers::LayerToName(n.index).empty()) Layers::Define(n.index, n.name);
    return true;
}
const bool kLayersNamed [[maybe_unused]] = NameLayers();

}  // namespace

void RopeController::SetUpLayers() {
    int head = Layers::NameToLayer("RopeHead"), target = Layers::NameToLayer("RopeTarget");
    int segment = Layers::NameToLayer("RopeSegment"), obstacle = Layers::NameToLayer("Obstacle");
    int rope = Layers::NameToLayer("Rope"), human = Layers::NameToLayer("Human");
    int touch = Layers::NameToLayer("TouchArea"), portal = Layers::NameToLayer("Portal");
    int key = Layers::NameToLayer("Key");
    // The head takes every trigger it meets for the target, so it meets nothing else; obstacles
    // meet only the free segment, so only the rope's contacts reach OnRopeCollider; the free
    // segment also meets portals' triggers (they only sound); the whole-rope trigger is for
    // falling people and for keys (which hold their doors open while it lies across them); the
    // touch area is only there to be pointed at.
    Physics2D::SetLayerCollisionMask(head, 1u << target);
    Physics2D::SetLayerCollisionMask(target, 1u << head);
    Physics2D::SetLayerCollisionMask(segment, (1u << obstacle) | (1u << portal));
    Physics2D::SetLayerCollisionMask(obstacle, 1u << segment);
    Physics2D::SetLayerCollisionMask(rope, (1u << human) | (1u << key));
    Physics2D::SetLayerCollisionMask(key, 1u << rope);
    Physics2D::SetLayerCollisionMask(touch, 0);
}

RopeController::RopeController()
    : fastWhooshSFX(ClipLibrary::Find("fastWhooshSFX")),
      strapSFX(ClipLibrary::Find("strapSFX")),
      strap2SFX(ClipLibrary::Find("strap2SFX")),
      unbuckleSFX(ClipLibrary::Find("unbuckleSFX")) {}

void RopeController::Awake() {
    SetUpLayers();
}

void RopeController::OnDestroy() {}

void RopeController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("mainCam", mainCam);
    v.field("gameplayController", gameplayController);
    v.field("endPosAni", endPosAni);
    v.field("ropeHead", ropeHead);
    v.field("ropeLine", ropeLine);
    v.field("ropeCollider", ropeCollider);
    v.field("ropeKinematicTrigger", ropeKinematicTrigger);
    v.field("wheelTransform", wheelTransform);
    v.field("handObj", handObj);
    v.field("handObj2", handObj2);
    v.field("unConnectSprite", unConnectSprite);
    v.field("connectSprite", connectSprite);
    v.field("limitSprite", limitSprite);
    v.field("unConnectMaterial", unConnectMaterial);
    v.field("connectMaterial", connectMaterial);
    v.field("fastWhooshSFX", fastWhooshSFX);
    v.field("strapSFX", strapSFX);
    v.field("strap2SFX", strap2SFX);
    v.field("unbuckleSFX", unbuckleSFX);
    v.field("obstanceMask", obstanceMask);
    v.field("headMoveSpeed", headMoveSpeed);
    v.field("minNodeDistance", minNodeDistance);
    v.field("minNodeLength", minNodeLength);
    v.field("offsetCenterDistance", offsetCenterDistance);
    v.field("offsetUncollisionAngle", offsetUncollisionAngle);
    v.field("rotateVector", rotateVector);
    v.field("idleTimer", idleTimer);
    v.field("hideTimer", hideTimer);
    v.op("ResetSFX", this, &RopeController::ResetSFX);
}

void RopeController::OnStart() {
    if (!mainCam) mainCam = Camera::main();
    if (!gameplayController) gameplayController = GameplayController::instance;
    ropeRigi = ropeCollider ? ropeCollider->attachedRigidbody() : nullptr;
    // A stage set up while hidden has no bodies in the world yet: take the segment's own body.
    if (!ropeRigi && ropeCollider) ropeRigi = ropeCollider->gameObject()->GetComponent<Rigidbody2D>();
    ropeHeadTrans = ropeHead ? ropeHead->gameObject() : nullptr;
    positions.clear();
    nodes.clear();
    if (!ropeHead) Log::Error("ROPE: no head set on ", gameObject()->path());
    if (!ropeCollider || !ropeRigi) Log::Error("ROPE: the segment collider needs a body of its own");
}

// ---- Creation and removal.

void RopeController::Create(Vector3 startPos, Vector3 end, bool /*isRight*/) {
    offset = {0, 0, -1};
    Vector3 a = startPos + offset;
    isMoving = atTheEndPos = wasConnected = isConnected = false;
    nodes.clear();
    positions.assign(2, a.xy());
    endPos = end;
    if (ropeCollider) {
        ropeCollider->setPoints({a.xy(), a.xy()});
    }
    PlaceHead(a);
    SetLineCount(2);
    SetLinePoint(0, a.xy());
    SetLinePoint(1, a.xy());
    if (ropeRigi) {
        ropeRigi->setPosition(a.xy());
        ropeRigi->setConstraints(RigidbodyConstraints2D::FreezePosition);
    }
    idleTimer = 1000;
    hideTimer = 4;
    HideHands();
    isTap = false;
    if (ropeLine) ropeLine->setEnabled(false);
    Vector3 arm = HeroArm();
    PlaceHead({arm.x, arm.y, -1});
    isLimitRope = false;
    fromHero = true;
    SetLook(false);
    LayTrigger();
}

void RopeController::Create() {
    Vector3 e = endPosition;
    offset = {0, 0, 0};
    isMoving = atTheEndPos = wasConnected = isConnected = false;
    nodes.clear();
    Vector2 second = e.xy() + Vector2{0.7f, 0};
    positions = {e.xy(), second};
    if (ropeCollider) ropeCollider->setPoints({{0, 0}, {0, 0}});
    PlaceHead({second.x, second.y, -1});
    SetLineCount(2);
    SetLinePoint(0, e.xy());
    SetLinePoint(1, second);
    if (ropeRigi) {
        ropeRigi->setPosition(e.xy());
        ropeRigi->setConstraints(RigidbodyConstraints2D::FreezePosition);
    }
    idleTimer = 1000;
    hideTimer = 4;
    HideHands();
    isLimitRope = false;
    fromHero = false;
    // The head already sits at its place: it does not snap back to the hero's hand.
    isTap = true;
    SetLook(false);
    LayTrigger();
}

void RopeController::Clear() {
    isMoving = atTheEndPos = wasConnected = isConnected = false;
    nodes.clear();
    positions.clear();
    if (ropeCollider) {
        ropeCollider->setEnabled(false);
        ropeCollider->setPoints({});
    }
    SetLineCount(0);
    SetLook(false);
    LayTrigger();
}

// ---- Each physics step.

void RopeController::FixedUpdate() {
    if (!isTap) {
        Vector3 arm = HeroArm();
        PlaceHead({arm.x, arm.y, -1});
    }
    canCheckCollider = true;
    if (isMoving && (!wasConnected || !PeopleMoving())) DragStep();

    // Hand hint: shown after a spell of inactivity, hidden again after hideTimer.
    float dt = Time::fixedDeltaTime();
    bool shown = handObj2 && handObj2->activeSelf();
    if (shown) {
        hideTimer -= dt;
        if (hideTimer > 0) return;
        handObj2->SetActive(false);
    } else {
        idleTimer -= dt;
        if (idleTimer > 0) return;
        if (handObj2) handObj2->SetActive(true);
    }
    idleTimer = 1000;
    hideTimer = 4;
}

void RopeController::DragStep() {
    if (!ropeHead || positions.size() < 2) return;
    Vector2 p = PointerWorld();
    Vector2 h = HeadPosition();
    float t = Mathf::Clamp01(headMoveSpeed * Time::fixedDeltaTime());
    Vector2 target = h + (p - h) * t;

    if (isLimitRope && maxRopeLength > 0) {
        float total = GetRopeLength();
        float fixedPart = GetStaticRopeLength();
        Vector2 b = positions[positions.size() - 2];
        float room = maxRopeLength - fixedPart;
        Vector2 d = target - b;
        target = b + d.normalized() * std::min(d.magnitude(), std::max(room, 0.0f));
        float over = (target - b).magnitude() - room;
        Color c = over >= -kLimitWarning ? kLimitRed : (wasHeadTrigger ? kInTargetGreen : Color::white());
        if (ropeLine) {
            ropeLine->startColor = c;
            ropeLine->endColor = c;
        }
        ShowLimit(over >= -kLimitWarning);
        LevelEvents::ropeLength.Invoke(maxRopeLength - total, 1 - total / maxRopeLength);
    }
    if (!Finite(target)) {
        Log::Warning("ROPE: the head's target is not a number; the step is skipped");
        return;
    }

    // The head gets there during this step's physics; the rope follows where it stands now.
    ropeHead->MovePosition(target);
    h = HeadPosition();

    // Dragged back past several obstacles at once, each bend lets go in turn in this one step.
    while (UncollisionLasestNode(h)) {
    }

    positions.back() = h;
    SetLineEnd(h);
    SetRopeCollisition();

    // The reel turns with the head's speed; a fast flick whooshes, at most every 0.5 s.
    float speed = (Vector3(target) - lastPoint).magnitude() / Time::fixedDeltaTime();
    if (wheelTransform) {
        Transform* w = wheelTransform->transform();
        w->setLocalEulerAngles(w->localEulerAngles() + rotateVector * speed);
    }
    if (speed > kWhooshSpeed && canPlaySFX) {
        PlaySound(fastWhooshSFX, 0.8f);
        canPlaySFX = false;
        Invoke("ResetSFX", 0.5f);
    }
    lastPoint = Vector3(target);
    idleTimer = 1000;
    // The hero turns to the head and the rope follows his hand, unless it was laid from a target.
    if (SpiderMan* hero = gameplayController ? gameplayController->spider.get() : nullptr; hero && fromHero) {
        hero->ChangePosHead(Vector3(h.x, h.y, 0));
        if (hero->CheckDir()) SetLinePoint(0, HeroArm().xy());
    }
}

// ---- The free segment's collider.

void RopeController::SetRopeCollisition() {
    LaySegment(false);
}

void RopeController::SetRopeCollisitionImmediateRotate() {
    LaySegment(true);
}

void RopeController::LaySegment(bool immediate) {
    canCheckCollider = false;
    if (!ropeCollider || !ropeRigi || positions.size() < 2) return;
    ropeCollider->setEnabled(false);
    Vector2 l1 = positions.back(), l2 = positions[positions.size() - 2];
    Vector2 v = l1 - l2;
    float d = v.magnitude();
    ropeRigi->setPosition(l2);
    float angle = AngleFromX(v);
    if (immediate)
        ropeRigi->setRotation(angle);
    else
        ropeRigi->MoveRotation(angle);
    ropeCollider->setPoints({{0, 0}, {d, 0}});
    ropeCollider->setEnabled(true);
}

// ---- Bending around obstacles.

void RopeController::OnRopeCollider(const Collision2D& collision, GameObject* obstanceTrans) {
    if (!obstanceTrans || positions.size() < 2 || collision.contactCount() == 0) return;
    Vector2 p = collision.GetContact(0).point;
    if (!Finite(p)) return;
    if (!nodes.empty()) {
        const NodeInfo& n = nodes.back();
        bool same = n.obstance.get() == obstanceTrans;
        if (same && (n.collisionPosition == p ||
                     (p - n.linearPos2).sqrMagnitude() <= minNodeDistance * minNodeDistance)) {
            Log::Debug("ROPE: repeated contact at the last bend on ", obstanceTrans->name(), " ignored");
            return;
        }
        if (Vector2::Angle(p - n.linearPos2, n.linearPos2 - n.linearPos1) >= 90.0f) {
            Log::Debug("ROPE: contact behind the rope's direction on ", obstanceTrans->name(), " ignored");
            return;
        }
    }
    auto* circle = obstanceTrans->GetComponent<CircleCollider2D>();
    if (!circle) return;
    Vector2 c = obstanceTrans->transform()->position().xy();
    // A mirrored obstacle keeps its size.
    float r = circle->radius() * std::fabs(obstanceTrans->transform()->lossyScale().x);
    Vector2 out = (p - c).normalized();
    Vector2 q = p;
    if ((p - c).magnitude() < r) q = c + out * r;
    Vector2 b = positions[positions.size() - 2];
    Vector2 h = HeadPosition();

    NodeInfo node;
    node.obstance = obstanceTrans;
    node.prePos = b;
    node.linearPos1 = q + out * offsetCenterDistance;
    Vector2 m0 = q + (q - b).normalized() * minNodeLength;
    node.linearPos2 = m0 + (m0 - c).normalized() * offsetCenterDistance;
    node.collisionPosition = q;

    positions.back() = node.linearPos1;
    positions.push_back(node.linearPos2);
    positions.push_back(h);
    nodes.push_back(node);

    int n = static_cast<int>(positions.size());
    SetLineCount(n);
    for (int i = n - 3; i < n; ++i) SetLinePoint(i, positions[static_cast<size_t>(i)]);
    SetRopeCollisition();
}

bool RopeController::UncollisionLasestNode(Vector2 h) {
    return Unwrap(h, true);
}

bool RopeController::Uncollision(Vector2 h) {
    return Unwrap(h, false);
}

bool RopeController::Unwrap(Vector2 h, bool strict) {
    if (nodes.empty() || positions.size() < 3) return false;
    const NodeInfo& n = nodes.back();
    Vector2 to = h - n.linearPos2;
    Vector2 from = n.linearPos2 - n.linearPos1;
    Vector2 centre = n.obstance ? n.obstance->transform()->position().xy() : n.collisionPosition;
    float a = Vector2::Angle(centre - n.linearPos1, to);
    bool bends = a <= 90.0f + offsetUncollisionAngle;
    if (strict) bends = bends && Vector2::Angle(from, to) < 90.0f;
    if (bends) return false;

    positions.pop_back();
    positions.pop_back();
    positions.back() = h;
    SetLineCount(static_cast<int>(positions.size()));
    SetLinePoint(static_cast<int>(positions.size()) - 1, h);
    if (strict)
        SetRopeCollisitionImmediateRotate();
    else
        SetRopeCollisition();
    nodes.pop_back();
    return true;
}

// ---- The target.

// A target the level does not take now (a later round's, in the rounds family) is no target.
static bool TargetTaken(const Collider2D* target) {
    LevelMap* map = LevelGenerator::CurrentMap();
    return !map || !target || map->AcceptsRopeTarget(target->gameObject());
}

void RopeController::OnHeadTrigger(Collider2D* collision) {
    if (!TargetTaken(collision)) return;
    wasHeadTrigger = true;
    if (wasConnected || !collision) return;
    endPosition = collision->transform()->position();
    atTheEndPos = wasConnected = true;
    SetLook(true);
    SetTargetLight(collision, true);
    PlaySound(strapSFX, 1.0f);
}

void RopeController::OnHeadUntrigger(Collider2D* collision) {
    if (!TargetTaken(collision)) return;
    wasHeadTrigger = false;
    if (!wasConnected) return;
    if (HumanController::instance) HumanController::instance->OnRopeDisconnected();
    SetLook(false);
    atTheEndPos = wasConnected = isConnected = false;
    SetTargetLight(collision, false);
    PlaySound(strap2SFX, 1.0f);
}

void RopeController::SetTargetLight(Collider2D* trigger, bool on) {
    Animator* anim = trigger ? trigger->gameObject()->GetComponentInParent<Animator>() : nullptr;
    if (anim) anim->SetBool("Trigger", on);
}

// ---- Pointer.

Vector2 RopeController::PointerWorld() const {
    if (steering_) return steerPoint_;
    Vector3 screen = Input::mousePosition();
    if (mainCam) return mainCam->ScreenToWorldPoint(screen).xy();
    return Input::ScreenToWorld(screen.xy()).xy();
}

bool RopeController::BeginSteer() {
    if (steering_) return true;
    if (!ropeHead || !RopeMove::TakesPress(*this, HeadPosition())) return false;
    steerPoint_ = HeadPosition();
    steering_ = true;
    OnPointerDown();
    if (!isMoving) steering_ = false;
    return steering_;
}

void RopeController::Steer(Vector2 delta) {
    if (!steering_ || !Finite(delta)) return;
    Vector2 p = steerPoint_ + delta;
    // The point stays a short lead ahead of the head, so letting go stops the head near at once.
    Vector2 h = HeadPosition();
    if ((p - h).magnitude() > kSteerLead) p = h + (p - h).normalized() * kSteerLead;
    if (Camera* cam = mainCam ? mainCam.get() : Camera::main()) {
        float h = cam->orthographicSize;
        float w = h * cam->aspect();
        Vector2 c = cam->transform()->position().xy();
        p.x = Mathf::Clamp(p.x, c.x - w, c.x + w);
        p.y = Mathf::Clamp(p.y, c.y - h, c.y + h);
    }
    steerPoint_ = p;
}

void RopeController::EndSteer() {
    if (!steering_) return;
    OnPointerUp();
    steering_ = false;
}

bool RopeController::IsOnHead(Vector2 world) const {
    return ropeHead && (HeadPosition() - world).magnitude() <= kGrabRadius;
}

void RopeController::OnPointerDown() {
    if (!active || LevelDone()) return;
    isMoving = true;
    if (!isTap) {
        if (ropeLine) {
            ropeLine->setEnabled(true);
            SetLinePoint(0, HeadPosition());
        }
    }
    isTap = true;
    SpiderMan* hero = gameplayController ? gameplayController->spider.get() : nullptr;
    if (hero) hero->Shoot();
    if (handObj && handObj->activeSelf()) handObj->SetActive(false);
    idleTimer = 1000;
    hideTimer = 0;
}

void RopeController::OnPointerUp() {
    if (LevelDone()) return;
    isMoving = false;
    SpiderMan* hero = gameplayController ? gameplayController->spider.get() : nullptr;
    if (hero) hero->Idle();
    if (positions.size() < 2 || !ropeHead) return;

    if (atTheEndPos && (!isLimitRope || maxRopeLength - GetRopeLength() > kLengthSlack)) {
        // The head snaps to the target; bends the snap no longer needs let go.
        PlaceHead({endPosition.x, endPosition.y, -1});
        Vector2 h = HeadPosition();
        while (Uncollision(h)) {
        }
        positions.back() = h;
        SetLineEnd(h);
        SetRopeCollisitionImmediateRotate();
        isConnected = true;
        if (isLimitRope) Log::Info("ROPE: connected at ", GetRopeLength(), " of the limit ", maxRopeLength);
        if (gameplayController) gameplayController->RopeConnected();
        LayTrigger();
        PlaySound(unbuckleSFX, 1.0f);
        if (callback) {
            auto cb = std::move(callback);
            callback = nullptr;
            cb();
        }
        idleTimer = 5;
        hideTimer = 4;
        return;
    }
    // Not connected: the rope stays where it was let go, and the next press goes on from there.
    Vector2 h = HeadPosition();
    positions.back() = h;
    SetLineEnd(h);
    SetRopeCollisition();
}

// ---- Lengths.

float RopeController::Dir() const {
    return positions.size() < 2 ? 0.0f : positions[1].x - positions[0].x;
}

float RopeController::GetRopeLength() {
    float sum = 0;
    for (size_t i = 1; i < positions.size(); ++i) sum += (positions[i] - positions[i - 1]).magnitude();
    currentRopeLength = sum;
    return sum;
}

float RopeController::GetStaticRopeLength() const {
    if (positions.size() < 2) return 0;
    float sum = 0;
    for (size_t i = 1; i + 1 < positions.size(); ++i) sum += (positions[i] - positions[i - 1]).magnitude();
    return sum;
}

bool RopeController::CheckRopeLength() {
    return positions.size() < 2 || GetRopeLength() < maxRopeLength;
}

// ---- Removal animation.

void RopeController::RemoveRope(std::function<void(bool)> action) {
    actionnn = std::move(action);
    StartCoroutine(WaitRemoved());
}

Coroutine RopeController::WaitRemoved() {
    while (ropeLine && ropeLine->positionCount() > 2) co_await NextFrame{};
    if (actionnn) actionnn(true);
}

void RopeController::OnRemoveRope() {
    StartCoroutine(ReelIn());
}

Coroutine RopeController::ReelIn() {
    std::vector<Vector2> pts = positions;
    while (pts.size() > 2) {
        pts[0] = Vector2::Lerp(pts[0], pts[1], 0.03f);
        if ((pts[0] - pts[1]).magnitude() < 0.08f) pts.erase(pts.begin() + 1);
        SetLineCount(static_cast<int>(pts.size()));
        for (size_t i = 0; i < pts.size(); ++i) SetLinePoint(static_cast<int>(i), pts[i]);
        co_await NextFrame{};
    }
    if (actionnn) actionnn(true);
}

// ---- Helpers.

Vector2 RopeController::HeadPosition() const {
    return ropeHeadTrans ? ropeHeadTrans->transform()->position().xy()
                         : (ropeHead ? ropeHead->transform()->position().xy() : Vector2{});
}

void RopeController::PlaceHead(Vector3 p) {
    if (!ropeHead) return;
    ropeHead->transform()->setPosition(p);
}

Vector3 RopeController::HeroArm() const {
    SpiderMan* hero = gameplayController ? gameplayController->spider.get() : nullptr;
    if (hero && hero->startArm) return hero->startArm->transform()->position();
    return positions.empty() ? Vector3{} : Vector3(positions.front());
}

void RopeController::SetLineCount(int count) {
    if (ropeLine) ropeLine->setPositionCount(count);
}

void RopeController::SetLinePoint(int index, Vector2 p) {
    if (ropeLine && index >= 0 && index < ropeLine->positionCount())
        ropeLine->SetPosition(index, {p.x, p.y, 0});
}

void RopeController::SetLineEnd(Vector2 head) {
    if (!ropeLine || positions.size() < 2) return;
    Vector2 before = positions[positions.size() - 2];
    SetLinePoint(ropeLine->positionCount() - 1, head - (head - before).normalized() / 6.0f);
}

void RopeController::SetLook(bool connected) {
    if (ropeHead)
        if (auto* sr = ropeHead->gameObject()->GetComponent<SpriteRenderer>()) {
            const SpritePtr& s = connected ? connectSprite : unConnectSprite;
            if (s) sr->sprite = s;
        }
    if (ropeLine) {
        const MaterialPtr& m = connected ? connectMaterial : unConnectMaterial;
        if (m) ropeLine->setSharedMaterial(m);
    }
}

void RopeController::ShowLimit(bool atLimit) {
    if (!ropeHead || !limitSprite) return;
    auto* sr = ropeHead->gameObject()->GetComponent<SpriteRenderer>();
    if (!sr) return;
    const SpritePtr& rest = isConnected ? connectSprite : unConnectSprite;
    const SpritePtr& s = atLimit ? limitSprite : rest;
    if (s) sr->sprite = s;
}

void RopeController::LayTrigger() {
    if (!ropeKinematicTrigger) return;
    Transform* t = ropeKinematicTrigger->transform();
    std::vector<Vector2> pts;
    pts.reserve(positions.size());
    for (Vector2 p : positions) {
        Vector2 local = t->InverseTransformPoint(Vector3(p)).xy();
        if (!pts.empty() && (local - pts.back()).magnitude() < kTriggerMinGap) continue;
        pts.push_back(local);
    }
    ropeKinematicTrigger->setPoints(std::move(pts));
}

void RopeController::HideHands() {
    if (handObj) handObj->SetActive(false);
    if (handObj2) handObj2->SetActive(false);
}

void RopeController::PlaySound(const AudioClipPtr& clip, float volume) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySFX(clip, volume);
}

ZR_REGISTER_COMPONENT(RopeController);

}  // namespace zr
