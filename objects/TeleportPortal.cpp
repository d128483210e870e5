// The carry runs as sequences on the two portals. The sender records the ball, stills it, puts
// it at the receiver's mouth and hides it one frame later; the receiver's loop brings packages
// out one at a time, at least 0.2 s apart. The receiver ignores entries for a second from each
// take-in: that covers the frame the ball stands at its mouth before it is hidden, and its
// reappearance there. The velocity given back is the world vector the ball went in with, not
// turned by the portals, so a ball keeps its heading whatever way the two portals face.

#include "objects/TeleportPortal.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "services/SoundManager.h"

namespace zr {

namespace {
// Seconds a portal ignores entries after its pair took something in.
constexpr float kIgnoreTime = 1.0f;
// Least gap between two objects coming out of one portal.
constexpr float kReceiveGap = 0.2f;

// The body that carries a collider, found on its object (or above) even while it is hidden.
Rigidbody2D* BodyOf(GameObject* go) {
    if (!go) return nullptr;
    if (auto* b = go->GetComponent<Rigidbody2D>()) return b;
    return go->GetComponentInParent<Rigidbody2D>();
}

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

void TeleportPortal::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("other", other);
    v.field("pos", pos);
    v.field("ani", ani);
    v.field("par", par);
    v.field("Used", Used);
    v.op("Resett", this, &TeleportPortal::Resett);
}

void TeleportPortal::Awake() {
    _transform = gameObject();
    if (!ani) ani = GetComponentInChildren<Animator>(true);
}

void TeleportPortal::OnEnable() {
    // The loops stop with the object; a portal shown again starts them afresh.
    isUsing = false;
    isChecking = false;
    receiving_ = StartCoroutine(DoWaitForReceive());
    if (Used) Resett();
}

void TeleportPortal::OnDisable() {
    // The take-ins and the bring-out in progress stopped with the object.
    currentObjs.clear();
    isUsing = false;
}

Vector3 TeleportPortal::MouthPosition() const {
    const GameObject* mouth = pos ? pos.get() : gameObject();
    return mouth->transform()->position();
}

void TeleportPortal::OnTriggerEnter2D(Collider2D* c) {
    if (Used || !c) return;
    // A collider laid again within a step (the rope's free segment is, every step) ends its
    // contact and begins it anew in the same step: it never left, so it is no new entry.
    int64_t tick = Time::fixedTicks();
    auto again =
        std::find_if(exits_.begin(), exits_.end(), [&](const auto& e) { return e.first.get() == c; });
    bool stayed = again != exits_.end() && again->second == tick;
    if (again != exits_.end()) exits_.erase(again);
    if (stayed) return;
    // Anything that enters sounds the portal, carried or not.
    if (SoundManager::Instance) SoundManager::Instance->Teleport();
    DoCheck(c);
}

void TeleportPortal::OnTriggerExit2D(Collider2D* c) {
    if (!c) return;
    int64_t tick = Time::fixedTicks();
    // Only this step's exits matter; older ones and those of destroyed colliders go.
    exits_.erase(
        std::remove_if(exits_.begin(), exits_.end(),
                       [&](const auto& e) { return !e.first || e.second != tick || e.first.get() == c; }),
        exits_.end());
    exits_.emplace_back(Ref<Collider2D>(c), tick);
}

void TeleportPortal::DoCheck(Collider2D* c) {
    isChecking = true;
    if (!c->CompareTag("Ball")) {
        isChecking = false;
        return;
    }
    // The body's object is what moves; a ball without a body is carried as it is.
    Rigidbody2D* body = c->attachedRigidbody();
    GameObject* t = body ? body->gameObject() : c->gameObject();
    bool known = std::any_of(currentObjs.begin(), currentObjs.end(),
                             [t](const Ref<GameObject>& o) { return o.get() == t; });
    if (known) return;
    currentObjs.emplace_back(t);
    if (ani) ani->SetTrigger("Active");
    StartCoroutine(DoSuckIn(Ref<GameObject>(t)));
}

Coroutine TeleportPortal::DoSuckIn(Ref<GameObject> t) {
    TeleportPortal* receiver = other.get();
    if (!receiver) {
        if (!warnedNoPair_)
            Log::Warning("PHYSICS: portal ", gameObject()->path(),
                         " has no paired portal (other); nothing is carried");
        warnedNoPair_ = true;
        Forget(t.get());
        isChecking = false;
        co_return;
    }
    receiver->Resett();
    if (par) par->Play();
    Vector3 scale = t->transform()->localScale();
    Vector2 velocity{};
    float spin = 0;
    if (Rigidbody2D* body = BodyOf(t.get())) {
        velocity = body->velocity();
        spin = body->angularVelocity();
        if (!Finite(velocity) || !std::isfinite(spin)) {
            Log::Warning("PHYSICS: ", t->path(), " entered portal ", gameObject()->path(),
                         " with a velocity that is not a number; it comes out still");
            velocity = {};
            spin = 0;
        }
        body->setVelocity({0, 0});
        body->setAngularVelocity(0);
        body->setBodyType(RigidbodyType2D::Kinematic);
    }
    Vector3 p = t->transform()->position();
    Vector3 from = MouthPosition(), to = receiver->MouthPosition();
    t->transform()->setPosition({p.x - from.x + to.x, to.y, to.z});
    co_await NextFrame{};
    if (!t) {
        Forget(nullptr);
        isChecking = false;
        co_return;
    }
    t->SetActive(false);
    isChecking = false;
    Send(t.get(), scale, velocity, spin);
}

void TeleportPortal::Send(GameObject* t, Vector3 defaultScale, Vector2 defaultVelocity,
                          float defaultAngularVelocity) {
    Forget(t);
    if (!t) return;
    if (!other) {
        Log::Warning("PHYSICS: portal ", gameObject()->path(), " has no paired portal to send ", t->path(),
                     " to");
        return;
    }
    other->Receive(
        ReceivedPackage{Ref<GameObject>(t), defaultScale, defaultVelocity, defaultAngularVelocity});
}

void TeleportPortal::Receive(const ReceivedPackage& package) {
    if (!package.t) return;
    queue.push_back(package);
}

Coroutine TeleportPortal::DoWaitForReceive() {
    for (;;) {
        if (!isUsing && !queue.empty()) {
            ReceivedPackage package = queue.front();
            queue.pop_front();
            StartCoroutine(DoReceive(package));
            isUsing = true;
            co_await WaitForSeconds{kReceiveGap};
            co_await NextFrame{};
        } else {
            co_await NextFrame{};
        }
    }
}

Coroutine TeleportPortal::DoReceive(ReceivedPackage package) {
    if (!package.t) {
        isUsing = false;
        co_return;
    }
    if (par) par->Play();
    isChecking = true;
    // It already stands at this portal's mouth.
    package.t->SetActive(true);
    co_await NextFrame{};
    DoSpitOut(package);
}

void TeleportPortal::DoSpitOut(const ReceivedPackage& package) {
    if (ani) ani->SetTrigger("pulse");
    if (GameObject* t = package.t.get()) {
        if (Rigidbody2D* body = BodyOf(t)) {
            body->setBodyType(RigidbodyType2D::Dynamic);
            body->setVelocity(package.defaultVelocity);
            body->setAngularVelocity(package.defaultAngularVelocity);
        }
        t->transform()->setLocalScale(package.defaultScale);
    }
    isChecking = false;
    isUsing = false;
}

void TeleportPortal::Resett() {
    Used = true;
    if (reset_) StopCoroutine(reset_);
    // On a hidden portal the wait starts when it is shown again (OnEnable).
    reset_ = StartCoroutine(DoReset());
}

Coroutine TeleportPortal::DoReset() {
    Used = true;
    co_await WaitForSeconds{kIgnoreTime};
    Used = false;
}

void TeleportPortal::Forget(const GameObject* t) {
    // Objects destroyed meanwhile go too.
    currentObjs.erase(std::remove_if(currentObjs.begin(), currentObjs.end(),
                                     [t](const Ref<GameObject>& o) { return !o || o.get() == t; }),
                      currentObjs.end());
}

ZR_REGISTER_COMPONENT(TeleportPortal);

}  // namespace zr
