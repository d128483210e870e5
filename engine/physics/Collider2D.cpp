// A collider becomes Box2D fixtures on a body: the body of the nearest Rigidbody2D on its object
// or above it, or a static body of its own. Its shapes are baked in that body's frame (scale,
// mirroring and child offsets included), so they are rebuilt only when that frame changes, not
// when the body moves. Enabling queues the attachment for the next flush, so the order in which
// an object's components wake does not matter; disabling removes everything at once and hands
// the collider's contacts over as exits.

#include "engine/physics/Collider2D.h"

#include <box2d/b2_distance.h>

#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/internal/Bindings.h"
#include "engine/physics/internal/Geometry.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/ScenePose.h"
#include "engine/physics/internal/ShapeBuilder.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

ZR_REGISTER_BASE(Collider2D);

namespace {
// Serials rise in construction order from 1, so 0 is not handed out unless the counter wraps.
uint32_t gNextSerial = 1;

// Frames closer than this are the same shape (float noise from rotations).
constexpr float kFrameTolerance = 1e-5f;

Vector2 ToVec(b2Vec2 v) {
    return {v.x, v.y};
}
b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
}  // namespace

// The binding exists for the collider's whole life, which is why the other methods use binding_
// without a null check.
Collider2D::Collider2D() : serial_(gNextSerial++), binding_(std::make_unique<physics::ColliderBinding>()) {}

Collider2D::~Collider2D() {
    // Normally OnDisable has removed everything; a component freed while still attached (a
    // detached tree torn down) must not leave fixtures pointing at it.
    physics::PhysicsWorld::Get().Unqueue(this);
    // Detach itself does not call the virtual Describe, so it can run here, after the derived part
    // is gone; Rebuild could not.
    if (binding_->attached) Detach();
}

void Collider2D::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("isTrigger", isTrigger_);
    v.field("offset", offset_);
    v.field("usedByEffector", usedByEffector_);
    v.field("density", density_);
    v.field("sharedMaterial", material_);
}

// An unchanged value returns early because a rebuild destroys and recreates the fixtures, and with
// them their contacts.
void Collider2D::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider2D::setOffset(Vector2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        Log::Error("PHYSICS: ", name(), ": collider offset is not a number; kept");
        return;
    }
    offset_ = offset;
    ShapeChanged();
}

// BuildFixtures does not read this flag, so no rebuild is needed.
void Collider2D::setUsedByEffector(bool used) {
    usedByEffector_ = used;
}

void Collider2D::setDensity(float density) {
    // Written as a negated >= so that NaN, which fails every ordered comparison, is refused along
    // with negatives. Zero is allowed.
    if (!(density >= 0.0f) || !std::isfinite(density)) {
        Log::Error("PHYSICS: ", name(), ": density must be a number >= 0; kept ", density_);
        return;
    }
    density_ = density;
    ShapeChanged();
}

// Negative finite values are accepted and stored as given; BuildFixtures raises them to 0 for the
// solver.
void Collider2D::setSharedMaterial(const PhysicsMaterial2D& material) {
    if (!std::isfinite(material.friction) || !std::isfinite(material.bounciness)) {
        Log::Error("PHYSICS: ", name(), ": physics material is not a number; kept");
        return;
    }
    material_ = material;
    ShapeChanged();
}

int Collider2D::layer() const {
    return gameObject() ? gameObject()->layer() : 0;
}

// Attachment is deferred, so the queue is flushed first; otherwise a collider enabled a moment ago
// would still report no body. The result is null when the collider sits on its own static body.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    physics::PhysicsWorld::Get().Flush();
    return binding_->rb;
}

// Counts the fixtures actually built, which can be 0 when the geometry was too small or thin to
// keep.
int Collider2D::shapeCount() const {
    physics::PhysicsWorld::Get().Flush();
    return static_cast<int>(binding_->fixtures.size());
}

void Collider2D::OnEnable() {
    binding_->live = true;
    physics::PhysicsWorld::Get().QueueAttach(this);
}

