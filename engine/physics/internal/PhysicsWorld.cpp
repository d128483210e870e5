#include "engine/physics/internal/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SurfaceEffector2D.h"
#include "engine/physics/internal/Bindings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace zr::physics {
namespace {

const b2Vec2 kDefaultGravity{0.0f, -9.81f};

int Depth(const GameObject* g) {
    int d = 0;
    for (; g && g->parent(); g = g->parent()) ++d;
    return d;
}

template <class T>
void AddUnique(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components freed during shutdown may still unregister.
    static PhysicsWorld* instance = new PhysicsWorld();
    return *instance;
}

PhysicsWorld::PhysicsWorld() : world_(nullptr), ground_(nullptr) {
    std::fill(std::begin(masks_), std::end(masks_), 0xFFFFFFFFu);
    CreateWorld(kDefaultGravity);
    Transform::SetChangeHook(Transform::kWatchPhysics, &PhysicsWorld::TransformChanged);
}

void PhysicsWorld::TransformChanged(Transform* t) {
    Get().changed_.emplace_back(t);
}

void PhysicsWorld::CreateWorld(b2Vec2 gravity) {
    delete world_;
    world_ = new b2World(gravity);
    world_->SetContactFilter(this);
    world_->SetContactListener(this);
    world_->SetDestructionListener(this);
    b2BodyDef def;
    ground_ = world_->CreateBody(&def);
}

b2World& PhysicsWorld::worldForNewBody() {
    // Only the ground body left: nothing can point into this world any more.
    if (world_->GetBodyCount() == 1 && world_->GetJointCount() == 0 && !stepping_)
        CreateWorld(world_->GetGravity());
    return *world_;
}

// ---- Settings.

Vector2 PhysicsWorld::gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::setGravity(Vector2 g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y)) {
        Log::Error("PHYSICS: gravity is not a number; kept");
        return;
    }
    world_->SetGravity({g.x, g.y});
    for (Rigidbody2D* rb : bodies_)
        if (rb->binding_->body) rb->binding_->body->SetAwake(true);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (masks_[a] >> b) & 1u;
}

uint32_t PhysicsWorld::layerMask(int layer) const {
    if (layer < 0 || layer >= 32) return 0xFFFFFFFFu;
    return masks_[layer];
}

void PhysicsWorld::setLayerMask(int layer, uint32_t mask) {
    if (layer < 0 || layer >= 32) {
        Log::Error("PHYSICS: layer ", layer, " out of range in the collision matrix");
        return;
    }
    // Keep the matrix symmetric: row and column change together.
    masks_[layer] = mask;
    for (int other = 0; other < 32; ++other) {
        bool on = (mask >> other) & 1u;
        if (on)
            masks_[other] |= 1u << layer;
        else
            masks_[other] &= ~(1u << layer);
    }
    RefilterAll();
}

void PhysicsWorld::ResetSettings() {
    world_->SetGravity(kDefaultGravity);
    std::fill(std::begin(masks_), std::end(masks_), 0xFFFFFFFFu);
    queriesHitTriggers = true;
    queriesStartInColliders = true;
    autoSimulation = true;
    RefilterAll();
    tracker_.Clear();
    for (Collider2D* c : colliders_) c->binding_->pairCount = 0;
}

void PhysicsWorld::RefilterAll() {
    tracker_.Invalidate();
    for (Collider2D* c : colliders_)
        for (b2Fixture* f : c->binding_->fixtures) f->Refilter();
}

// ---- Registration.

void PhysicsWorld::QueueAttach(Collider2D* c) {
    auto& b = *c->binding_;
    if (b.queued || b.attached) return;
    b.queued = true;
    queued_.push_back(c);
}

void PhysicsWorld::Unqueue(Collider2D* c) {
    if (!c->binding_->queued) return;
    c->binding_->queued = false;
    std::erase(queued_, c);
}

void PhysicsWorld::ColliderAttached(Collider2D* c) {
    c->binding_->index = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
}

