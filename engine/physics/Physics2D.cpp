// Queries run on Box2D's broadphase and exact shape tests, then take each collider once and sort
// the result, so the same scene always answers in the same order whatever the tree looks like.
// Ray casts that start inside a collider report it at the origin (Box2D alone skips it), which
// is what a zero-length "what is under this point" cast relies on.

#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/Bindings.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/ShapeBuilder.h"
#include "engine/render/ParticlePhysics.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace zr {
namespace {

physics::PhysicsWorld& PW() {
    return physics::PhysicsWorld::Get();
}

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 ToVec(b2Vec2 v) {
    return {v.x, v.y};
}
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Filter shared by overlaps and ray casts. The range check comes before the shift, because
// shifting a 32-bit value by 32 or more is undefined. A collider on layer 3 passes mask 8, as 8 >>
// 3 leaves bit 0 set.
bool Accept(const Collider2D* c, uint32_t mask, bool triggers) {
    if (!c) return false;
    int l = c->layer();
    if (l < 0 || l >= 32 || !((mask >> l) & 1u)) return false;
    return triggers || !c->isTrigger();
}

float ZOf(const Collider2D* c) {
    return c->transform()->position().z;
}

// Nearest z first (smallest), then creation order.
void SortTopmostFirst(std::vector<Collider2D*>& list) {
    // The z values are read once up front, so the comparison does not fetch transforms again and
    // again. The creation index settles equal z, which makes the order independent of the input
    // order.
    std::vector<std::pair<float, Collider2D*>> keyed;
    keyed.reserve(list.size());
    for (Collider2D* c : list) keyed.emplace_back(ZOf(c), c);
    std::sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
        if (x.first != y.first) return x.first < y.first;
        return x.second->creationIndex() < y.second->creationIndex();
    });
    for (size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].second;
}

// Must run after sorting, so that the results kept are the topmost ones. Zero or a negative limit
// keeps the whole list.
void Cap(std::vector<Collider2D*>& list, int maxResults) {
    if (maxResults > 0 && list.size() > static_cast<size_t>(maxResults))
        list.resize(static_cast<size_t>(maxResults));
}

// Colliders whose fixtures overlap a shape (or contain a point), each once.
class OverlapQuery final : public b2QueryCallback {
public:
    OverlapQuery(uint32_t mask, bool triggers) : mask_(mask), triggers_(triggers) {}
    const b2Shape* shape = nullptr;
    b2Transform xf;
    bool pointMode = false;
    b2Vec2 point{0, 0};
    // Exclusion is switched on by excludeSelf; excludeBody has no effect without it.
    const Collider2D* excludeSelf = nullptr;
    const Rigidbody2D* excludeBody = nullptr;
    std::vector<Collider2D*> found;

    // Returning true tells Box2D to carry on, so a rejected fixture skips only itself and the
    // query visits all candidates.
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = physics::PhysicsWorld::ColliderOf(f);
        if (!Accept(c, mask_, triggers_)) return true;
        if (excludeSelf && Excluded(c)) return true;
        // A collider can own several fixtures. Once one has hit, the others are skipped before the
        // costlier shape test; a miss is not remembered, so another fixture can still hit.
        if (std::find(found.begin(), found.end(), c) != found.end()) return true;
        // The broadphase compares only enlarged bounding boxes, so each candidate needs an exact
        // test.
        bool hit = pointMode ? f->TestPoint(point)
                             : b2TestOverlap(shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform());
        if (hit) found.push_back(c);
        return true;
    }

private:
    bool Excluded(const Collider2D* c) const {
        if (c == excludeSelf || c->gameObject() == excludeSelf->gameObject()) return true;
        // Without a body to exclude, other static colliders stay in the result, although their
        // attached body is null too.
        return excludeBody && c->attachedRigidbody() == excludeBody;
    }
    uint32_t mask_;
    bool triggers_;
};

// One collider's hit, with fraction running from 0 at the ray's origin to 1 at its end.
struct RayCandidate {
    Collider2D* collider;
    b2Vec2 point, normal;
    float fraction;
};

// Nearest hit per collider; in first-hit mode the ray is clipped as hits come in.
class RayQuery final : public b2RayCastCallback {
public:
    RayQuery(uint32_t mask, bool triggers, bool firstOnly)
        : mask_(mask), triggers_(triggers), firstOnly_(firstOnly) {}
    // The map's iteration order is arbitrary, so Cast has to sort these before use.
    std::unordered_map<Collider2D*, RayCandidate> best;

