#pragma once
// The 2D physics world: gravity, the layer collision matrix, the step, and the queries. One step
// runs inside each fixed step of scaled game time (none at time scale 0), then the contact
// callbacks are dispatched: exits first, then enters, then stays, each group in pair order
// (lower creation index first); each event goes to the components of the collider's object and
// then of its body's object, on both sides, disabled components included (as in the mainstream
// engines, so a behaviour can wake itself on contact). Callbacks may destroy or deactivate
// anything; an object deactivated during the dispatch gets no further callback from it. A
// collider that is destroyed tells the other sides at once, while it can still be named.
// Solid contacts are judged where the step starts (after transform writes were carried over),
// as Box2D does; trigger overlaps where the step leaves the bodies.
//
// Queries hit triggers unless told otherwise (queriesHitTriggers) and see colliders where the
// last step left them, or where their own setters, creation or SyncTransforms put them.

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/scene/Layers.h"

namespace zr {

class Collider2D;

class Physics2D {
public:
    // Layers a ray sees by default: everything but "Ignore Raycast".
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    // Hooks the step into the frame loop's physics stage. Idempotent; done at start-up already.
    static bool Install();

    // World units per second squared; (0, -9.81) by default.
    static Vector2 gravity();
    static void setGravity(Vector2 g);
    // Whether queries report triggers (default true), and whether a ray that starts inside a
    // collider reports it at its origin (default true).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);
    static bool queriesStartInColliders();
    static void setQueriesStartInColliders(bool hit);
    // When false the frame loop does not step; call Simulate yourself.
    static bool autoSimulation();
    static void setAutoSimulation(bool on);

    // ---- Layer collision matrix (symmetric; every pair collides by default). It filters solid
    // contacts and trigger overlaps alike; queries use their own masks instead.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Layers that collide with `layer`.
    static uint32_t GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, uint32_t mask);

    // ---- Stepping.
    // One step of dt seconds and its contact callbacks. Not from inside a contact callback.
    static void Simulate(float dt);
    // Carries transforms written since the last step over to the colliders and bodies now.
    static void SyncTransforms();
    // Defaults back (gravity, matrix, query flags, auto simulation) and contact records dropped.
    // Meant for tests, with an empty scene.
    static void ResetSettings();

    // ---- Ray casts. direction need not be unit length; a zero direction (or distance 0) asks
    // which colliders contain the origin.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                uint32_t layerMask = kDefaultRaycastLayers);
    // Every collider on the ray once, nearest first (then nearest z, then creation order).
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                                uint32_t layerMask = kDefaultRaycastLayers);

    // ---- Overlaps. Results are sorted nearest z first (smallest z), then by creation order;
    // maxResults <= 0 means no cap.
    static Collider2D* OverlapCircle(Vector2 center, float radius, uint32_t layerMask = Layers::kAll);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                     uint32_t layerMask = Layers::kAll, int maxResults = 0);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                     const ContactFilter2D& filter, int maxResults = 0);
    // The colliders whose shape contains the point: the topmost (nearest z) first. Edges have
    // no inside and are never under a point.
    static Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = Layers::kAll);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, uint32_t layerMask = Layers::kAll,
                                                    int maxResults = 0);
    // Colliders overlapping the collider's shape (see Collider2D::OverlapCollider).
    static std::vector<Collider2D*> OverlapCollider(const Collider2D* collider, const ContactFilter2D& filter,
                                                    int maxResults = 0);
    // Closest point of the collider to a world point (see Collider2D::ClosestPoint).
    static Vector2 ClosestPoint(Vector2 point, const Collider2D* collider);

    // Pushes every dynamic body with a collider (on the mask) overlapping the circle away from
    // its centre by an impulse (mass x world units / s), at full strength or fading linearly to
    // nothing at the rim. A body is pushed once however many of its colliders overlap. Returns
    // the number of bodies pushed.
    static int AddImpulseInCircle(Vector2 center, float radius, float impulse,
                                  uint32_t layerMask = Layers::kAll, bool linearFalloff = false);

    static constexpr float kInfinity = 1e30f;
};

}  // namespace zr
