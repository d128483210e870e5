// Bodies: how they move, how moves and placements behave around a step, frozen axes, type
// switches, and colliders that follow their object's transform, scale and hierarchy.

#include "physics/PhysicsFixture.h"

#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace zr::test {
namespace {

using Bodies = PhysicsFixture;

// Checks free fall against the discrete sum the integrator really produces, not the textbook
// curve, and then checks that a weightless body at rest doesn't drift at all.
TEST_F(Bodies, DynamicBodyFallsUnderGravityAndWritesItsTransform) {
    GameObject* g = Make("Stone", {0, 10}, false);
    Rigidbody2D* rb = Body(g, RigidbodyType2D::Dynamic, 1.0f);
    Circle(g, 0.2f);
    Step(50);  // one second
    // Semi-implicit Euler over 50 steps: v = g t exactly, y = y0 - g dt^2 n(n+1)/2.
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    // 0.0004 is dt squared for a 0.02 s step, and 50 * 51 / 2 is 1275, so the drop is about 5.003
    // and y ends near 4.997. The continuous formula would give 5.095, which is outside the
    // tolerance.
    EXPECT_NEAR(g->transform()->position().y, 10.0f - 9.81f * 0.0004f * 50 * 51 / 2, 1e-3f);
    EXPECT_EQ(rb->position(), Vector2(g->transform()->position()));

    // Both resets are needed. Without gravity the body would still coast down at the 9.81 units/s
    // it had gathered.
    rb->setGravityScale(0.0f);
    rb->setVelocity({0, 0});
    Vector3 before = g->transform()->position();
    Step(10);
    // Compared exactly: writing the pose back each step must not round it even slightly.
    EXPECT_EQ(g->transform()->position(), before);
}

TEST_F(Bodies, AngularVelocityIsInDegreesPerSecond) {
    GameObject* g = Make("Wheel", {0, 0}, false);
    Rigidbody2D* rb = Body(g, RigidbodyType2D::Kinematic);
    Circle(g, 0.5f);
    rb->setAngularVelocity(90.0f);
    // Fifty steps of 0.02 s at 90 degrees per second make a quarter turn. Read as radians, the
    // same number would spin the body more than fourteen times round.
    Step(50);
    EXPECT_NEAR(rb->rotation(), 90.0f, 1e-2f);
    EXPECT_NEAR(g->transform()->eulerAngles().z, 90.0f, 1e-2f);
    EXPECT_NEAR(rb->angularVelocity(), 90.0f, 1e-3f);
}

TEST_F(Bodies, MovePositionArrivesDuringTheNextStepAndKeepsTheBodysVelocity) {
    // Both body types must honour the same contract, so one body of the test serves them in turn.
    for (RigidbodyType2D type : {RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic}) {
        SCOPED_TRACE(type == RigidbodyType2D::Kinematic ? "kinematic" : "dynamic");
        GameObject* g = Make("Platform", {0, 0}, false);
        Rigidbody2D* rb = Body(g, type, 1.0f);
        Box(g, {1, 0.2f});
        // The move is only a request. The two checks before the step show that neither the body
        // nor the transform has gone anywhere yet.
        rb->MovePosition({1, 0.5f});
        // A velocity written after the move does not cancel it.
        rb->setVelocity({0, 0});
        EXPECT_EQ(rb->position(), Vector2(0, 0));
        EXPECT_EQ(g->transform()->position(), Vector3(0, 0, 0));
        Step();
        // Covering 1 unit in one 0.02 s step takes 50 units/s along x. That speed belongs to the
        // move alone, so the velocity read back below must be the zero set earlier.
        EXPECT_NEAR(rb->position().x, 1.0f, 1e-5f);
        EXPECT_NEAR(rb->position().y, 0.5f, 1e-5f);
        EXPECT_NEAR(g->transform()->position().x, 1.0f, 1e-5f);
        EXPECT_EQ(rb->velocity(), Vector2(0, 0));
        // Removed at once, because the kinematic platform now sits at (1, 0.5), where the dynamic
        // one of the next round is about to arrive, and the two would collide.
        GameObject::DestroyImmediate(g);
    }
}

// Advances a kinematic box in small moves so that contact has to push the crate. Both boxes are 1
// wide and start face to face at x = 0.5.
TEST_F(Bodies, MovingKinematicBodyCarriesWhatItPushes) {
    GameObject* pusher = Make("Pusher", {0, 0}, false);
    Rigidbody2D* rb = Body(pusher, RigidbodyType2D::Kinematic);
    Box(pusher, {1, 1});
    GameObject* crate = Make("Crate", {1.0f, 0}, false);
    Rigidbody2D* crateBody = Body(crate, RigidbodyType2D::Dynamic);
    Box(crate, {1, 1});
    for (int i = 1; i <= 25; ++i) {
        // Each target lies 0.04 further on, which is 2 units/s at a 0.02 s step, and the 25th is
        // exactly x = 1.
        rb->MovePosition({0.04f * i, 0});
        Step();
    }
    EXPECT_NEAR(rb->position().x, 1.0f, 1e-4f);
    // The crate was shoved along in front of the pusher.
    EXPECT_GT(crateBody->position().x, 1.8f);
}

TEST_F(Bodies, MoveRotationTurnsTheShortWayAndPlacementIsImmediate) {
    GameObject* g = Make("Arm", {0, 0}, false);
    Rigidbody2D* rb = Body(g, RigidbodyType2D::Kinematic);
    g->AddComponent<EdgeCollider2D>();
    // Placing the angle reaches the transform at once, with no step in between, whereas
    // MoveRotation below leaves it alone until the next step.
    rb->setRotation(350.0f);
    EXPECT_NEAR(g->transform()->eulerAngles().z, 350.0f, 1e-3f);
    rb->MoveRotation(10.0f);
    EXPECT_NEAR(rb->rotation(), 350.0f, 1e-3f);
    Step();
    // From 350 to 10 the short way is +20 degrees, so the body's own angle runs on to 370 instead
    // of dropping by 340. The transform's Euler angle wraps the same pose to 10.
    EXPECT_NEAR(rb->rotation(), 370.0f, 1e-3f);
    EXPECT_NEAR(g->transform()->eulerAngles().z, 10.0f, 1e-3f);

    rb->setPosition({3, 4});
    EXPECT_EQ(g->transform()->position(), Vector3(3, 4, 0));
    EXPECT_EQ(rb->position(), Vector2(3, 4));
}

TEST_F(Bodies, MoveRotationThenPlacingTheAngleDoesNotSpinTheBodyRound) {
    // A rope segment asked to turn and then placed at that angle at once: the step must not turn
    // it a whole revolution through the obstacle beside it.
    // The solver turns a body at most a quarter turn per step, so the peg sits within that of 305.
    Vector2 at = Vector2{1.5f, 0}.Rotated(260.0f);
    // The peg is 45 degrees from the final angle of 305 and 85 degrees from the starting angle of
    // -15, so the rope touches it at neither. Only a wrong sweep could reach it.
    GameObject* peg = Make("Obstacle", at);
    Circle(peg, 0.3f);
    GameObject* rope = Make("Rope", {0, 0});
    Rigidbody2D* rb = Body(rope, RigidbodyType2D::Dynamic);
    // With its position held, the segment can only turn about its own origin, so a touch could
    // come from nothing but rotation.
    rb->setConstraints(RigidbodyConstraints2D::FreezePosition);
    rope->AddComponent<EdgeCollider2D>()->setPoints({{0, 0}, {2, 0}});
    rb->setRotation(-15.0f);
    Step();
    // Throws away what the first step reported, so the count below covers only the step under
    // test.
    TakeJournal();
    // From -15 the short way to 305 is -40, a target of -55. Placing the body at 305 then leaves
    // it a full 360 degrees from that number though the direction is the same. The step has to see
    // this as no turn at all.
    rb->MoveRotation(305.0f);
    rb->setRotation(305.0f);
    Step();
    EXPECT_EQ(Count(TakeJournal(), "Obstacle:CollisionEnter:Rope"), 0);
    // The raw angle may read 305 or -55 for the same pose, so it is wrapped before the comparison.
    EXPECT_NEAR(Mathf::Repeat360(rb->rotation()), 305.0f, 1e-3f);
    EXPECT_NEAR(rb->angularVelocity(), 0.0f, 1e-3f);
}

// A held body must remain dynamic for the solver. Were it made kinematic, its solid collider would
// report nothing against a static one, as the matrix in ContactTests.cpp shows.
TEST_F(Bodies, FrozenPositionHoldsADynamicBodyThatStillTouchesStaticColliders) {
    // The circle covers x from 0.4 to 1.4, right across the segment laid from 0 to 2, so the
    // solver has an overlap to push apart from the first step on.
    GameObject* obstacle = Make("Obstacle", {0.9f, 0});
    Circle(obstacle, 0.5f);
    GameObject* rope = Make("Rope", {0, 0});
    Rigidbody2D* rb = Body(rope, RigidbodyType2D::Dynamic, 1.0f);
    rb->setConstraints(RigidbodyConstraints2D::FreezePosition);
    auto* edge = rope->AddComponent<EdgeCollider2D>();
    edge->setPoints({{0, 0}, {2, 0}});
    Step(50);
    // Exact equality: neither gravity nor the push out of the circle may shift the held point by
    // even a rounding error.
    EXPECT_EQ(rb->position(), Vector2(0, 0));
    auto lines = TakeJournal();
    EXPECT_EQ(Count(lines, "Obstacle:CollisionEnter:Rope"), 1);
    // After the step that enters, 49 steps are left for stays. Forty is a lower bound that allows
    // a few to be missed.
    EXPECT_GE(Count(lines, "Obstacle:CollisionStay:Rope"), 40);

    // Placing it moves the hold; turning it is still free.
    rb->setPosition({0, -3});
    rb->MoveRotation(90);
    // Several steps are given because the turn needed depends on how the rope has swung so far,
    // and one step covers at most a quarter turn.
    Step(10);
    EXPECT_NEAR(rb->position().x, 0.0f, 1e-6f);
    EXPECT_NEAR(rb->position().y, -3.0f, 1e-6f);
    EXPECT_NEAR(rb->rotation(), 90.0f, 1e-3f);
}

TEST_F(Bodies, FreezingOneAxisLetsTheOtherMove) {
    GameObject* g = Make("Slider", {0, 0}, false);
    Rigidbody2D* rb = Body(g, RigidbodyType2D::Dynamic, 1.0f);
    Box(g);
    // Gravity still acts on this body, so y can stay at exactly zero only through the constraint,
    // while x covers 2 units/s for one second.
    rb->setConstraints(RigidbodyConstraints2D::FreezePositionY);
    rb->setVelocity({2, 0});
    Step(50);
    EXPECT_NEAR(rb->position().x, 2.0f, 1e-3f);
    EXPECT_EQ(rb->position().y, 0.0f);
}

TEST_F(Bodies, SwitchingTypeAtRunTimeKeepsPlaceAndColliders) {
    // Centred at -0.5 and 1 high, the ground has its top at y = 0, so a ball of radius 0.25 comes
    // to rest with its centre at 0.25.
    Box(Make("Ground", {0, -0.5f}), {10, 1});
    GameObject* ball = Make("Ball", {0, 3});
    Rigidbody2D* rb = Body(ball, RigidbodyType2D::Kinematic, 1.0f);
    Circle(ball, 0.25f);
    // While kinematic the ball ignores gravity, even though its gravity scale is already 1 for the
    // later switch.
    Step(20);
    EXPECT_EQ(rb->position(), Vector2(0, 3));
    rb->setBodyType(RigidbodyType2D::Dynamic);
    // Falling 2.75 units takes about 0.75 s, or 38 steps, so 60 steps cover the fall and leave
    // time to settle.
    Step(60);
    EXPECT_NEAR(rb->position().y, 0.25f, 0.03f);
    EXPECT_EQ(Count(TakeJournal(), "Ball:CollisionEnter:Ground"), 1);
    rb->setBodyType(RigidbodyType2D::Kinematic);
    rb->setVelocity({0, 1});
    // Ten steps at 1 unit/s lift it by 0.2, from about 0.25 to 0.45. The body has to leave the
    // ground it was resting on, with no gravity to hold it back.
    Step(10);
    EXPECT_GT(rb->position().y, 0.4f);
}

TEST_F(Bodies, UnsimulatedBodiesNeitherMoveNorTouchNorShowInQueries) {
    Box(Make("Zone", {0, 0}), {2, 2}, true);
    GameObject* ball = Make("Ball", {0, 0});
    Rigidbody2D* rb = Body(ball, RigidbodyType2D::Dynamic);
    Circle(ball, 0.3f);
    Step();
    ASSERT_EQ(Count(TakeJournal(), "Zone:TriggerEnter:Ball"), 1);
    // Given before the body is switched off: were it still simulated, ten steps would carry it to
    // x = 0.2 and the position check would fail.
    rb->setVelocity({1, 0});
    rb->setSimulated(false);
    Step(10);
    // Both sides are told, since switching off simulation leaves the ball's object active. The
    // exact list also shows that the exit goes out once over ten steps.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Zone:TriggerExit:Ball", "Ball:TriggerExit:Zone"}));
    EXPECT_EQ(rb->position(), Vector2(0, 0));
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.1f).size(), 1u);  // the zone only
    // The velocity of 1 is still set, but one step moves the ball only 0.02, well inside the zone,
    // so the contact begins again as a new one.
    rb->setSimulated(true);
    Step();
    EXPECT_EQ(Count(TakeJournal(), "Zone:TriggerEnter:Ball"), 1);
}