void PhysicsWorld::ColliderDetached(Collider2D* c) {
    tracker_.ColliderDetached(c);
    int i = c->binding_->index;
    if (i < 0 || i >= static_cast<int>(colliders_.size()) || colliders_[static_cast<size_t>(i)] != c) return;
    // Swap-remove: the list order is not part of any contract (results are sorted).
    colliders_[static_cast<size_t>(i)] = colliders_.back();
    colliders_[static_cast<size_t>(i)]->binding_->index = i;
    colliders_.pop_back();
    c->binding_->index = -1;
}

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
    rb->binding_->index = static_cast<int>(bodies_.size());
    bodies_.push_back(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
    int i = rb->binding_->index;
    if (i < 0 || i >= static_cast<int>(bodies_.size()) || bodies_[static_cast<size_t>(i)] != rb) return;
    bodies_[static_cast<size_t>(i)] = bodies_.back();
    bodies_[static_cast<size_t>(i)]->binding_->index = i;
    bodies_.pop_back();
    rb->binding_->index = -1;
}

void PhysicsWorld::AddJoint(HingeJoint2D* j) {
    AddUnique(joints_, j);
}
void PhysicsWorld::RemoveJoint(HingeJoint2D* j) {
    std::erase(joints_, j);
}
void PhysicsWorld::AddEffector(PointEffector2D* e) {
    AddUnique(effectors_, e);
}
void PhysicsWorld::RemoveEffector(PointEffector2D* e) {
    std::erase(effectors_, e);
}

void PhysicsWorld::BodyChanged(Rigidbody2D* rb) {
    // A joint waiting for this body is made as soon as both exist (an object's children wake
    // after the object, so a hinge often comes before the body it connects to).
    auto joints = joints_;
    for (HingeJoint2D* j : joints) {
        if (j->connectedBody() != rb && j->GetComponent<Rigidbody2D>() != rb) continue;
        j->binding_->dirty = true;
        if (!stepping_ && j->isActiveAndEnabled()) j->Build();
    }
}

Collider2D* PhysicsWorld::ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// ---- Stepping.

void PhysicsWorld::Flush() {
    if (queued_.empty() || stepping_) return;
    // Attaching never runs game code, but keep a copy in case the list grows meanwhile.
    std::vector<Collider2D*> batch;
    batch.swap(queued_);
    for (Collider2D* c : batch) {
        auto& b = *c->binding_;
        b.queued = false;
        if (b.live && !b.attached) c->Attach();
    }
}

void PhysicsWorld::SyncTransforms() {
    Flush();
    if (changed_.empty()) return;
    constexpr int kSlot = Transform::kWatchPhysics;
    for (Rigidbody2D* rb : bodies_)
        if (rb->transform()->pending(kSlot)) rb->SyncFromTransform();
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D* c = colliders_[i];
        auto& b = *c->binding_;
        // A collider that re-attaches moves within the list; the swapped-in one is visited too.
        if (c->transform()->pending(kSlot) &&
            (c->transform()->version() != b.syncedVersion || c->layer() != b.layer)) {
            c->SyncPose();
            if (i < colliders_.size() && colliders_[i] != c) --i;
        }
    }
    for (const Ref<Transform>& r : changed_)
        if (Transform* t = r.get()) t->Consume(kSlot);
    changed_.clear();
}

void PhysicsWorld::Simulate(float dt) {
    if (stepping_ || tracker_.dispatching()) {
        Log::Error("PHYSICS: a step was asked for during a step or its contact callbacks; ignored");
        return;
    }
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        Log::Error("PHYSICS: step length ", dt, " is not a positive number; no step");
        return;
    }
    using Clock = std::chrono::steady_clock;
    const bool timed = timing.on;
    Clock::time_point start = timed ? Clock::now() : Clock::time_point{}, box2dStart{};
    SyncTransforms();
    stepping_ = true;
    for (HingeJoint2D* j : joints_)
        if (j->binding_->dirty) j->Build();
    for (Rigidbody2D* rb : bodies_) rb->BeginMove(dt);
    for (PointEffector2D* e : effectors_)
        if (e->isActiveAndEnabled()) e->Apply();
    preSolve_.clear();
    if (timed) box2dStart = Clock::now();
    // Pairs for bodies placed since the last step are made now, so this step already solves them.
    const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
    world_->Step(dt, 8, 3);
    if (timed) timing.box2dSeconds += std::chrono::duration<double>(Clock::now() - box2dStart).count();
    for (Rigidbody2D* rb : bodies_) {
        rb->EndMove();
        rb->HoldFrozenAxes();
    }
    WriteBack();
    stepping_ = false;
    tracker_.Collect(*world_, colliders_, preSolve_);
    Clock::time_point dispatchStart = timed ? Clock::now() : Clock::time_point{};
    tracker_.Dispatch();
    if (timed) {
        Clock::time_point end = Clock::now();
        timing.dispatchSeconds += std::chrono::duration<double>(end - dispatchStart).count();
        timing.totalSeconds += std::chrono::duration<double>(end - start).count();
        ++timing.steps;
    }
}