    // The return value steers Box2D: -1 ignores this fixture, 1 continues with the full ray, and a
    // fraction shortens the ray to that point. In first-hit mode a hit at 0.4 returns 0.4, and
    // whatever lies farther is no longer reported.
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = physics::PhysicsWorld::ColliderOf(f);
        if (!Accept(c, mask_, triggers_)) return -1.0f;
        auto it = best.find(c);
        // Box2D reports fixtures in no particular order, so a later one replaces the stored hit
        // only when it is nearer.
        if (it == best.end() || fraction < it->second.fraction) best[c] = {c, point, normal, fraction};
        return firstOnly_ ? fraction : 1.0f;
    }

private:
    uint32_t mask_;
    bool triggers_;
    bool firstOnly_;
};

// A box of zero size picks the candidates and TestPoint decides. Box2D's edge and chain shapes
// contain no point, so they do not match here.
std::vector<Collider2D*> PointQuery(Vector2 p, uint32_t mask, bool triggers) {
    OverlapQuery q(mask, triggers);
    q.pointMode = true;
    q.point = ToB2(p);
    b2AABB box;
    box.lowerBound = q.point;
    box.upperBound = q.point;
    PW().world().QueryAABB(&q, box);
    return std::move(q.found);
}

// Collects ray hits, merges in the colliders that contain the origin, then sorts. The direction
// may have any length: (0, 3) with distance 5 becomes direction (0, 1) and ends 5 units above the
// origin.
std::vector<RaycastHit2D> Cast(Vector2 origin, Vector2 direction, float distance, uint32_t mask,
                               bool firstOnly) {
    auto& pw = PW();
    pw.Flush();
    std::vector<RaycastHit2D> hits;
    // Infinity is allowed as a distance, since the reach is capped below; only NaN is refused.
    // Origin and direction must be finite.
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) {
        Log::Error("PHYSICS: ray cast with a value that is not a number; no hits");
        return hits;
    }
    bool triggers = pw.queriesHitTriggers;
    float len = direction.magnitude();
    std::vector<RayCandidate> candidates;
    Vector2 dir{};
    float reach = 0;
    // Box2D cannot cast a ray of zero length, so a zero direction or a distance of 0 or less goes
    // straight to the point query.
    if (len > 1e-12f && distance > 0) {
        dir = direction / len;
        // An infinite reach would break the end point, as infinity times a zero component is NaN.
        reach = std::min(distance, 1e6f);
        RayQuery q(mask, triggers, firstOnly);
        pw.world().RayCast(&q, ToB2(origin), ToB2(origin + dir * reach));
        for (auto& [c, cand] : q.best) candidates.push_back(cand);
    }
    // Casts without length do the point query even when queriesStartInColliders is off.
    if (pw.queriesStartInColliders || len <= 1e-12f || !(distance > 0)) {
        for (Collider2D* c : PointQuery(origin, mask, triggers)) {
            // There is no surface point at the start, so the hit gets the origin, fraction 0 and a
            // normal facing back along the ray. For a cast without length dir is still zero, and
            // so is the normal.
            RayCandidate inside{c, ToB2(origin), ToB2(-dir), 0.0f};
            auto it =
                std::find_if(candidates.begin(), candidates.end(), [c](auto& x) { return x.collider == c; });
            // The ray may also have struck another part of the same collider farther on. The hit
            // at the origin replaces that one, so the collider stays in the list once.
            if (it != candidates.end())
                *it = inside;
            else
                candidates.push_back(inside);
        }
    }
    // Even in first-hit mode several candidates can remain, because hits found before the ray was
    // shortened are kept. Sorting brings the nearest to the front, with z and then creation order
    // breaking ties.
    std::sort(candidates.begin(), candidates.end(), [](const RayCandidate& x, const RayCandidate& y) {
        if (x.fraction != y.fraction) return x.fraction < y.fraction;
        float zx = ZOf(x.collider), zy = ZOf(y.collider);
        if (zx != zy) return zx < zy;
        return x.collider->creationIndex() < y.collider->creationIndex();
    });
    for (const auto& c : candidates) {
        RaycastHit2D h;
        h.collider = c.collider;
        h.point = ToVec(c.point);
        h.normal = ToVec(c.normal);
        h.fraction = c.fraction;
        // Fractions are relative to the capped reach: 0.25 of a reach of 8 is a distance of 2.
        // Without a ray the reach is 0, and so is the distance.
        h.distance = c.fraction * reach;
        hits.push_back(h);
        if (firstOnly) break;
    }
    return hits;
}

// Finds candidates by the shape's bounding box at xf, then lets OverlapQuery test them exactly.
// The result is unsorted, and callers order and cap it. The shape is only borrowed for the
// duration of the call.
std::vector<Collider2D*> ShapeQuery(const b2Shape& shape, const b2Transform& xf,
                                    const ContactFilter2D& filter, const Collider2D* exclude,
                                    const Rigidbody2D* excludeBody) {
    OverlapQuery q(filter.layerMask, filter.useTriggers);
    q.shape = &shape;
    q.xf = xf;
    q.excludeSelf = exclude;
    q.excludeBody = excludeBody;
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    PW().world().QueryAABB(&q, box);
    return std::move(q.found);
}

}  // namespace