TEST_F(Bodies, MassIsTheAuthoredValueUnlessTakenFromTheColliders) {
    GameObject* g = Make("Block", {0, 0}, false);
    Rigidbody2D* rb = Body(g, RigidbodyType2D::Dynamic);
    Box(g, {2, 3});
    // The box has an area of 6, yet adding it does not touch the mass.
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
    rb->setMass(4.0f);
    rb->AddForce({8, 0}, ForceMode2D::Impulse);
    // An impulse of 8 on a mass of 4 changes the velocity by 2 straight away, with no step needed.
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
    // A solid box of mass m: I = m (w^2 + h^2) / 12.
    EXPECT_NEAR(rb->inertia(), 4.0f * (4 + 9) / 12.0f, 0.05f);
    rb->setUseAutoMass(true);
    // With automatic mass the 2 by 3 box counts 6 at a density of 1, and the authored 4 no longer
    // applies.
    EXPECT_NEAR(rb->mass(), 6.0f, 0.1f);
    // Bad values are refused with a log line and change nothing.
    LogCapture log;
    rb->setMass(std::nanf(""));
    rb->setVelocity({std::nanf(""), 0});
    EXPECT_TRUE(log.contains("PHYSICS:"));
    // Still the 2 from the impulse. Neither the change of mass nor the refused NaN has altered the
    // velocity.
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
}