// The tracker is told first, while the fixtures and body still exist; only then does Detach
// destroy them. Unqueue covers a collider disabled before its queued attachment ran.
void Collider2D::OnDisable() {
    binding_->live = false;
    // A collider on its way out is told about now: later its pointer would be gone.
    bool dying = pendingDestroy() || (gameObject() && gameObject()->pendingDestroy());
    physics::PhysicsWorld::Get().tracker().ColliderRemoved(this, dying);
    physics::PhysicsWorld::Get().Unqueue(this);
    if (binding_->attached) Detach();
}

void Collider2D::OnDestroy() {
    physics::PhysicsWorld::Get().tracker().ColliderDestroyed(this);
}

// Nothing to do while detached: Attach builds from the current member values, so setters called
// earlier still take effect.
void Collider2D::ShapeChanged() {
    if (binding_->attached) Rebuild();
}

// Starts at the collider's own object and walks up. A Rigidbody2D that has no Box2D body yet is
// passed over and the search goes on above it, so the answer can change later; SyncPose checks for
// that.
Rigidbody2D* Collider2D::FindBody() const {
    for (const GameObject* g = gameObject(); g; g = g->parent())
        if (Rigidbody2D* rb = g->GetComponent<Rigidbody2D>(); rb && rb->binding_->body) return rb;
    return nullptr;
}

// Ends in one of two states: sharing a Rigidbody2D's body, with rb set and ownsBody false, or
// owning a static body, with rb null and ownsBody true. Detach and BuildFixtures choose their path
// by these fields, so they must be set before the fixtures are built.
void Collider2D::Attach() {
    auto& b = *binding_;
    if (b.attached || !gameObject()) return;
    auto& pw = physics::PhysicsWorld::Get();
    if (Rigidbody2D* rb = FindBody()) {
        b.rb = rb;
        b.body = rb->binding_->body;
        b.ownsBody = false;
        rb->binding_->colliders.push_back(this);
    } else {
        physics::Pose2 pose = physics::ScenePose::Read(transform());
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = pose.position;
        def.angle = pose.angle;
        b.body = pw.worldForNewBody().CreateBody(&def);
        b.ownsBody = true;
        b.rb = nullptr;
    }
    b.attached = true;
    b.layer = layer();
    transform()->Watch(Transform::kWatchPhysics);
    b.syncedVersion = transform()->version();
    pw.ColliderAttached(this);
    BuildFixtures();
    // Comes last because Box2D recomputes a body's mass when a fixture with density is added,
    // which would overwrite a mass applied earlier.
    if (b.rb) b.rb->ApplyMass();
}

void Collider2D::Detach() {
    auto& b = *binding_;
    if (!b.attached) return;
    auto& pw = physics::PhysicsWorld::Get();
    // Must run while b.body is still valid, since each fixture is destroyed through it.
    DestroyFixtures();
    if (b.ownsBody && b.body) {
        pw.world().DestroyBody(b.body);
    } else if (b.rb) {
        auto& list = b.rb->binding_->colliders;
        // Leaves the body's list before ApplyMass, so the mass is worked out without this
        // collider.
        std::erase(list, this);
        b.rb->ApplyMass();
    }
    b.body = nullptr;
    b.rb = nullptr;
    b.ownsBody = false;
    b.attached = false;
    pw.ColliderDetached(this);
}

// Swaps the fixtures but keeps the body, so its velocity and the other colliders on it are left
// alone, unlike a Detach followed by Attach.
void Collider2D::Rebuild() {
    auto& b = *binding_;
    if (!b.attached) return;
    DestroyFixtures();
    BuildFixtures();
    if (b.rb) b.rb->ApplyMass();
}

void Collider2D::DestroyFixtures() {
    auto& b = *binding_;
    for (b2Fixture* f : b.fixtures) b.body->DestroyFixture(f);
    b.fixtures.clear();
    b.shapesFresh = true;
}

