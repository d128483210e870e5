// Pairs are keyed by the creation indices of their two colliders (lower first) and by kind, so a
// collider that turns into a trigger ends its solid pair and starts a trigger pair. Which pairs
// count follows the matrix of the mainstream 2D engines: a solid contact needs a dynamic body
// (Box2D decides those), a trigger overlap counts unless both sides are static (found here, as
// Box2D would drop kinematic-static and kinematic-kinematic pairs).
//
// Box2D's sensor contacts are not used for triggers: it tests them before it moves the bodies,
// so its touching state is one step behind the poses the callbacks see, and most of a level's
// triggers (people, the rope, the hook) are kinematic, which it never pairs. Instead an overlap
// is a pure function of the two shapes, their poses, body types, layers and the matrix: pairs of
// colliders that kept all of that since the last step keep their answer, and only around the
// colliders that changed is the broadphase asked again.
//
// Dispatch order: exits (those handed over by colliders that went away first), enters, stays.
// Exits go first so a component that tracks "touching" with a flag ends the step in the state
// the world is in. A pair whose collider goes away during the dispatch gets no enter or stay
// after that; if its enter went out already, its exit follows at the end of the dispatch.

#include "engine/physics/internal/ContactTracker.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/Bindings.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace zr::physics {
namespace {

Vector2 ToVec(b2Vec2 v) {
    return {v.x, v.y};
}

// The shape's own box at its body's pose now (child 0, as the overlap test uses), grown by the
// overlap test's tolerance: boxes apart by more than that cannot hold touching shapes.
constexpr float kSlack = 10.0f * b2_epsilon;

b2AABB Grown(b2AABB box, float by) {
    box.lowerBound -= b2Vec2{by, by};
    box.upperBound += b2Vec2{by, by};
    return box;
}

b2AABB TightBox(const b2Fixture* f) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
    return Grown(box, kSlack);
}

// Gathers the fixtures whose broadphase boxes meet a box.
class Gather final : public b2QueryCallback {
public:
    explicit Gather(std::vector<b2Fixture*>& out) : out_(out) {}
    bool ReportFixture(b2Fixture* f) override {
        out_.push_back(f);
        return true;
    }

private:
    std::vector<b2Fixture*>& out_;
};

}  // namespace

struct ContactTracker::Found {
    uint32_t sa, sb;
    bool trigger;
    Collider2D* a;
    Collider2D* b;
    uint32_t first, count;  // points in the scratch buffer
};

namespace {

// Whether a trigger fixture overlaps another fixture, by the rules of the file comment. `asker`
// is the trigger that looks (with two triggers, the one created first): the exact test takes its
// shape first, as the overlap a trigger reports must not depend on which side moved.
// The boxes are the fixtures' TightBox.
bool TriggerOverlaps(const Collider2D* asker, b2Fixture* mine, const b2AABB& myBox, const Collider2D* other,
                     b2Fixture* theirs, const b2AABB& theirBox) {
    b2Body* a = mine->GetBody();
    b2Body* b = theirs->GetBody();
    if (a == b) return false;
    if (a->GetType() == b2_staticBody && b->GetType() == b2_staticBody) return false;
    if (!b2TestOverlap(myBox, theirBox)) return false;
    if (!PhysicsWorld::Get().LayersCollide(asker->layer(), other->layer())) return false;
    return b2TestOverlap(mine->GetShape(), 0, theirs->GetShape(), 0, a->GetTransform(), b->GetTransform());
}

}  // namespace

bool ContactTracker::KeyLess(const Pair& x, const Pair& y) {
    if (x.sa != y.sa) return x.sa < y.sa;
    if (x.sb != y.sb) return x.sb < y.sb;
    return x.trigger < y.trigger;
}

ContactTracker::Ended ContactTracker::EndedFrom(const Pair& p) {
    return {p.trigger, p.a, p.b, p.ra, p.rb, p.bodyA, p.bodyB};
}

void ContactTracker::Clear() {
    overlaps_.clear();
    allMoved_ = true;
    live_.clear();
    points_.clear();
    enters_.clear();
    stays_.clear();
    stepExits_.clear();
    pendingExits_.clear();
}

size_t ContactTracker::livePairCount() const {
    size_t n = 0;
    for (const Pair& p : live_) n += p.dead ? 0 : 1;
    return n;
}