TEST_F(Bodies, ForcesActDuringTheNextStepAndImpulsesAtOnce) {
    GameObject* g = Make("Puck", {0, 0}, false);
    Rigidbody2D* rb = Body(g, RigidbodyType2D::Dynamic);
    Circle(g, 0.5f);
    rb->AddForce({50, 0});
    // A plain force is stored for the step, so nothing shows yet. The impulses further down change
    // the velocity as soon as they are applied.
    EXPECT_EQ(rb->velocity(), Vector2(0, 0));
    Step();
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);  // 50 N on 1 kg for 0.02 s
    Step();
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);  // forces do not linger
    rb->AddTorque(1.0f, ForceMode2D::Impulse);
    // The impulse divided by the inertia is in radians per second, hence the conversion. A solid
    // disc of mass 1 and radius 0.5 has an inertia of 0.125, so this comes to 8 rad/s, about 458
    // degrees per second.
    EXPECT_NEAR(rb->angularVelocity(), 1.0f / rb->inertia() * Mathf::Rad2Deg, 1e-2f);
    // Off-centre pushes turn the body.
    rb->setAngularVelocity(0);
    // An upward push about half a unit right of the centre gives a positive, counter-clockwise
    // turn. The spin was zeroed first so that the sign can only come from this push.
    rb->AddForceAtPosition({0, 1}, {0.5f, 0}, ForceMode2D::Impulse);
    EXPECT_GT(rb->angularVelocity(), 0.0f);
}

