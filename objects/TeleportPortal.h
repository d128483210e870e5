#pragma once
// One portal of a pair placed in a level. A loose object tagged "Ball" that enters it is taken
// in, hidden, and comes out of the paired portal with the velocity (in world directions), spin
// and size it went in with; anything else that enters only sounds the portal. The paired portal
// ignores entries for a second after each take-in, so what comes out is not sent straight back.

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "objects/ReceivedPackage.h"

namespace zr {

class Animator;
class Collider2D;
class ParticleSystem;

class TeleportPortal : public Component {
    ZR_COMPONENT(TeleportPortal)
public:
    using ReceivedPackage = zr::ReceivedPackage;

    // Set while an object is being handled (kept for debugging; no rule reads it).
    bool isChecking = false;
    // The paired portal, to which this one sends what it takes in (each names the other).
    Ref<TeleportPortal> other;
    // This portal's own object, cached at start.
    Ref<GameObject> _transform;
    // The portal's mouth: received objects come out at its height, keeping their sideways offset
    // from the sender's mouth. This object when the scene names none.
    Ref<GameObject> pos;
    // Gets the triggers "Active" (something is taken in) and "pulse" (something comes out); the
    // first animator on this object or below it when the scene names none.
    Ref<Animator> ani;
    // Bringing an object out (one at a time).
    bool isUsing = false;
    // Played when an object goes in and when one comes out (may be absent).
    Ref<ParticleSystem> par;
    // While set, everything that enters is ignored (no sound either).
    bool Used = false;
    // Objects being taken in by this portal now.
    std::vector<Ref<GameObject>> currentObjs;
    // Objects waiting to come out of this portal, oldest first.
    std::deque<ReceivedPackage> queue;

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

    // Hands an object this portal took in to `other`, with what it had when it went in (local
    // scale, velocity in world units per second, spin in degrees per second).
    void Send(GameObject* t, Vector3 defaultScale, Vector2 defaultVelocity, float defaultAngularVelocity);
    // Queues a package to come out of this portal.
    void Receive(const ReceivedPackage& package);
    // Ignores every entry for the next second (game time); a later call starts the second again.
    void Resett();

    // Where received objects come out (the mouth's world position).
    Vector3 MouthPosition() const;

private:
    // What enters: a ball not already being taken in goes in; anything else is let be.
    void DoCheck(Collider2D* c);
    Coroutine DoWaitForReceive();
    Coroutine DoSuckIn(Ref<GameObject> t);
    Coroutine DoReceive(ReceivedPackage package);
    void DoSpitOut(const ReceivedPackage& package);
    Coroutine DoReset();
    void Forget(const GameObject* t);

    // Colliders whose contact ended in the current physics step, with that step's tick.
    std::vector<std::pair<Ref<Collider2D>, int64_t>> exits_;
    CoroutineHandle receiving_;
    CoroutineHandle reset_;
    bool warnedNoPair_ = false;
};

}  // namespace zr