bool ContactTracker::Touching(const Collider2D* c, const Collider2D* other, uint32_t layerMask) const {
    if (!c || c->binding_->pairCount <= 0) return false;
    for (const Pair& p : live_) {
        if (p.dead) continue;
        const Collider2D* a = p.a.get();
        const Collider2D* b = p.b.get();
        if (!a || !b || (a != c && b != c)) continue;
        const Collider2D* them = a == c ? b : a;
        if (other ? them == other : ((layerMask >> them->layer()) & 1u) != 0) return true;
    }
    return false;
}

void ContactTracker::CompactLive() {
    std::erase_if(live_, [](const Pair& p) { return p.dead; });
}

void ContactTracker::ColliderRemoved(Collider2D* c, bool now) {
    auto& count = c->binding_->pairCount;
    if (count <= 0) return;
    std::vector<Ended> ended;
    for (Pair& p : live_) {
        if (p.dead || (p.a.raw() != c && p.b.raw() != c)) continue;
        p.dead = true;
        for (Collider2D* side : {p.a.get(), p.b.get()})
            if (side && side->binding_->pairCount > 0) --side->binding_->pairCount;
        if (p.reported) ended.push_back(EndedFrom(p));
    }
    count = 0;
    if (!now) {
        pendingExits_.insert(pendingExits_.end(), ended.begin(), ended.end());
        return;
    }
    for (const Ended& e : ended) DeliverEnded(e);
}

void ContactTracker::ColliderDetached(const Collider2D* c) {
    std::erase_if(overlaps_, [c](const Overlap& o) { return o.a == c || o.b == c; });
}

void ContactTracker::MarkMoved(const std::vector<Collider2D*>& attached) {
    for (Collider2D* c : attached) {
        ColliderBinding& b = *c->binding_;
        const b2Body* body = b.body;
        const b2Transform& pose = body->GetTransform();
        int type = static_cast<int>(body->GetType());
        int layer = c->layer();
        bool moved = allMoved_ || b.shapesFresh || b.seenBody != body || b.seenType != type ||
                     b.seenEnabled != body->IsEnabled() || b.seenLayer != layer ||
                     b.seenPose.p.x != pose.p.x || b.seenPose.p.y != pose.p.y || b.seenPose.q.s != pose.q.s ||
                     b.seenPose.q.c != pose.q.c;
        b.moved = moved;
        if (!moved && b.boxes.size() == b.fixtures.size()) continue;
        b.boxes.clear();
        for (const b2Fixture* f : b.fixtures) b.boxes.push_back(TightBox(f));
        if (!moved) continue;
        b.shapesFresh = false;
        b.seenBody = b.body;
        b.seenPose = pose;
        b.seenType = type;
        b.seenEnabled = body->IsEnabled();
        b.seenLayer = layer;
    }
    allMoved_ = false;
}