TEST_F(Bodies, TransformWritesCarryCollidersBeforeTheNextStep) {
    Box(Make("Zone", {5, 0}), {1, 1}, true);
    GameObject* pike = Make("Pike", {0, 0});
    Body(pike, RigidbodyType2D::Kinematic);
    GameObject* head = Make("Head", {0, 0}, false);
    // The head has no body of its own, so its circle belongs to the pike's body, and moving the
    // pike has to bring it along.
    head->SetParent(pike);
    Circle(head, 0.2f);
    Step();
    // Only the parent's transform is written. The step must pick that up before it looks for
    // overlaps, or the head would still be tested at the origin.
    pike->transform()->setPosition({5, 0, 0});
    Step();
    EXPECT_EQ(Count(TakeJournal(), "Zone:TriggerEnter:Head"), 1);
    // Moving only the child inside the body's frame rebuilds its shape in place.
    head->transform()->setLocalPosition({3, 0, 0});
    Step();
    EXPECT_EQ(Count(TakeJournal(), "Zone:TriggerExit:Head"), 1);
    // The local offset of 3 on a pike at x = 5 puts the head at x = 8, clear of the zone, which
    // ends at 5.5.
    EXPECT_EQ(Physics2D::OverlapPoint({8, 0})->name(), "Head");
}

