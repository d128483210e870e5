#pragma once
// The rope the player drags from the hero's hand to the rescue point: its polyline, the bends
// around round obstacles, the drag that makes the head follow the pointer, connection inside the
// rescue target, the limited rope of the limited-rope family, the reel, the hand hints and sounds.

#include <functional>
#include <string>
#include <vector>

#include "core/NodeInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class Camera;
class Collider2D;
class EdgeCollider2D;
class GameplayController;
class LineRenderer;
class Rigidbody2D;
class SpriteRenderer;
struct Collision2D;

class RopeController : public SingleInstance<RopeController> {
    ZR_COMPONENT(RopeController)
public:
    ZR_INSTANCE_NAME(instance)

    // ---- Scene values.
    Ref<Camera> mainCam;
    Ref<GameplayController> gameplayController;
    Ref<GameObject> endPosAni;
    // The head: a kinematic body with a trigger and a sprite; it carries RopeHead.
    Ref<Rigidbody2D> ropeHead;
    Ref<LineRenderer> ropeLine;
    // The solid two-point edge on its own body; it only ever covers the free segment.
    Ref<EdgeCollider2D> ropeCollider;
    Ref<Rigidbody2D> ropeRigi;
    // A trigger edge along every point of the rope: the whole rope as a contact shape.
    Ref<EdgeCollider2D> ropeKinematicTrigger;
    Ref<GameObject> wheelTransform;
    Ref<GameObject> handObj, handObj2;
    SpritePtr unConnectSprite, connectSprite;
    // The head while a limited rope is at its limit: a shape of its own, not only the red line.
    SpritePtr limitSprite;
    MaterialPtr unConnectMaterial, connectMaterial;
    // Library clips of the same names unless the scene sets others.
    AudioClipPtr fastWhooshSFX, strapSFX, strap2SFX, unbuckleSFX;
    LayerMask obstanceMask;

    // How fast the head closes in on the pointer (fraction of the gap per second).
    float headMoveSpeed = 3;
    // Contacts this close (world units) to the last bend on the same obstacle are not new bends.
    float minNodeDistance = 0.2f;
    // Separation of the two points of a bend (world units).
    float minNodeLength = 0.001f;
    // How far bend points sit outside the obstacle's outline (world units).
    float offsetCenterDistance = 0.1f;
    // Slack (degrees) before a bend lets go.
    float offsetUncollisionAngle = 5;
    // Reel rotation (degrees) per unit of head speed.
    Vector3 rotateVector{0, 0, -10};

    // ---- State.
    // The polyline: the anchor at the hero's hand, bend points, the head last.
    std::vector<Vector2> positions;
    // One record per bend, in the order made.
    std::vector<NodeInfo> nodes;
    bool isMoving = false;
    bool atTheEndPos = false;
    bool wasConnected = false;
    // True from a release that connected the rope until the head leaves the target or a new rope.
    bool isConnected = false;
    Vector3 endPos{};
    bool wasColli = false;
    Vector3 offset{0, 0, -1};
    bool canCheckCollider = true;
    // Hint timers (seconds): the hold hint shows when idleTimer runs out and hides after hideTimer.
    float idleTimer = 7;
    float hideTimer = 4;
    // The player has touched the rope since it was made; until then the head sits on the hand.
    bool isTap = false;
    Ref<GameObject> ropeHeadTrans;
    Vector3 lastPoint{};
    bool canPlaySFX = true;
    // The rope takes drags only while set (the level map sets it).
    bool active = false;
    // Called once at the next connection, then cleared (the tutorial's first-connection hint).
    std::function<void()> callback;
    std::function<void()> callbackMove;
    // Where the target the head last entered stands.
    Vector3 endPosition{};
    // The head is inside some trigger now.
    bool wasHeadTrigger = false;
    bool isLimitRope = false;
    float maxRopeLength = 0;
    // The rope starts at the hero's hand (false for a rope laid afresh from a target).
    bool fromHero = true;
    float currentRopeLength = 0;
    std::function<void(bool)> actionnn;

    RopeController();
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void visit(FieldVisitor& v) override;