void ContactTracker::FindOverlaps(b2World& world, const std::vector<Collider2D*>& attached,
                                  std::vector<Found>& out) {
    auto add = [&out](Collider2D* x, Collider2D* y) {
        if (x->creationIndex() > y->creationIndex()) std::swap(x, y);
        out.push_back({x->creationIndex(), y->creationIndex(), true, x, y, 0, 0});
    };
    // Overlaps between colliders that kept still hold as they were.
    for (const Overlap& o : overlaps_)
        if (!o.a->binding_->moved && !o.b->binding_->moved) add(o.a, o.b);

    size_t fixtures = 0, movedTriggerFixtures = 0, movedSolids = 0;
    for (Collider2D* c : attached) {
        size_t k = c->binding_->fixtures.size();
        fixtures += k;
        if (c->binding_->moved) c->isTrigger() ? movedTriggerFixtures += k : ++movedSolids;
    }
    if (movedTriggerFixtures == 0 && movedSolids == 0) return;

    // A moved trigger fixture f (box `box`) against another fixture g (box `theirs`).
    auto consider = [&](Collider2D* c, b2Fixture* f, const b2AABB& box, Collider2D* other, b2Fixture* g,
                        const b2AABB& theirs) {
        if (!g->IsSensor()) {
            if (TriggerOverlaps(c, f, box, other, g, theirs)) add(c, other);
            return;
        }
        // Two triggers: the one created first asks; when both moved, only it looks.
        bool otherAsks = other->creationIndex() < c->creationIndex();
        if (otherAsks && other->binding_->moved) return;
        if (otherAsks ? TriggerOverlaps(other, g, theirs, c, f, box)
                      : TriggerOverlaps(c, f, box, other, g, theirs))
            add(c, other);
    };

    // A small world (a level holds a few dozen fixtures) compares boxes directly: every enabled
    // fixture's box once, then box against box, which is the test's own first step.
    if ((movedTriggerFixtures + movedSolids) * fixtures <= 4096) {
        boxes_.clear();
        for (Collider2D* c : attached) {
            const ColliderBinding& b = *c->binding_;
            if (!b.body->IsEnabled()) continue;
            for (size_t i = 0; i < b.fixtures.size(); ++i) boxes_.push_back({c, b.fixtures[i], b.boxes[i]});
        }
        for (const Boxed& m : boxes_) {
            Collider2D* c = m.collider;
            if (!c->binding_->moved) continue;
            bool trigger = c->isTrigger();
            for (const Boxed& o : boxes_) {
                if (o.collider == c || !b2TestOverlap(m.box, o.box)) continue;
                if (trigger)
                    consider(c, m.fixture, m.box, o.collider, o.fixture, o.box);
                else if (o.fixture->IsSensor() && !o.collider->binding_->moved &&
                         TriggerOverlaps(o.collider, o.fixture, o.box, c, m.fixture, m.box))
                    // A moved solid under a trigger that kept still (a moved trigger looks itself).
                    add(c, o.collider);
            }
        }
        return;
    }

    // Otherwise the broadphase finds the candidates around each trigger that moved. The search box
    // is wider than the test's so that a candidate's broadphase box, which holds its shape but
    // may hug it, cannot be missed. Solids that moved are matched against the triggers that kept
    // still below.
    for (Collider2D* c : attached) {
        if (!c->binding_->moved || !c->isTrigger()) continue;
        for (b2Fixture* f : c->binding_->fixtures) {
            if (!f->GetBody()->IsEnabled()) break;
            candidates_.clear();
            Gather gather(candidates_);
            const b2AABB box = TightBox(f);
            world.QueryAABB(&gather, Grown(box, 2.0f * kSlack));
            for (b2Fixture* g : candidates_) {
                Collider2D* other = PhysicsWorld::ColliderOf(g);
                if (other && other != c) consider(c, f, box, other, g, TightBox(g));
            }
        }
    }
    if (movedSolids == 0) return;
    boxes_.clear();
    for (Collider2D* c : attached)
        if (const ColliderBinding& b = *c->binding_; !b.moved && c->isTrigger() && b.body->IsEnabled())
            for (size_t i = 0; i < b.fixtures.size(); ++i) boxes_.push_back({c, b.fixtures[i], b.boxes[i]});
    if (boxes_.empty()) return;

    // Solids that moved against triggers that kept still: box against box when that is few
    // tests, else each still trigger asks the broadphase.
    if (movedSolids * boxes_.size() <= 4096) {
        for (Collider2D* c : attached) {
            if (!c->binding_->moved || c->isTrigger()) continue;
            const ColliderBinding& b = *c->binding_;
            if (!b.body->IsEnabled()) continue;
            for (size_t i = 0; i < b.fixtures.size(); ++i) {
                b2Fixture* g = b.fixtures[i];
                const b2AABB& box = b.boxes[i];
                for (const Boxed& t : boxes_)
                    if (TriggerOverlaps(t.collider, t.fixture, t.box, c, g, box)) add(c, t.collider);
            }
        }
        return;
    }
    for (const Boxed& t : boxes_) {
        candidates_.clear();
        Gather gather(candidates_);
        world.QueryAABB(&gather, Grown(t.box, 2.0f * kSlack));
        for (b2Fixture* g : candidates_) {
            Collider2D* other = PhysicsWorld::ColliderOf(g);
            if (!other || g->IsSensor() || !other->binding_->moved) continue;
            if (TriggerOverlaps(t.collider, t.fixture, t.box, other, g, TightBox(g))) add(other, t.collider);
        }
    }
}

