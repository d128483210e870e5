#pragma once
// Contact bookkeeping per collider pair. After each step it gathers the touching pairs (solid
// contacts from Box2D's contact list, trigger overlaps from its own broadphase queries, so pairs
// Box2D leaves out, such as a kinematic trigger over a static collider, are found too), compares
// them with the previous step's, and dispatches exits, enters and stays in pair order. Trigger
// overlaps are looked for again only around colliders that moved or changed since the last step.
// Colliders that go away between steps hand their pairs over as exits for the next dispatch.

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"

namespace zr {
class Collider2D;
class Rigidbody2D;
class GameObject;
class Component;
struct Collision2D;
}  // namespace zr

namespace zr::physics {

// Relative velocities (body B minus body A, Box2D's order) at a contact's points before the
// solver acted, recorded while Box2D prepares the contact.
struct PreSolveRecord {
    b2Vec2 relative[b2_maxManifoldPoints];
};

class ContactTracker {
public:
    // Finds this step's touching pairs and works out the events against the last step.
    void Collect(b2World& world, const std::vector<Collider2D*>& attached,
                 const std::unordered_map<const b2Contact*, PreSolveRecord>& preSolve);
    // Calls the components. Not re-entrant.
    void Dispatch();
    // The collider's pairs end now. The other sides get their exits at the next dispatch (or at
    // the end of the current one), or at once when `now` (the collider is being destroyed, so it
    // could not be named later).
    void ColliderRemoved(Collider2D* c, bool now);
    // Delivers at once the exits still waiting that name a collider about to be freed.
    void ColliderDestroyed(Collider2D* c);
    // The collider's fixtures are going away: forget the overlaps it was in (no events).
    void ColliderDetached(const Collider2D* c);
    // Every trigger overlap is looked for again at the next step (the collision matrix changed).
    void Invalidate() { allMoved_ = true; }
    // Forgets everything without calling anyone (tests, reset).
    void Clear();
    bool dispatching() const { return dispatching_; }
    // Whether the collider touched `other` (or, with other null, anything on the mask) at the
    // last step, and the pair has not ended since.
    bool Touching(const Collider2D* c, const Collider2D* other, uint32_t layerMask) const;
    size_t livePairCount() const;

private:
    struct Point {
        Vector2 point, normal;  // normal from a to b
        float separation = 0, normalImpulse = 0, tangentImpulse = 0;
        Vector2 relative;  // velocity of b minus a
    };
    struct Pair {
        uint32_t sa = 0, sb = 0;  // creation indices, sa < sb
        bool trigger = false;
        Ref<Collider2D> a, b;
        Ref<Rigidbody2D> ra, rb;
        Ref<GameObject> bodyA, bodyB;  // objects of the bodies (receivers after the collider's own)
        bool reported = false;         // its enter has gone out
        bool dead = false;             // ended since (a collider went away)
        uint32_t firstPoint = 0, pointCount = 0;
    };
    struct Ended {
        bool trigger = false;
        Ref<Collider2D> a, b;
        Ref<Rigidbody2D> ra, rb;
        Ref<GameObject> bodyA, bodyB;
    };
    enum class Kind { Enter, Stay, Exit };

    // A trigger overlap of the last step, kept while neither collider moves.
    struct Overlap {
        uint32_t sa = 0, sb = 0;
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
    };

    struct Found;   // one touching pair of fixtures, as gathered
    struct Boxed {  // a fixture and its box at this step's pose
        Collider2D* collider;
        b2Fixture* fixture;
        b2AABB box;
    };

    static bool KeyLess(const Pair& x, const Pair& y);
    void MarkMoved(const std::vector<Collider2D*>& attached);
    void FindOverlaps(b2World& world, const std::vector<Collider2D*>& attached, std::vector<Found>& out);
    static Ended EndedFrom(const Pair& p);
    void CompactLive();
    void DeliverPair(Kind kind, Pair& p);
    void DeliverEnded(const Ended& e);
    // Whether any component of the object may act on a stay of that kind.
    static bool WantsStay(const GameObject* go, bool trigger);
    void DeliverSide(Kind kind, bool trigger, Collider2D* self, Collider2D* other, GameObject* bodyObject,
                     const Collision2D* collision);
    void BuildCollision(const Pair& p, bool sideA, Collision2D& out) const;

    std::vector<Pair> live_;   // sorted by (sa, sb, trigger)
    std::vector<Pair> spare_;  // the last step's list, its memory kept for the next
    std::vector<Ended> exitScratch_;
    std::vector<Point> points_;  // this step's contact points, by pair
    std::vector<size_t> enters_, stays_;
    std::vector<Ended> stepExits_, pendingExits_;
    std::vector<Ref<Component>> scratch_;
    std::vector<Overlap> overlaps_;  // sorted by (sa, sb)
    std::vector<b2Fixture*> candidates_;
    std::vector<Boxed> boxes_;
    bool allMoved_ = true;
    bool dispatching_ = false;
};

}  // namespace zr::physics