TEST_F(Bodies, CollidersFollowWorldScaleAndMirroring) {
    GameObject* parent = Make("Parent", {0, 0}, false);
    parent->transform()->setLocalScale({-2, 1, 1});
    GameObject* g = Make("Flag", {0, 0}, false);
    // Attached with its local values kept, the flag takes on the parent's scale of -2. That maps
    // the box's offset of 1 to -2 and its width of 1 to 2.
    g->SetParent(parent, false);
    BoxCollider2D* box = Box(g, {1, 1});
    box->setOffset({1, 0});
    CircleCollider2D* circle = Circle(Make("Round", {10, 0}, false), 0.5f);
    circle->transform()->setLocalScale({1, 3, 1});

    // Mirrored and doubled in x: the box covers x in [-3, -1].
    EXPECT_EQ(Physics2D::OverlapPoint({-2, 0}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
    Rect r = box->bounds();
    EXPECT_NEAR(r.x, -3.0f, 0.02f);
    EXPECT_NEAR(r.width, 2.0f, 0.04f);
    // A circle takes the larger axis scale.
    EXPECT_NEAR(circle->worldRadius(), 1.5f, 1e-5f);
    // A point 1.4 up lies inside only if the y scale of 3 is used. With the x scale the radius
    // would still be 0.5.
    EXPECT_EQ(Physics2D::OverlapPoint({10, 1.4f}), circle);

    parent->transform()->setLocalScale({1, 1, 1});
    // No step follows the change of scale, so the transforms are synced by hand before the
    // queries. The box then covers x from 0.5 to 1.5.
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({-2, 0}), nullptr);
}

TEST_F(Bodies, MirroredBodyFallsAndTurnsLikeAnUnmirroredOne) {
    GameObject* a = Make("A", {0, 5}, false);
    GameObject* b = Make("B", {3, 5}, false);
    // The mirror and the half turn about y cancel out in x, so both triangles look alike on
    // screen. B's z axis points the other way, though, so a careless conversion would turn it
    // backwards.
    b->transform()->setLocalScale({-1, 1, 1});
    b->transform()->setEulerAngles({0, 180, 0});
    for (GameObject* g : {a, b}) {
        Rigidbody2D* rb = Body(g, RigidbodyType2D::Dynamic, 1.0f);
        rb->setAngularVelocity(45);
        auto* poly = g->AddComponent<PolygonCollider2D>();
        poly->setPoints({{0, 0}, {1, 0}, {0, 2}});
    }
    Step(25);
    // B is compared with A rather than with a computed height, since the triangle's centre of mass
    // lies off its origin and the turning moves the origin too.
    EXPECT_NEAR(a->transform()->position().y, b->transform()->position().y, 1e-4f);
    // Turning counter-clockwise on screen for both: the x axis of each turned by the same angle.
    Vector3 ra = a->transform()->right(), rb = b->transform()->TransformVector({1, 0, 0}).normalized();
    EXPECT_NEAR(ra.x, rb.x, 1e-3f);
    EXPECT_NEAR(ra.y, rb.y, 1e-3f);
}

TEST_F(Bodies, ReparentingMovesACollidersShapeToItsNewBody) {
    GameObject* cart = Make("Cart", {0, 0}, false);
    Rigidbody2D* cartBody = Body(cart, RigidbodyType2D::Kinematic);
    GameObject* crate = Make("Crate", {0, 2}, false);
    BoxCollider2D* box = Box(crate, {0.5f, 0.5f});
    // Lets the crate settle as a static collider first, so that the later change is a real move
    // from no body to the cart's.
    Step();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    crate->SetParent(cart);
    Step();
    EXPECT_EQ(box->attachedRigidbody(), cartBody);
    cartBody->setVelocity({0, 10});
    Step(5);
    // Five steps at 10 units/s raise the cart by 1, and the crate goes from y = 2 to y = 3 only if
    // its shape now rides on the cart's body.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 3}), box);
    crate->SetParent(nullptr);
    Step();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    cart->GetComponent<Rigidbody2D>()->setEnabled(false);
    EXPECT_EQ(cartBody->attachedColliderCount(), 0);
}

TEST_F(Bodies, AddingABodyLaterTakesOverTheObjectsColliders) {
    GameObject* g = Make("Late", {0, 2}, false);
    BoxCollider2D* box = Box(g, {1, 1});
    // This step builds the box as a static shape before the body exists, which is the case the
    // takeover has to handle.
    Step();
    ASSERT_EQ(box->attachedRigidbody(), nullptr);
    Rigidbody2D* rb = Body(g, RigidbodyType2D::Dynamic, 1.0f);
    // Checked without a step: the collider changes hands as soon as the body is added.
    EXPECT_EQ(box->attachedRigidbody(), rb);
    Step(10);
    EXPECT_LT(g->transform()->position().y, 2.0f);
    // Without the body the collider is static again and stays where the body left it.
    rb->setEnabled(false);
    float y = g->transform()->position().y;
    Step(10);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_EQ(g->transform()->position().y, y);
    EXPECT_NE(Physics2D::OverlapPoint({0, y}), nullptr);
}

TEST_F(Bodies, DeactivatedBodyComesBackWithItsVelocity) {
    GameObject* g = Make("Shell", {0, 0}, false);
    Rigidbody2D* rb = Body(g, RigidbodyType2D::Dynamic);
    Circle(g, 0.1f);
    rb->setVelocity({3, 0});
    g->SetActive(false);
    // The velocity must remain readable and writable while the object is inactive, and the last
    // value written is the one the body wakes up with.
    EXPECT_EQ(rb->velocity(), Vector2(3, 0));
    rb->setVelocity({0, 4});
    g->SetActive(true);
    Step(50);
    // Four units in one second along y and none along x show that the write made while inactive
    // replaced the earlier velocity of 3.
    EXPECT_NEAR(rb->position().y, 4.0f, 1e-3f);
    EXPECT_NEAR(rb->position().x, 0.0f, 1e-3f);
}

TEST_F(Bodies, ShapesTheSolverCannotTakeAreLeftOutWithAWarning) {
    LogCapture log;
    GameObject* g = Make("Flat", {0, 0}, false);
    // A box without height has no area to make a solid shape from, so the collider stays but holds
    // no shape.
    BoxCollider2D* box = Box(g, {1, 0});
    EXPECT_EQ(box->shapeCount(), 0);
    EXPECT_TRUE(log.contains("PHYSICS:"));
    log.clear();
    // A rope segment of length zero is normal: no shape, no warning.
    auto* edge = Make("Rope", {0, 0}, false)->AddComponent<EdgeCollider2D>();
    edge->setPoints({{0, 0}, {0, 0}});
    EXPECT_EQ(edge->shapeCount(), 0);
    edge->setPoints({{0, 0}, {0, 0}, {1, 0}, {1, 0.001f}, {2, 1}});
    // Five points make four segments. The doubled point gives one of zero length and the 0.001
    // step gives one too short to use, which leaves (0, 0) to (1, 0) and the last one up to (2,
    // 1).
    EXPECT_EQ(edge->shapeCount(), 2);
    EXPECT_FALSE(log.contains("PHYSICS:"));
}

TEST_F(Bodies, ConcavePolygonsAreSplitWithoutFillingTheirNotch) {
    GameObject* g = Make("Cup", {0, 0}, false);
    auto* poly = g->AddComponent<PolygonCollider2D>();
    // A U shape, clockwise: the notch between x = 1 and x = 2 above y = 1 is outside.
    poly->setPoints({{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}});
    // No single convex shape can follow a U, so at least two pieces are needed. The exact number
    // is left to the splitter.
    EXPECT_GE(poly->shapeCount(), 2);
    // This point lies in the notch, and a convex hull around the outline would wrongly contain it.
    // The points in the loop below sit in the left arm, the base and the right arm.
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 2}), nullptr);
    for (Vector2 p : {Vector2{0.5f, 2.5f}, Vector2{1.5f, 0.5f}, Vector2{2.5f, 2.5f}})
        EXPECT_EQ(Physics2D::OverlapPoint(p), poly) << p.x << "," << p.y;
    auto outline = poly->GetOutline(true);
    ASSERT_EQ(outline.size(), 1u);
    // The outline comes back as the one path of eight points that was set, not as the convex
    // pieces used for the solver.
    EXPECT_EQ(outline[0].size(), 8u);
}

}  // namespace
}  // namespace zr::test