void ContactTracker::ColliderDestroyed(Collider2D* c) {
    std::vector<Ended> mine;
    for (auto it = pendingExits_.begin(); it != pendingExits_.end();) {
        if (it->a.raw() == c || it->b.raw() == c) {
            mine.push_back(*it);
            it = pendingExits_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Ended& e : mine) DeliverEnded(e);
}

void ContactTracker::Collect(b2World& world, const std::vector<Collider2D*>& attached,
                             const std::unordered_map<const b2Contact*, PreSolveRecord>& preSolve) {
    // Kept between steps to reuse their memory (one world, one thread).
    static std::vector<Found> found;
    static std::vector<Point> scratch;
    found.clear();
    scratch.clear();

    // Solid contacts, as Box2D keeps them.
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        Collider2D* ca = PhysicsWorld::ColliderOf(c->GetFixtureA());
        Collider2D* cb = PhysicsWorld::ColliderOf(c->GetFixtureB());
        if (!ca || !cb || ca == cb) continue;
        bool flip = ca->creationIndex() > cb->creationIndex();
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        const b2Manifold* m = c->GetManifold();
        auto rec = preSolve.find(c);
        float sign = flip ? -1.0f : 1.0f;
        uint32_t first = static_cast<uint32_t>(scratch.size());
        for (int i = 0; i < m->pointCount; ++i) {
            Point pt;
            pt.point = ToVec(wm.points[i]);
            pt.normal = ToVec(wm.normal) * sign;
            pt.separation = wm.separations[i];
            pt.normalImpulse = m->points[i].normalImpulse;
            pt.tangentImpulse = m->points[i].tangentImpulse;
            b2Vec2 rel = rec != preSolve.end()
                             ? rec->second.relative[i]
                             : c->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(wm.points[i]) -
                                   c->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(wm.points[i]);
            pt.relative = ToVec(rel) * sign;
            scratch.push_back(pt);
        }
        if (flip) std::swap(ca, cb);
        found.push_back({ca->creationIndex(), cb->creationIndex(), false, ca, cb, first,
                         static_cast<uint32_t>(m->pointCount)});
    }

    // Trigger overlaps, for every body-type pair but static-static.
    MarkMoved(attached);
    FindOverlaps(world, attached, found);

    std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
        if (x.sa != y.sa) return x.sa < y.sa;
        if (x.sb != y.sb) return x.sb < y.sb;
        return x.trigger < y.trigger;
    });

    // Merge into this step's pairs; points of one pair end up contiguous. The list is the one
    // the step before last used, so its memory is reused.
    std::vector<Pair>& next = spare_;
    next.clear();
    points_.clear();
    for (size_t i = 0; i < found.size();) {
        size_t j = i;
        Pair p;
        p.sa = found[i].sa;
        p.sb = found[i].sb;
        p.trigger = found[i].trigger;
        p.a = found[i].a;
        p.b = found[i].b;
        Rigidbody2D* ra = found[i].a->binding_->rb;
        Rigidbody2D* rb = found[i].b->binding_->rb;
        p.ra = ra;
        p.rb = rb;
        p.bodyA = ra ? ra->gameObject() : nullptr;
        p.bodyB = rb ? rb->gameObject() : nullptr;
        p.firstPoint = static_cast<uint32_t>(points_.size());
        for (;
             j < found.size() && found[j].sa == p.sa && found[j].sb == p.sb && found[j].trigger == p.trigger;
             ++j)
            for (uint32_t k = 0; k < found[j].count; ++k) points_.push_back(scratch[found[j].first + k]);
        p.pointCount = static_cast<uint32_t>(points_.size()) - p.firstPoint;
        next.push_back(std::move(p));
        i = j;
    }
    overlaps_.clear();
    for (const Pair& p : next)
        if (p.trigger) overlaps_.push_back({p.sa, p.sb, p.a.raw(), p.b.raw()});

    // Compare with the last step.
    enters_.clear();
    stays_.clear();
    stepExits_.clear();
    size_t oi = 0;
    for (size_t ni = 0; ni < next.size(); ++ni) {
        while (oi < live_.size() && (live_[oi].dead || KeyLess(live_[oi], next[ni]))) {
            if (!live_[oi].dead && live_[oi].reported) stepExits_.push_back(EndedFrom(live_[oi]));
            ++oi;
        }
        if (oi < live_.size() && !KeyLess(next[ni], live_[oi])) {
            next[ni].reported = live_[oi].reported;
            stays_.push_back(ni);
            ++oi;
        } else {
            enters_.push_back(ni);
        }
    }
    for (; oi < live_.size(); ++oi)
        if (!live_[oi].dead && live_[oi].reported) stepExits_.push_back(EndedFrom(live_[oi]));

    for (const Pair& p : live_) {
        if (p.dead) continue;
        for (Collider2D* side : {p.a.get(), p.b.get()})
            if (side && side->binding_->pairCount > 0) --side->binding_->pairCount;
    }
    live_.swap(next);
    for (const Pair& p : live_) {
        ++p.a.raw()->binding_->pairCount;
        ++p.b.raw()->binding_->pairCount;
    }
}