// Appends to b.fixtures without clearing it, so DestroyFixtures must have run first on a rebuild.
// The derived class describes its shape in local units, ShapeBuilder maps it through the frame,
// and each resulting shape becomes one fixture.
void Collider2D::BuildFixtures() {
    auto& b = *binding_;
    const Transform* bodyObject = b.ownsBody ? transform() : b.rb->transform();
    // Kept so that SyncPose can compare the current frame with the one these fixtures were built
    // from.
    b.frame = physics::ScenePose::ShapeFrame(transform(), bodyObject);
    b.shapesFresh = true;
    physics::Geometry g;
    Describe(g);
    physics::ShapeList list;
    physics::ShapeBuilder::Build(g, b.frame, list);
    // An edge collapsed to a point is a normal state (a rope segment of length 0), not a fault.
    if (list.dropped && g.kind != physics::Geometry::Kind::Edge && !b.warned) {
        // Warns once per collider, so one that is rebuilt often, for example while it is being
        // scaled, does not flood the log.
        b.warned = true;
        Log::Warning("PHYSICS: ", gameObject()->path(), ": ", typeName(),
                     " is too small or too thin for the solver; part of it is left out");
    }
    for (const auto& shape : list.shapes) {
        b2FixtureDef def;
        // CreateFixture clones the shape, so pointing into the local list is enough.
        def.shape = &physics::ShapeBuilder::AsShape(shape);
        def.density = density_;
        def.friction = std::max(0.0f, material_.friction);
        def.restitution = std::max(0.0f, material_.bounciness);
        def.isSensor = isTrigger_;
        // Leads from a fixture back to its collider, which is why no fixture may outlive this
        // object.
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        b.fixtures.push_back(b.body->CreateFixture(&def));
    }
}

// Brings the physics side up to date with the scene in a fixed order: layer, owning body, pose,
// then shape frame. The body comes before the pose because joining another one rebuilds everything
// and makes the later steps needless.
void Collider2D::SyncPose() {
    auto& b = *binding_;
    if (!b.attached) return;
    auto& pw = physics::PhysicsWorld::Get();
    int l = layer();
    if (l != b.layer) {
        b.layer = l;
        // A layer change affects only which pairs may collide, so the fixtures stay and Box2D is
        // asked to filter their contacts again.
        for (b2Fixture* f : b.fixtures) f->Refilter();
    }
    // Reparented under another body (or away from one): join the right body.
    if (FindBody() != b.rb) {
        Detach();
        Attach();
        return;
    }
    b.syncedVersion = transform()->version();
    if (b.ownsBody) {
        physics::Pose2 pose = physics::ScenePose::Read(transform());
        b2Vec2 at = b.body->GetPosition();
        float angle = b.body->GetAngle();
        // Compared exactly, so an unmoved collider skips SetTransform and lets bodies resting on
        // it stay asleep.
        if (at.x != pose.position.x || at.y != pose.position.y || angle != pose.angle) {
            b.body->SetTransform(pose.position, pose.angle);
            // Bodies resting on or meeting a moved static collider must notice it.
            for (b2ContactEdge* ce = b.body->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
            // The contact list knows only pairs that already met; this query also wakes dynamic
            // bodies around the new position.
            for (b2Fixture* f : b.fixtures) {
                struct Waker final : b2QueryCallback {
                    bool ReportFixture(b2Fixture* other) override {
                        if (other->GetBody()->GetType() == b2_dynamicBody) other->GetBody()->SetAwake(true);
                        return true;
                    }
                } waker;
                pw.world().QueryAABB(&waker, f->GetAABB(0));
            }
        }
    }
    const Transform* bodyObject = b.ownsBody ? transform() : b.rb->transform();
    physics::Affine2 frame = physics::ScenePose::ShapeFrame(transform(), bodyObject);
    // b.frame dates from the last build, not the last sync, so tiny drifts add up until they pass
    // the tolerance and cause a rebuild.
    if (!frame.Near(b.frame, kFrameTolerance)) Rebuild();
}

// Built from the current transform rather than from the fixtures, so the queries below also work
// while the collider is disabled or not yet attached.
void Collider2D::WorldShapes(physics::ShapeList& out) const {
    if (!gameObject()) return;
    physics::Geometry g;
    Describe(g);
    physics::ShapeBuilder::Build(g, physics::ScenePose::WorldFrame(transform()), out);
}

// The null check matters because a null collider is how IsTouchingLayers asks the tracker about a
// layer mask instead.
bool Collider2D::IsTouching(const Collider2D* other) const {
    return other && physics::PhysicsWorld::Get().tracker().Touching(this, other, 0);
}

bool Collider2D::IsTouchingLayers(uint32_t layerMask) const {
    return physics::PhysicsWorld::Get().tracker().Touching(this, nullptr, layerMask);
}

// Returns the point itself when it lies inside a shape, when there are no shapes, or when it is
// not finite. Otherwise the nearest outline point over all shapes wins, the earlier shape on a
// tie.
Vector2 Collider2D::ClosestPoint(Vector2 point) const {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
        Log::Error("PHYSICS: closest point asked for a point that is not a number");
        return point;
    }
    physics::ShapeList list;
    WorldShapes(list);
    if (list.shapes.empty()) return point;
    b2Transform identity;
    identity.SetIdentity();
    b2Vec2 p = ToB2(point);
    Vector2 best = point;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& s : list.shapes) {
        const b2Shape& shape = physics::ShapeBuilder::AsShape(s);
        if (shape.TestPoint(identity, p)) return point;
        b2DistanceInput in;
        in.proxyA.Set(&shape, 0);
        // Measure to the true outline: the solver's skin on polygons and edges is not part of it.
        if (shape.GetType() != b2Shape::e_circle) in.proxyA.m_radius = 0.0f;
        // The point becomes a one-vertex proxy of radius 0. The proxy keeps the address of p, so p
        // must outlive the b2Distance call.
        in.proxyB.m_vertices = &p;
        in.proxyB.m_count = 1;
        in.proxyB.m_radius = 0.0f;
        in.transformA = identity;
        in.transformB = identity;
        // Moves the result from a circle's centre to its rim: radius 1 at the origin and point (3,
        // 0) give (1, 0) at distance 2.
        in.useRadii = true;
        b2SimplexCache cache;
        // An empty cache makes b2Distance start afresh; the other cache fields are then not read.
        cache.count = 0;
        b2DistanceOutput outp;
        b2Distance(&outp, &cache, &in);
        if (outp.distance < bestDistance) {
            bestDistance = outp.distance;
            best = ToVec(outp.pointA);
        }
    }
    return best;
}

