// Hinges, conveyor surfaces and radial force areas.

#include "physics/PhysicsFixture.h"

#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/physics/SurfaceEffector2D.h"

namespace zr::test {
namespace {

using Joints = PhysicsFixture;

// With no connected body the hinge ties the wheel to the world and counts as connected at once.
// Speeds are in degrees per second: -30 over ten steps of 0.02 s turns the joint by -6 degrees.
TEST_F(Joints, HingeReportsHowFastItsBodyTurns) {
    GameObject* wheel = Make("Wheel", {0, 2}, false);
    Rigidbody2D* rb = Body(wheel, RigidbodyType2D::Dynamic, 1.0f);
    // Drag would eat into the spin, and no motor holds it at -30 yet.
    rb->setAngularDrag(0);
    Circle(wheel, 0.5f);
    auto* hinge = wheel->AddComponent<HingeJoint2D>();
    ASSERT_TRUE(hinge->isConnected());
    EXPECT_EQ(hinge->jointSpeed(), 0.0f);
    rb->setAngularVelocity(-30.0f);
    Step(10);
    EXPECT_NEAR(hinge->jointSpeed(), -30.0f, 1e-3f);
    EXPECT_NEAR(hinge->jointAngle(), -6.0f, 1e-2f);
    // Pinned to the world: gravity does not pull it off its pivot.
    EXPECT_NEAR(rb->position().y, 2.0f, 1e-3f);

    // The motor has to reverse the wheel from -30 to 90 within 20 steps. The world does not turn,
    // so joint speed and body speed must agree.
    hinge->setUseMotor(true);
    hinge->setMotor({90.0f, 1000.0f});
    Step(20);
    EXPECT_NEAR(hinge->jointSpeed(), 90.0f, 1e-2f);
    EXPECT_NEAR(rb->angularVelocity(), 90.0f, 1e-2f);
}

TEST_F(Joints, HingeSpeedIsRelativeToTheConnectedBody) {
    GameObject* base = Make("Base", {0, 0}, false);
    Rigidbody2D* baseBody = Body(base, RigidbodyType2D::Kinematic);
    Box(base);
    GameObject* arm = Make("Arm", {1, 0}, false);
    Rigidbody2D* armBody = Body(arm, RigidbodyType2D::Dynamic);
    armBody->setAngularDrag(0);
    Box(arm, {1, 0.2f});
    auto* hinge = arm->AddComponent<HingeJoint2D>();
    // Replaces the tie to the world. The joint's anchor is the arm's origin, which is (1, 0) seen
    // from the base, hence the connected anchor checked below.
    hinge->setConnectedBody(baseBody);
    baseBody->setAngularVelocity(20.0f);
    armBody->setAngularVelocity(50.0f);
    Step();
    // 50 for the arm less 20 for the base.
    EXPECT_NEAR(hinge->jointSpeed(), 30.0f, 0.5f);
    EXPECT_NEAR(hinge->connectedAnchor().x, 1.0f, 1e-4f);
}

TEST_F(Joints, HookCatchesABlockByConnectingAtRunTime) {
    GameObject* hook = Make("Hook", {0, 0}, false);
    Body(hook, RigidbodyType2D::Static);
    auto* hinge = hook->AddComponent<HingeJoint2D>();
    GameObject* block = Make("Block", {0, -1}, false);
    Rigidbody2D* blockBody = Body(block, RigidbodyType2D::Dynamic, 1.0f);
    Box(block, {0.5f, 0.5f});
    Step(5);
    // Negative, as the block has fallen for 0.1 s from y = -1; its negation is the distance to the
    // hook at the origin.
    float caughtAt = blockBody->position().y;
    EXPECT_LT(caughtAt, -1.0f);
    hinge->setConnectedBody(blockBody);
    ASSERT_TRUE(hinge->isConnected());
    Step(100);
    // It swings below the hook at the length it was caught at instead of falling away.
    EXPECT_NEAR(blockBody->position().magnitude(), -caughtAt, 0.02f);

    // The joint goes with the block's body and comes back with it.
    block->SetActive(false);
    // Checked with no step in between: the joint must let go as soon as the body goes inactive.
    EXPECT_FALSE(hinge->isConnected());
    block->SetActive(true);
    Step();
    EXPECT_TRUE(hinge->isConnected());
}

using Effectors = PhysicsFixture;

TEST_F(Effectors, ConveyorCarriesWhatLiesOnItAtItsSpeed) {
    GameObject* belt = Make("Belt", {0, -0.5f}, false);
    BoxCollider2D* surface = Box(belt, {20, 1});
    surface->setUsedByEffector(true);
    auto* effector = belt->AddComponent<SurfaceEffector2D>();
    effector->setSpeed(2.0f);
    // The belt's top is at y = 0 and the parcel's underside at 0.01, so it drops a hair onto the
    // belt.
    GameObject* box = Make("Parcel", {0, 0.26f}, false);
    Rigidbody2D* rb = Body(box, RigidbodyType2D::Dynamic, 1.0f);
    Box(box, {0.5f, 0.5f});
    Step(100);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 0.05f);
    // Two seconds at full speed would cover 4 units; half of that leaves room for landing and
    // getting up to speed.
    EXPECT_GT(rb->position().x, 2.0f);

    // Turned round, the belt runs the other way; switched off, friction stops the parcel.
    belt->transform()->setEulerAngles({0, 0, 180});
    Step(100);
    EXPECT_NEAR(rb->velocity().x, -2.0f, 0.05f);
    effector->setEnabled(false);
    Step(100);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 0.05f);
}

// Gravity is off for both bodies, so the effector is the only source of speed. The second and
// third stages end with the inner body at rest, which lets the last one read the gain of a single
// step.
TEST_F(Effectors, RadialAreaPushesBodiesInsideWhileEnabled) {
    GameObject* crate = Make("Crate", {0, 0}, false);
    CircleCollider2D* area = Circle(crate, 2.0f, true);
    area->setUsedByEffector(true);
    auto* effector = crate->AddComponent<PointEffector2D>();
    effector->setForceMagnitude(10.0f);
    GameObject* inside = Make("Inside", {1, 0}, false);
    Rigidbody2D* in = Body(inside, RigidbodyType2D::Dynamic);
    Circle(inside, 0.2f);
    GameObject* outside = Make("Outside", {0, 5}, false);
    Rigidbody2D* out = Body(outside, RigidbodyType2D::Dynamic);
    Circle(outside, 0.2f);

    Step();
    EXPECT_NEAR(in->velocity().x, 0.2f, 1e-4f);  // 10 N on 1 kg for one step
    EXPECT_NEAR(in->velocity().y, 0.0f, 1e-4f);
    EXPECT_EQ(out->velocity(), Vector2(0, 0));

    effector->setForceMagnitude(-10.0f);
    Step();
    EXPECT_NEAR(in->velocity().x, 0.0f, 1e-4f);

    effector->setEnabled(false);
    // A force is set while disabled so that an effector still acting would show up as a speed of
    // 0.2.
    effector->setForceMagnitude(10.0f);
    Step();
    EXPECT_NEAR(in->velocity().x, 0.0f, 1e-4f);

    effector->setEnabled(true);
    effector->setForceMode(EffectorForceMode2D::InverseSquared);
    effector->setDistanceScale(1.0f);
    Step();
    // At distance 1 the force is 10 / (1 + 1)^2.
    EXPECT_NEAR(in->velocity().x, 2.5f * 0.02f, 2e-3f);
}

}  // namespace
}  // namespace zr::test