void PhysicsWorld::WriteBack() {
    // Parents first, so a child body written after its parent keeps its own solved pose.
    std::vector<std::pair<int, Rigidbody2D*>> order;
    order.reserve(bodies_.size());
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->binding_->body;
        if (!body || body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
        order.emplace_back(Depth(rb->gameObject()), rb);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, rb] : order) rb->WriteBack();
}

// ---- Box2D callbacks.

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Trigger overlaps are found by the tracker's own queries, for every body-type pair.
    if (a->IsSensor() || b->IsSensor()) return false;
    Collider2D* ca = ColliderOf(a);
    Collider2D* cb = ColliderOf(b);
    if (!ca || !cb) return true;
    return LayersCollide(ca->layer(), cb->layer());
}

void PhysicsWorld::PreSolve(b2Contact* contact, const b2Manifold*) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = contact->GetManifold()->pointCount;
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    PreSolveRecord rec{};
    for (int i = 0; i < n; ++i)
        rec.relative[i] = bb->GetLinearVelocityFromWorldPoint(wm.points[i]) -
                          ba->GetLinearVelocityFromWorldPoint(wm.points[i]);
    preSolve_[contact] = rec;

    // Conveyor surfaces: the contact's tangent speed carries the other body along. The contact
    // keeps what is set on it, so a surface switched off puts its contacts back to normal.
    Collider2D* sides[2] = {ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB())};
    bool carried = false, surfaceSide = false;
    for (int s = 0; s < 2; ++s) {
        Collider2D* surface = sides[s];
        if (!surface || !surface->usedByEffector()) continue;
        surfaceSide = true;
        auto* effector = surface->GetComponent<SurfaceEffector2D>();
        if (!effector || !effector->isActiveAndEnabled()) continue;
        b2Vec2 tangent = b2Cross(wm.normal, 1.0f);
        Vector3 right = effector->transform()->right();
        float along = tangent.x * right.x + tangent.y * right.y >= 0.0f ? 1.0f : -1.0f;
        // The solver drives (vB - vA) . tangent to the tangent speed; the surface is A or B.
        float speed = effector->speed() * along;
        contact->SetTangentSpeed(s == 0 ? speed : -speed);
        contact->ResetFriction();
        contact->SetFriction(effector->GripFriction(contact->GetFriction()));
        contact->ResetRestitution();
        if (!effector->useBounce()) contact->SetRestitution(0.0f);
        carried = true;
        break;
    }
    if (!carried && (surfaceSide || contact->GetTangentSpeed() != 0.0f)) {
        contact->SetTangentSpeed(0.0f);
        contact->ResetFriction();
        contact->ResetRestitution();
    }
}

void PhysicsWorld::SayGoodbye(b2Joint* joint) {
    if (auto* owner = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) {
        owner->binding_->joint = nullptr;
        owner->binding_->dirty = true;
    }
}

void PhysicsWorld::SayGoodbye(b2Fixture* fixture) {
    if (Collider2D* c = ColliderOf(fixture)) std::erase(c->binding_->fixtures, fixture);
}

}  // namespace zr::physics

// Box2D times every step, island and solver phase for its b2Profile with gettimeofday, which we
// never read; those calls were about 4 % of a replay. These definitions take the library's place
// at load time (the shared library calls them through its PLT), so the profile stays zero.
b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