// Box2D's TestPoint is false for edge shapes, so only shapes with an area can contain the point.
bool Collider2D::OverlapPoint(Vector2 point) const {
    physics::ShapeList list;
    WorldShapes(list);
    b2Transform identity;
    identity.SetIdentity();
    for (const auto& s : list.shapes)
        if (physics::ShapeBuilder::AsShape(s).TestPoint(identity, ToB2(point))) return true;
    return false;
}

Rect Collider2D::bounds() const {
    physics::ShapeList list;
    WorldShapes(list);
    // Without shapes the result is a zero-size rect at the object's position, or at the origin
    // when there is no transform.
    if (list.shapes.empty()) {
        Vector3 p = transform() ? transform()->position() : Vector3{};
        return {p.x, p.y, 0, 0};
    }
    b2Transform identity;
    identity.SetIdentity();
    // Set before the loop only so GCC's -Os sees it initialised; the first shape replaces it.
    b2AABB box;
    box.lowerBound.SetZero();
    box.upperBound.SetZero();
    bool first = true;
    for (const auto& s : list.shapes) {
        b2AABB a;
        physics::ShapeBuilder::AsShape(s).ComputeAABB(&a, identity, 0);
        if (first)
            box = a;
        else
            box.Combine(a);
        first = false;
    }
    return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x,
            box.upperBound.y - box.lowerBound.y};
}

// Takes the paths from Describe, not from the built shapes. With no transform the paths stay local
// even when world space is asked for.
std::vector<std::vector<Vector2>> Collider2D::GetOutline(bool worldSpace) const {
    physics::Geometry g;
    Describe(g);
    auto paths = physics::ShapeBuilder::Outline(g);
    if (worldSpace && transform()) {
        physics::Affine2 w = physics::ScenePose::WorldFrame(transform());
        for (auto& path : paths)
            for (auto& p : path) p = w.Apply(p);
    }
    return paths;
}

}  // namespace zr