namespace zr::test {
namespace {

TEST_F(Bodies, ResettingTheWorldLeavesNoSolverObjectsBehind) {
    auto& pw = physics::PhysicsWorld::Get();
    // The count is taken as a baseline because the world may hold bodies that don't come from the
    // scene.
    int bodiesBefore = pw.world().GetBodyCount();
    Box(Make("Zone", {0, 0}), {2, 2}, true);
    GameObject* rope = Make("Rope", {0, 0});
    // A trigger, a held body and a hinge together give the reset bodies, a joint and tracked pairs
    // to clear away.
    Body(rope, RigidbodyType2D::Dynamic)->setConstraints(RigidbodyConstraints2D::FreezePosition);
    rope->AddComponent<EdgeCollider2D>();
    GameObject* wheel = Make("Wheel", {0, 0});
    Body(wheel, RigidbodyType2D::Dynamic);
    Circle(wheel, 0.5f);
    wheel->AddComponent<HingeJoint2D>();
    Step(3);
    // Guards the test itself: without live pairs here, finding none after the reset would prove
    // nothing.
    ASSERT_GT(pw.tracker().livePairCount(), 0u);
    // Made after the last step, so the reset also meets a collider that no step has dealt with
    // yet.
    Circle(Make("NotYetAttached", {0, 0}), 0.1f);

    FrameLoop::ResetWorld();
    EXPECT_EQ(pw.world().GetBodyCount(), bodiesBefore);
    EXPECT_EQ(pw.world().GetJointCount(), 0);
    EXPECT_EQ(pw.world().GetContactCount(), 0);
    EXPECT_EQ(pw.tracker().livePairCount(), 0u);
    EXPECT_TRUE(pw.colliders().empty());
    // Drops whatever the reset itself reported, so the final comparison sees only the new scene.
    TakeJournal();
    // The next scene starts clean.
    Box(Make("Zone2", {0, 0}), {2, 2}, true);
    GameObject* ball = Make("Ball", {0, 0});
    Body(ball, RigidbodyType2D::Kinematic);
    Circle(ball, 0.2f);
    Step();
    // The whole list is compared: a leftover pair from the old scene would show up as an extra
    // line.
    EXPECT_EQ(TakeJournal(),
              (std::vector<std::string>{"Zone2:TriggerEnter:Ball", "Ball:TriggerEnter:Zone2"}));
}

}  // namespace
}  // namespace zr::test