void ContactTracker::Dispatch() {
    if (dispatching_) return;
    dispatching_ = true;
    std::vector<Ended> exits;
    exits.swap(exitScratch_);
    exits.clear();
    exits.swap(pendingExits_);
    // pendingExits_ now holds the scratch list's memory for the callbacks' exits.
    exits.insert(exits.end(), stepExits_.begin(), stepExits_.end());
    stepExits_.clear();
    for (const Ended& e : exits) DeliverEnded(e);
    for (size_t i : enters_) DeliverPair(Kind::Enter, live_[i]);
    for (size_t i : stays_) DeliverPair(Kind::Stay, live_[i]);
    enters_.clear();
    stays_.clear();
    // Pairs ended by the callbacks themselves; a few rounds at most, in case exits cause more.
    for (int round = 0; round < 8 && !pendingExits_.empty(); ++round) {
        exits.clear();
        exits.swap(pendingExits_);
        for (const Ended& e : exits) DeliverEnded(e);
    }
    CompactLive();
    exits.clear();
    exitScratch_.swap(exits);
    dispatching_ = false;
}

void ContactTracker::DeliverPair(Kind kind, Pair& p) {
    // Callbacks may end this pair (or others) while it is delivered: the refs are re-read before
    // the second side.
    if (p.dead) return;
    Collider2D* a = p.a.get();
    Collider2D* b = p.b.get();
    if (!a || !b) return;
    if (kind == Kind::Stay && !p.reported) return;
    if (kind == Kind::Enter) p.reported = true;
    GameObject* bodyA = p.bodyA.get();
    GameObject* bodyB = p.bodyB.get();
    if (kind == Kind::Stay && !WantsStay(a->gameObject(), p.trigger) && !WantsStay(bodyA, p.trigger) &&
        !WantsStay(b->gameObject(), p.trigger) && !WantsStay(bodyB, p.trigger))
        return;
    if (p.trigger) {
        DeliverSide(kind, true, a, b, bodyA, nullptr);
        if (Collider2D* b2 = p.b.get(); b2 && p.a.get())
            DeliverSide(kind, true, b2, p.a.get(), bodyB, nullptr);
    } else {
        Collision2D ca, cb;
        BuildCollision(p, true, ca);
        BuildCollision(p, false, cb);
        DeliverSide(kind, false, a, b, bodyA, &ca);
        if (Collider2D* b2 = p.b.get(); b2 && p.a.get()) DeliverSide(kind, false, b2, p.a.get(), bodyB, &cb);
    }
}

void ContactTracker::DeliverEnded(const Ended& e) {
    // A side is told only while both colliders still exist: the exit names the other one.
    if (e.trigger) {
        if (Collider2D* a = e.a.get(); a && e.b.get())
            DeliverSide(Kind::Exit, true, a, e.b.get(), e.bodyA.get(), nullptr);
        if (Collider2D* b = e.b.get(); b && e.a.get())
            DeliverSide(Kind::Exit, true, b, e.a.get(), e.bodyB.get(), nullptr);
        return;
    }
    auto velocityOf = [](const Ref<Rigidbody2D>& r) { return r.get() ? r->velocity() : Vector2{}; };
    for (int side = 0; side < 2; ++side) {
        Collider2D* self = side == 0 ? e.a.get() : e.b.get();
        Collider2D* other = side == 0 ? e.b.get() : e.a.get();
        if (!self || !other) continue;
        Collision2D c;
        c.collider = other;
        c.otherCollider = self;
        c.rigidbody = side == 0 ? e.rb.get() : e.ra.get();
        c.otherRigidbody = side == 0 ? e.ra.get() : e.rb.get();
        c.relativeVelocity =
            side == 0 ? velocityOf(e.rb) - velocityOf(e.ra) : velocityOf(e.ra) - velocityOf(e.rb);
        DeliverSide(Kind::Exit, false, self, other, side == 0 ? e.bodyA.get() : e.bodyB.get(), &c);
    }
}