    // Once, at the stage's first set-up: takes the camera, the stage, the segment body and the head.
    void OnStart();
    // A new rope at startPos (the hero's hand, world units); endPos is the rescue point.
    void Create(Vector3 startPos, Vector3 endPos, bool isRight);
    // A new rope from the last target entered (between rounds of the rounds family).
    void Create();
    // Removes the rope: no points, no segment collider, the unconnected look.
    void Clear();

    // The start and the end of a drag (from RopeMove). The component's own pointer entry points stay
    // visible beside them (the rope takes its presses through RopeMove).
    using Component::OnPointerDown;
    using Component::OnPointerUp;
    void OnPointerDown();
    void OnPointerUp();

    // An obstacle touched the free segment; bends the rope around it when it is a new bend.
    void OnRopeCollider(const Collision2D& collision, GameObject* obstanceTrans);
    // The head entered or stays in a trigger (the rescue target), or left one.
    void OnHeadTrigger(Collider2D* collision);
    void OnHeadUntrigger(Collider2D* collision);

    // x of the second point minus x of the first (0 with fewer than two points).
    float Dir() const;
    // Sum of all segment lengths (world units); also kept in currentRopeLength.
    float GetRopeLength();
    // The length without the free segment (0 with fewer than two points).
    float GetStaticRopeLength() const;
    // True with fewer than two points or while the rope is shorter than maxRopeLength.
    bool CheckRopeLength();
    const std::vector<Vector2>& GetRopePositions() const { return positions; }
    Vector3 GetLastEndPos() const { return endPosition; }
    void RegisterFirstConnectEvent(std::function<void()> cb) { callback = std::move(cb); }
    // Calls action(true) once the drawn rope has at most two points.
    void RemoveRope(std::function<void(bool)> action);
    // Reels the drawn rope in from its start, one stretch after another, then calls actionnn(true).
    void OnRemoveRope();
    // Lets the whoosh play again (a delayed call 0.5 s after it played).
    void ResetSFX() { canPlaySFX = true; }

    // The geometry steps, public for tests and the benchmark.
    // One drag step towards the pointer (what each physics step does while dragging).
    void DragStep();
    // Releases the last bend when the head at h no longer bends the rope there; true if released.
    bool UncollisionLasestNode(Vector2 h);
    // As above with the looser test used when the rope connects.
    bool Uncollision(Vector2 h);
    // Lays the solid edge along the free segment (interpolated or immediate rotation).
    void SetRopeCollisition();
    void SetRopeCollisitionImmediateRotate();

    // The head's world position (2D).
    Vector2 HeadPosition() const;
    // How far from the head a press still grabs it (world units: about a fingertip on a phone).
    static constexpr float kGrabRadius = 0.8f;
    // True when a press at that world point lands on the rope's head.
    bool IsOnHead(Vector2 world) const;
    // The pointer's position in the world (the steering point while the rope is steered).
    Vector2 PointerWorld() const;

    // Steering without a pointer (arrow keys, a stick): the head follows a point the keys move,
    // as it follows a finger. BeginSteer takes the rope as a press on its head would (false when
    // the rope refuses it); EndSteer lets go as a release there would, and may connect the rope.
    bool BeginSteer();
    // Moves the steering point by delta world units, kept inside the camera's view.
    void Steer(Vector2 delta);
    void EndSteer();
    bool steering() const { return steering_; }

    // The layers the rope's parts sit on and what each meets; set when a rope comes to life.
    static void SetUpLayers();

private:
    void PlaySound(const AudioClipPtr& clip, float volume);
    void SetLineCount(int count);
    void SetLinePoint(int index, Vector2 p);
    // The drawn rope stops 1/6 unit short of the head's centre.
    void SetLineEnd(Vector2 head);
    void SetLook(bool connected);
    // The head's sprite for a limited rope at (or off) its limit.
    void ShowLimit(bool atLimit);
    void SetTargetLight(Collider2D* trigger, bool on);
    void LayTrigger();
    void HideHands();
    void PlaceHead(Vector3 p);
    Vector3 HeroArm() const;
    void LaySegment(bool immediate);
    bool Unwrap(Vector2 h, bool strict);
    Coroutine WaitRemoved();
    Coroutine ReelIn();
    bool steering_ = false;
    Vector2 steerPoint_;
};

}  // namespace zr