namespace zr::test {
namespace {

// Re-lays a rope's free segment every physics step the way the rope does: collider off, body
// placed at the fixed end, turned towards the moving end (interpolated), points set, collider on.
class SegmentLayer : public Component {
    ZR_COMPONENT(SegmentLayer)
public:
    float angle = 90;  // degrees of the moving end around the fixed one
    void FixedUpdate() override {
        angle -= 2.0f;
        auto* rb = GetComponent<Rigidbody2D>();
        auto* edge = GetComponent<EdgeCollider2D>();
        // Switching the collider off and on again makes any contact it has count as ended and
        // begun anew, rather than continued.
        edge->setEnabled(false);
        rb->setPosition({0, 0});
        // The angle is left to the step instead of being placed, so the segment sweeps through the
        // turn and can hit what lies in between.
        rb->MoveRotation(angle);
        edge->setPoints({{0, 0}, {2, 0}});
        edge->setEnabled(true);
    }
};

TEST_F(Bodies, RopeSegmentReLaidEachStepSweepsIntoAnObstacle) {
    GameObject* obstacle = Make("Obstacle", {1.5f, 0});
    Circle(obstacle, 0.3f);
    GameObject* rope = Make("Rope", {0, 0});
    Rigidbody2D* rb = Body(rope, RigidbodyType2D::Dynamic, 1.0f);
    rb->setConstraints(RigidbodyConstraints2D::FreezePosition);
    rb->setRotation(90);
    rope->AddComponent<EdgeCollider2D>();
    auto* layer = rope->AddComponent<SegmentLayer>();
    int firstTouchAt = -1;
    // From 90 degrees at 2 per step the circle comes into reach after about 40 turns, so 90 frames
    // leave a margin while the loop still ends if no touch ever comes.
    for (int frame = 0; frame < 90 && firstTouchAt < 0; ++frame) {
        Frame();
        for (const auto& l : TakeJournal())
            if (l == "Obstacle:CollisionEnter:Rope") firstTouchAt = frame;
        EXPECT_EQ(rb->position(), Vector2(0, 0));
    }
    ASSERT_GE(firstTouchAt, 0);
    // The segment reaches the circle (radius 0.3 at 1.5) once it is within about 11.5 degrees;
    // contacts are judged where the step starts, one 2-degree turn behind the target.
    EXPECT_LT(layer->angle, 14.0f);
    // The target takes even values, so 10 is the first angle under 11.5. The touch is noticed one
    // turn later, with the target at 8, in the middle of the accepted range.
    EXPECT_GT(layer->angle, 6.0f);
}

}  // namespace
}  // namespace zr::test