void ContactTracker::BuildCollision(const Pair& p, bool sideA, Collision2D& out) const {
    Collider2D* self = sideA ? p.a.get() : p.b.get();
    Collider2D* other = sideA ? p.b.get() : p.a.get();
    Rigidbody2D* selfBody = sideA ? p.ra.get() : p.rb.get();
    Rigidbody2D* otherBody = sideA ? p.rb.get() : p.ra.get();
    out.collider = other;
    out.otherCollider = self;
    out.rigidbody = otherBody;
    out.otherRigidbody = selfBody;
    // Stored from a to b: the normal points a -> b and relative velocities are b - a. The
    // receiver wants the normal pointing at itself and the other's velocity minus its own.
    float sign = sideA ? -1.0f : 1.0f;
    float relSign = sideA ? 1.0f : -1.0f;
    for (uint32_t k = 0; k < p.pointCount; ++k) {
        const Point& pt = points_[p.firstPoint + k];
        ContactPoint2D c;
        c.point = pt.point;
        c.normal = pt.normal * sign;
        c.separation = pt.separation;
        c.normalImpulse = pt.normalImpulse;
        c.tangentImpulse = pt.tangentImpulse;
        c.relativeVelocity = pt.relative * relSign;
        c.collider = other;
        c.otherCollider = self;
        c.rigidbody = otherBody;
        c.otherRigidbody = selfBody;
        out.AddContact(c);
    }
    out.relativeVelocity = out.contactCount() > 0 ? out.GetContact(0).relativeVelocity : Vector2{};
}

bool ContactTracker::WantsStay(const GameObject* go, bool trigger) {
    if (!go) return false;
    for (const auto& c : go->components())
        if (!c->skipsStay(trigger)) return true;
    return false;
}

void ContactTracker::DeliverSide(Kind kind, bool trigger, Collider2D* self, Collider2D* other,
                                 GameObject* bodyObject, const Collision2D* collision) {
    GameObject* own = self->gameObject();
    GameObject* receivers[2] = {own, bodyObject != own ? bodyObject : nullptr};
    for (GameObject* go : receivers) {
        if (!go || !go->activeInHierarchy()) continue;
        // Callbacks may add or remove components: call the ones present now, if still there.
        size_t base = scratch_.size();
        for (const auto& c : go->components())
            if (kind != Kind::Stay || !c->skipsStay(trigger)) scratch_.emplace_back(c.get());
        for (size_t i = base; i < scratch_.size(); ++i) {
            Component* c = scratch_[i].get();
            if (!c || c->pendingDestroy() || !c->awoken()) continue;
            if (!go->activeInHierarchy()) break;
            try {
                if (trigger) {
                    switch (kind) {
                        case Kind::Enter:
                            c->OnTriggerEnter2D(other);
                            break;
                        case Kind::Stay:
                            c->OnTriggerStay2D(other);
                            break;
                        case Kind::Exit:
                            c->OnTriggerExit2D(other);
                            break;
                    }
                } else {
                    switch (kind) {
                        case Kind::Enter:
                            c->OnCollisionEnter2D(*collision);
                            break;
                        case Kind::Stay:
                            c->OnCollisionStay2D(*collision);
                            break;
                        case Kind::Exit:
                            c->OnCollisionExit2D(*collision);
                            break;
                    }
                }
            } catch (const std::exception& ex) {
                Log::Error("PHYSICS: contact callback of ", c->typeName(), " on ", go->path(),
                           " threw: ", ex.what());
            } catch (...) {
                Log::Error("PHYSICS: contact callback of ", c->typeName(), " on ", go->path(), " threw");
            }
        }
        scratch_.resize(base);
    }
}

}  // namespace zr::physics