// ---- Set-up and settings.

bool Physics2D::Install() {
    // Without this flag a second call would add another hook, and the world would step twice per
    // physics stage.
    static bool installed = false;
    if (installed) return true;
    installed = true;
    // The setting is read at each physics stage, so switching autoSimulation off or on takes
    // effect without reinstalling the hook.
    FrameLoop::AddHook(FrameLoop::Stage::Physics, [] {
        auto& pw = PW();
        if (pw.autoSimulation) pw.Simulate(Time::fixedDeltaTime());
    });
    // Colliding particles (the blower's air, a blast's debris) ask the world where they hit and
    // push the body they strike. Installed with the world, so a particle behaves the same in the
    // first level a process plays as in any later one.
    ParticlePhysics::SetHooks(
        [](Vector2 from, Vector2 to, float radius, uint32_t mask, ParticleHit& hit) {
            Vector2 d = to - from;
            float len = d.magnitude();
            // A particle that did not move has no direction to cast in and reports no hit.
            if (len <= 0) return false;
            // The ray is longer by the radius, so a particle of radius 0.1 moving 0.5 looks 0.6
            // ahead and stops at its rim. All hits are needed, because the nearest may be a
            // trigger in front of a solid collider; they come sorted, so the first solid one is
            // the nearest.
            for (const RaycastHit2D& h : Physics2D::RaycastAll(from, d, len + radius, mask)) {
                // Air passes zones and other triggers.
                if (!h.collider || h.collider->isTrigger()) continue;
                hit.point = h.point;
                hit.normal = h.normal;
                hit.object = h.collider->gameObject();
                return true;
            }
            return false;
        },
        [](GameObject* object, Vector2 force, Vector2 point) {
            if (!object) return;
            // The struck collider may sit on a child of the object that carries the body.
            Rigidbody2D* body = object->GetComponentInParent<Rigidbody2D>();
            // A hit's push lasts one physics step: power 5 moves a half-mass ball at a walking pace.
            if (body && !body->isKinematic()) body->AddForceAtPosition(force, point, ForceMode2D::Force);
        });
    return true;
}

namespace {
// Initialising this constant runs Install during static initialisation; its value is not read.
[[maybe_unused]] const bool gInstalled = Physics2D::Install();
}

Vector2 Physics2D::gravity() {
    return PW().gravity();
}
void Physics2D::setGravity(Vector2 g) {
    PW().setGravity(g);
}
bool Physics2D::queriesHitTriggers() {
    return PW().queriesHitTriggers;
}
void Physics2D::setQueriesHitTriggers(bool hit) {
    PW().queriesHitTriggers = hit;
}
bool Physics2D::queriesStartInColliders() {
    return PW().queriesStartInColliders;
}
void Physics2D::setQueriesStartInColliders(bool hit) {
    PW().queriesStartInColliders = hit;
}
bool Physics2D::autoSimulation() {
    return PW().autoSimulation;
}
void Physics2D::setAutoSimulation(bool on) {
    PW().autoSimulation = on;
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Both numbers are used as shift counts or mask indices, so anything outside 0 to 31 is
    // refused before the mask is touched.
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) {
        Log::Error("PHYSICS: layer out of range in IgnoreLayerCollision (", layer1, ", ", layer2, ")");
        return;
    }
    uint32_t mask = PW().layerMask(layer1);
    // Only the bit of layer2 changes: ignoring layer 3 turns mask 0xFF into 0xF7, and allowing it
    // again restores 0xFF.
    mask = ignore ? mask & ~(1u << layer2) : mask | (1u << layer2);
    PW().setLayerMask(layer1, mask);
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !PW().LayersCollide(layer1, layer2);
}
uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    return PW().layerMask(layer);
}
void Physics2D::SetLayerCollisionMask(int layer, uint32_t mask) {
    PW().setLayerMask(layer, mask);
}

void Physics2D::Simulate(float dt) {
    PW().Simulate(dt);
}
void Physics2D::SyncTransforms() {
    // Box2D refuses to move bodies while it is stepping, so a call from inside a step does
    // nothing.
    if (!PW().stepping()) PW().SyncTransforms();
}
void Physics2D::ResetSettings() {
    PW().ResetSettings();
}

