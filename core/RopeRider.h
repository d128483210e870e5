#pragma once
// What the people and the hero have in common: a stick figure that idles about a spot, slides
// along the connected rope's path, drops off it in a fall zone and can be caught by the rope
// again, and settles at the rescue point. Human and SpiderMan are siblings built on it; each adds
// its own contacts, arrival and looks.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/time/Coroutine.h"

namespace zr {

class Collider2D;
class Rigidbody2D;
class StickRig;

// A connected rope's points as the riders follow them. Shared by the people controller and
// everyone sliding on it; a new connection makes a new list, so riders already on the old one
// keep it.
using RopePath = std::shared_ptr<const std::vector<Vector2>>;

class RopeRider : public Component {
public:
    // ---- Fields (authored ones are listed in visit).
    Ref<GameObject> trans;  // this rider's own object, cached
    float angle = 0;        // progress of the current hop, 0 to pi (radians)
    Vector3 jumpVector{};   // x, y, z while hopping; y is the hop height
    bool active = false;    // shown
    // Authored but unused by the game's rules (kept so level data keeps its shape).
    float speed = 0.05f, minForce = 50, maxForce = 200, minTorque = 0, maxTorque = 0;
    Ref<Rigidbody2D> rigi;
    AudioClipPtr jumpSFX, okSFX;
    std::vector<AudioClipPtr> deadSFXs;  // death cries, one picked at random
    int currentPos = 0;                  // index of the path point being approached
    bool isMoving = false;               // sliding along the path (or falling off it)
    bool isFalling = false;
    bool isDead = false;
    bool isWaiting = true;           // idling at the start or at the rescue point
    bool isWaitingForOther = false;  // has arrived at the rescue point
    bool isBurning = false;
    bool isStartHuman = false;  // belongs to the play (the start group, or picked up on the way)
    bool wasReach = false;      // arrival handled; cleared again when the rider settles
    bool canUpdate = false;     // the per-frame behaviour runs
    // The two local spots strolled between while idling.
    std::vector<Vector3> points{{-1.5f, 0, 0}, {0.9f, 0, 0}};
    Vector3 groundLevelPos{};  // the hop's base height is its y
    float jumpDelay = 0;       // seconds of strolling before the next hop
    float jumpPower = 20;      // frames per hop
    float speedIdle = 0.015f;  // strolling interpolation factor per frame
    Ref<StickRig> ani;
    Ref<GameObject> ps;  // authored particle effect, unused
    bool isStartRight = false;
    bool isEndRight = true;
    bool isChallenge = false;
    bool canGoToAmbulance = true;  // after arriving, stroll towards the rescue vehicle's side
    int skinID = 0;
    float fallingSpeed = 0.5f;  // world units per second while dropping off the path
    int fallingCountToDie = 3;  // the fall number the rope no longer catches
    float fallingCount = 0;
    RopePath positions;  // the path being followed
    int currentPoint = 0;
    int dir = 1;
    float timer = 0;
    int rescueCount = 0;  // standing people this rider picked up
    Vector3 lastPosition{};

    void visit(FieldVisitor& v) override;
    void Update() override;

    // Shows or hides the rider (the flag `active` and its object together).
    void Show();
    void Hide();
    // Skin "skin" + index (1 to 7; -1 picks one at random) on the figure; remembers id.
    void SetSkin(int id, int index);
    // Back to the start of the path it is on: moving again from where it died.
    void Revive();
    void GetReady();
    // Fired by the delayed call after a pick-up: the rider starts following its picker.
    void DelaySlideRope();
    // Starts sliding on a path (ignored while moving or arrived).
    virtual void Swap(RopePath path);
    // The rider reached the end of its path.
    virtual void ReachEndPos() = 0;

    // Where the rider hangs relative to a path point while sliding.
    virtual Vector2 SlideOffset() const = 0;
    // Sliding speed (world units per second): the people controller's, shared by everybody.
    static float SlideSpeed();
    // The lowest height a rider can fall to: 2 units under the camera's view. Riders falling
    // past it end their fall there (the people die, the hero is put at the rescue point).
    static float LowestPoint();

    // Plays a looping animation on the figure's base track (nothing without a figure).
    void PlayLoop(const std::string& name);

protected:
    // Into the teleport booster's entry drawing (shrinking), out at its exit drawing, and over to
    // the rescue point's teleport spot plus `offset`, growing back to `scale`; each move takes the
    // stage's booster speed.
    Coroutine PassPortals(Vector2 offset, float scale);
    // The reset shared by OnStart of both: in the play, still, hidden, no falls.
    void ResetForPlay();
    // Idling: strolling between the two spots, then a hop.
    virtual void UpdateIdle(float dt);
    void UpdateSlide(float dt);
    void UpdateFall(float dt);
    // The rider's fall went past the level's lowest point.
    virtual void OnFellOffLevel() = 0;
    // "Fall" contact: drop off the path.
    void BeginFall();
    // "Rope" contact while falling: back onto the path at the closest point of the rope.
    void TryCatch(Collider2D* rope);
    // Joins a moving rider: takes its path and place, starts after a short delay.
    void JoinRider(RopeRider& leader);
    // Holds the body still with no gravity, upright.
    void StillBody();
    // The settling step 0.15 s after arrival; `extraDrop` lowers the hero further.
    Coroutine Settle(float extraDrop, float idleSpeed, const char* animation);
    void StartSettle(float extraDrop, float idleSpeed, const char* animation);
    // Called after SetSkin sets the figure's skin (people "scare", the hero his idle).
    virtual void AfterSkin() = 0;
    // Called when the settling step is done.
    virtual void AfterSettle() {}
    Vector2 Position2D() const;
    void SetPosition2D(Vector2 p);
    // A fresh strolling pair around x0 (local), at height y.
    void PickStrollSpots(float aMin, float aMax, float bMin, float bMax, float x0, float y);

    CoroutineHandle settle_;
    CoroutineHandle teleport_;
};

}  // namespace zr
