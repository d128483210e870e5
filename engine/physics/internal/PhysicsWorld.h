#pragma once
// The one Box2D world and everything around a step: which colliders, bodies and joints exist,
// carrying transform writes into Box2D before the step and solver results back after it, the
// collision filter and the contact recorder. Game code never runs inside Box2D: callbacks here
// only record, and the contact callbacks go out after the step (ContactTracker).
//
// Step order: attach queued colliders; carry transforms that were written since the last step
// (bodies first, then colliders); build joints; start pending moves; effector forces; find new
// contact pairs; Box2D step; finish moves and frozen axes; write poses back to the transforms
// (parents before children); gather pairs; dispatch.

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/scene/Object.h"

namespace zr {
class Collider2D;
class Rigidbody2D;
class HingeJoint2D;
class PointEffector2D;
class Transform;
}  // namespace zr

namespace zr::physics {

class PhysicsWorld final : public b2ContactFilter, public b2ContactListener, public b2DestructionListener {
public:
    // Created on first use and never destroyed, so components may unregister at any time.
    static PhysicsWorld& Get();

    b2World& world() { return *world_; }
    // The world to add a body to. When the scene holds no body at all, this is a brand-new Box2D
    // world: its broadphase then has no history, so a scene built again from nothing simulates
    // bit for bit as it did the first time (replays, tests in one process).
    b2World& worldForNewBody();
    // A static body without shapes: what joints to "the world" hold on to.
    b2Body* ground() { return ground_; }
    ContactTracker& tracker() { return tracker_; }

    // ---- Settings.
    Vector2 gravity() const;
    void setGravity(Vector2 g);
    bool LayersCollide(int a, int b) const;
    uint32_t layerMask(int layer) const;
    void setLayerMask(int layer, uint32_t mask);
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;
    bool autoSimulation = true;
    void ResetSettings();

    // ---- Registration (from the components' OnEnable / OnDisable).
    void QueueAttach(Collider2D* c);
    void Unqueue(Collider2D* c);
    void ColliderAttached(Collider2D* c);
    void ColliderDetached(Collider2D* c);
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void AddJoint(HingeJoint2D* j);
    void RemoveJoint(HingeJoint2D* j);
    void AddEffector(PointEffector2D* e);
    void RemoveEffector(PointEffector2D* e);
    // Marks the joints that use a body as needing to be made again (the body came or went).
    void BodyChanged(Rigidbody2D* rb);

    const std::vector<Collider2D*>& colliders() const { return colliders_; }

    // Attaches queued colliders (cheap when none wait). Queries and reads call it first.
    void Flush();
    // Carries into Box2D the transforms that changed since the last call: only those the change
    // hook reported are looked at, in list order (bodies, then colliders), as the order of
    // Box2D's pose updates decides its pair order.
    void SyncTransforms();
    void Simulate(float dt);
    bool stepping() const { return stepping_; }

    // Where a step's time goes, for benchmarks: the whole Simulate call, the part spent in
    // Box2D's own pair finding and step, and the contact dispatch (the game's callbacks). Off
    // unless switched on (a clock read costs).
    struct StepTiming {
        bool on = false;
        long steps = 0;
        double totalSeconds = 0, box2dSeconds = 0, dispatchSeconds = 0;
    };
    StepTiming timing;

    // Re-runs the collision filter on every fixture (the matrix or a layer changed).
    void RefilterAll();

    // The collider a fixture belongs to.
    static Collider2D* ColliderOf(const b2Fixture* f);

    // ---- Box2D callbacks (record only).
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

private:
    PhysicsWorld();
    void CreateWorld(b2Vec2 gravity);
    void WriteBack();
    static void TransformChanged(Transform* t);

    b2World* world_;
    b2Body* ground_;
    ContactTracker tracker_;
    uint32_t masks_[32];
    std::vector<Collider2D*> queued_;
    std::vector<Ref<Transform>> changed_;  // watched transforms reported since the last sync
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<HingeJoint2D*> joints_;
    std::vector<PointEffector2D*> effectors_;
    std::unordered_map<const b2Contact*, PreSolveRecord> preSolve_;
    bool stepping_ = false;
    bool refilterPending_ = false;
};

}  // namespace zr::physics