// ---- Queries.

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
    auto hits = Cast(origin, direction, distance, layerMask, true);
    // A miss gives a default-built hit, so callers need to check its collider before using it.
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                uint32_t layerMask) {
    return Cast(origin, direction, distance, layerMask, false);
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, uint32_t layerMask) {
    // The cap of 1 is applied after the full query and sort, so this returns the topmost collider
    // and not just the first one found.
    auto all = OverlapCircleAll(center, radius, layerMask, 1);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, uint32_t layerMask,
                                                     int maxResults) {
    // Takes the trigger choice from the global setting; the overload with a filter follows the
    // filter alone.
    return OverlapCircleAll(center, radius, ContactFilter2D{layerMask, PW().queriesHitTriggers}, maxResults);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius,
                                                     const ContactFilter2D& filter, int maxResults) {
    PW().Flush();
    if (!Finite(center) || !std::isfinite(radius)) {
        Log::Error("PHYSICS: circle overlap with a value that is not a number; nothing found");
        return {};
    }
    b2CircleShape circle;
    circle.m_p = ToB2(center);
    // A negative radius counts as its absolute value, and the lower bound keeps a real circle for
    // radius 0, which then acts almost like a point.
    circle.m_radius = std::max(std::fabs(radius), 1e-6f);
    b2Transform identity;
    identity.SetIdentity();
    auto found = ShapeQuery(circle, identity, filter, nullptr, nullptr);
    SortTopmostFirst(found);
    Cap(found, maxResults);
    return found;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
    auto all = OverlapPointAll(point, layerMask, 1);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, uint32_t layerMask, int maxResults) {
    PW().Flush();
    if (!Finite(point)) {
        Log::Error("PHYSICS: point overlap with a value that is not a number; nothing found");
        return {};
    }
    // Triggers follow the global queriesHitTriggers setting here, as no filter is passed.
    auto found = PointQuery(point, layerMask, PW().queriesHitTriggers);
    SortTopmostFirst(found);
    Cap(found, maxResults);
    return found;
}

std::vector<Collider2D*> Physics2D::OverlapCollider(const Collider2D* collider, const ContactFilter2D& filter,
                                                    int maxResults) {
    return collider ? collider->OverlapCollider(filter, maxResults) : std::vector<Collider2D*>{};
}

std::vector<Collider2D*> Collider2D::OverlapCollider(const ContactFilter2D& filter, int maxResults) const {
    PW().Flush();
    // The shapes come out already placed in world space, so the queries below use an identity
    // transform; placing them again would shift them twice.
    physics::ShapeList list;
    WorldShapes(list);
    b2Transform identity;
    identity.SetIdentity();
    // A disabled collider has no body now: the one it would join counts.
    const Rigidbody2D* ownBody = binding_->rb ? binding_->rb : FindBody();
    std::vector<Collider2D*> found;
    for (const auto& s : list.shapes)
        for (Collider2D* c : ShapeQuery(physics::ShapeBuilder::AsShape(s), identity, filter, this, ownBody))
            if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    SortTopmostFirst(found);
    Cap(found, maxResults);
    return found;
}

Vector2 Physics2D::ClosestPoint(Vector2 point, const Collider2D* collider) {
    return collider ? collider->ClosestPoint(point) : point;
}

// Pushes each dynamic body once, away from the centre, and returns how many bodies were found.
// Bodies are found by their solid colliders, but direction and falloff are measured to the centre
// of mass.
int Physics2D::AddImpulseInCircle(Vector2 center, float radius, float impulse, uint32_t layerMask,
                                  bool linearFalloff) {
    if (!Finite(center) || !std::isfinite(radius) || !std::isfinite(impulse)) {
        Log::Error("PHYSICS: impulse area with a value that is not a number; nothing pushed");
        return 0;
    }
    radius = std::fabs(radius);
    std::vector<Rigidbody2D*> pushed;
    // Triggers are left out whatever the global setting says, so a body with nothing but trigger
    // colliders in the circle is not pushed.
    for (Collider2D* c : OverlapCircleAll(center, radius, ContactFilter2D{layerMask, false})) {
        Rigidbody2D* rb = c->attachedRigidbody();
        if (!rb || rb->bodyType() != RigidbodyType2D::Dynamic) continue;
        // A compound body shows up once per collider; without this check it would take the impulse
        // several times.
        if (std::find(pushed.begin(), pushed.end(), rb) != pushed.end()) continue;
        pushed.push_back(rb);
        Vector2 d = rb->worldCenterOfMass() - center;
        float dist = d.magnitude();
        // A centre of mass right on the circle's centre gives no direction and would divide by
        // zero, so such a body goes up.
        Vector2 dir = dist > 1e-6f ? d / dist : Vector2::up();
        float strength = impulse;
        // With radius 4 and impulse 8, a body at distance 1 gets 8 x 0.75 = 6. The clamp stops the
        // factor at 0 when a large body reaches into the circle but has its centre of mass
        // outside; otherwise it would be pulled inwards. Such a body still counts in the result.
        if (linearFalloff && radius > 0) strength *= 1.0f - std::min(dist / radius, 1.0f);
        rb->AddForce(dir * strength, ForceMode2D::Impulse);
    }
    return static_cast<int>(pushed.size());
}

}  // namespace zr