namespace zr::test {
namespace {

// Drops a small pile with a trigger and a conveyor-free hinge wheel, and returns every pose.
std::vector<float> RunPile() {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider2D>()->setSize({8, 1});
    std::vector<GameObject*> things;
    // Three rows of ten, 0.6 apart in height. The tilt grows by 7 degrees per thing, so hardly two
    // of them land the same way, and odd ones are boxes while even ones are circles.
    for (int i = 0; i < 30; ++i) {
        GameObject* g = GameObject::Create("Thing");
        g->transform()->setPosition(
            {-2.0f + 0.37f * static_cast<float>(i % 10), 0.5f + 0.6f * static_cast<float>(i / 10), 0});
        g->transform()->setEulerAngles({0, 0, 7.0f * static_cast<float>(i)});
        g->AddComponent<Rigidbody2D>();
        if (i % 2)
            g->AddComponent<BoxCollider2D>()->setSize({0.3f, 0.3f});
        else
            g->AddComponent<CircleCollider2D>()->setRadius(0.17f);
        things.push_back(g);
    }
    // Steps the physics directly for 2.4 s, long enough for the rows to fall and pile up on each
    // other.
    for (int i = 0; i < 120; ++i) Physics2D::Simulate(0.02f);
    std::vector<float> poses;
    for (GameObject* g : things) {
        Vector3 p = g->transform()->position();
        poses.push_back(p.x);
        poses.push_back(p.y);
        poses.push_back(g->GetComponent<Rigidbody2D>()->rotation());
    }
    return poses;
}

TEST_F(Bodies, TheSameSceneSimulatesBitForBitTheSame) {
    std::vector<float> first = RunPile();
    // The second run has to start from an empty world. State surviving the reset could change the
    // solver's order, and with it the last bits of the result.
    FrameLoop::ResetWorld();
    std::vector<float> second = RunPile();
    ASSERT_EQ(first.size(), second.size());
    // Each thing contributes x, y and rotation in turn, so value 7 is the y of thing 2. The
    // comparison is exact, since a tolerance would hide a dependence on order.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "value " << i;
}

}  // namespace
}  // namespace zr::test
