// Which pairs report contacts, in which order, and what happens when callbacks or game code
// change the scene while contacts are live.

#include "physics/PhysicsFixture.h"

#include <functional>

#include "engine/scene/FrameLoop.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace zr::test {
namespace {

// None is a collider with no Rigidbody2D at all, and StaticBody is one whose body is of static
// type. The matrix tests both because they should behave alike.
enum class Kind { None, StaticBody, Kinematic, Dynamic };

// One row of the matrix: two colliders, each given by its body kind and trigger flag, and the sort
// of contact expected between them.
struct MatrixCase {
    Kind a;
    bool aTrigger;
    Kind b;
    bool bTrigger;
    const char* expected;  // "none", "trigger" or "collision"
};

// Builds a readable label such as "kinematic trigger vs static". A collider with no body is
// printed as "static".
std::string Describe(const MatrixCase& c) {
    auto k = [](Kind x) {
        switch (x) {
            case Kind::None:
                return "static";
            case Kind::StaticBody:
                return "staticBody";
            case Kind::Kinematic:
                return "kinematic";
            case Kind::Dynamic:
                return "dynamic";
        }
        return "?";
    };
    return std::string(k(c.a)) + (c.aTrigger ? " trigger" : "") + " vs " + k(c.b) +
           (c.bTrigger ? " trigger" : "");
}

// GoogleTest finds this by argument-dependent lookup and uses it to name a failing case. It has to
// stay in the namespace of MatrixCase, or the raw bytes would be printed instead.
void PrintTo(const MatrixCase& c, std::ostream* os) {
    *os << Describe(c);
}

// Joins the physics fixture with GoogleTest's parameter interface, which supplies GetParam to the
// test below.
class ContactMatrix : public PhysicsFixture, public ::testing::WithParamInterface<MatrixCase> {};

// Builds an overlapping pair from each row and compares the complete journal of two steps, so
// extra, missing and misordered callbacks all fail.
TEST_P(ContactMatrix, ReportsExactlyThePairsTheMatrixAllows) {
    const MatrixCase& c = GetParam();
    // A kind of None matches none of the conditions, so that object gets its box but no body.
    auto build = [&](const char* name, Kind kind, bool trigger, float x) {
        GameObject* go = Make(name, {x, 0});
        if (kind == Kind::StaticBody) Body(go, RigidbodyType2D::Static);
        if (kind == Kind::Kinematic) Body(go, RigidbodyType2D::Kinematic);
        if (kind == Kind::Dynamic) Body(go, RigidbodyType2D::Dynamic);
        Box(go, {1, 1}, trigger);
    };
    build("A", c.a, c.aTrigger, 0.0f);
    // Boxes 1 wide at 0 and 0.8 overlap by 0.2. A is built first, and that puts its line ahead of
    // B's in the expected lists.
    build("B", c.b, c.bTrigger, 0.8f);
    Step();
    auto first = TakeJournal();
    Step();
    auto second = TakeJournal();
    std::string expected = c.expected;
    SCOPED_TRACE(Describe(c));
    if (expected == "none") {
        // The message after << is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(first.empty()) << first.front();
        EXPECT_TRUE(second.empty());
        return;
    }
    std::string kind = expected == "trigger" ? "Trigger" : "Collision";
    EXPECT_EQ(first, (std::vector<std::string>{"A:" + kind + "Enter:B", "B:" + kind + "Enter:A"}));
    // The second step must turn the same pair into stays. Another enter would mean that the
    // contact was lost between steps.
    EXPECT_EQ(second, (std::vector<std::string>{"A:" + kind + "Stay:B", "B:" + kind + "Stay:A"}));
}

// The rows follow three rules. At least one side must have a kinematic or dynamic body; if either
// collider is then a trigger the pair reports as a trigger; two solids report a collision only if
// one of them is dynamic.
INSTANTIATE_TEST_SUITE_P(
    BodyTypePairs, ContactMatrix,
    ::testing::Values(MatrixCase{Kind::None, false, Kind::None, false, "none"},
                      MatrixCase{Kind::None, true, Kind::None, false, "none"},
                      MatrixCase{Kind::None, true, Kind::None, true, "none"},
                      MatrixCase{Kind::StaticBody, true, Kind::None, false, "none"},
                      MatrixCase{Kind::Kinematic, false, Kind::None, false, "none"},
                      MatrixCase{Kind::Kinematic, true, Kind::None, false, "trigger"},
                      MatrixCase{Kind::Kinematic, false, Kind::None, true, "trigger"},
                      MatrixCase{Kind::Kinematic, true, Kind::StaticBody, true, "trigger"},
                      MatrixCase{Kind::StaticBody, true, Kind::Kinematic, false, "trigger"},
                      MatrixCase{Kind::Kinematic, false, Kind::Kinematic, false, "none"},
                      MatrixCase{Kind::Kinematic, true, Kind::Kinematic, false, "trigger"},
                      MatrixCase{Kind::Kinematic, true, Kind::Kinematic, true, "trigger"},
                      MatrixCase{Kind::Dynamic, false, Kind::None, false, "collision"},
                      MatrixCase{Kind::Dynamic, false, Kind::StaticBody, false, "collision"},
                      MatrixCase{Kind::Dynamic, true, Kind::None, false, "trigger"},
                      MatrixCase{Kind::Dynamic, false, Kind::None, true, "trigger"},
                      MatrixCase{Kind::Dynamic, false, Kind::Kinematic, false, "collision"},
                      MatrixCase{Kind::Dynamic, true, Kind::Kinematic, false, "trigger"},
                      MatrixCase{Kind::Dynamic, false, Kind::Dynamic, false, "collision"},
                      MatrixCase{Kind::Dynamic, true, Kind::Dynamic, true, "trigger"}));

using Contacts = PhysicsFixture;

TEST_F(Contacts, BodyPassingThroughATriggerEntersStaysEveryStepAndExitsOnce) {
    Box(Make("Zone", {0, 0}), {1, 1}, true);
    GameObject* ball = Make("Ball", {-3, 0});
    // At 10 units/s the ball advances 0.2 per step, short enough not to jump the 1-wide zone.
    // Sixty steps take it from -3 to 9, well past the far side.
    Body(ball, RigidbodyType2D::Dynamic)->setVelocity({10, 0});
    Circle(ball, 0.25f);
    Step(60);
    // Keeps just the zone's half of the journal, as the ball records the same contact from its own
    // side.
    std::vector<std::string> zone;
    for (const auto& l : TakeJournal())
        if (l.rfind("Zone:", 0) == 0) zone.push_back(l);
    // Stops the test here if lines are missing, since front() and back() need a list that isn't
    // empty.
    ASSERT_GE(zone.size(), 3u);
    EXPECT_EQ(zone.front(), "Zone:TriggerEnter:Ball");
    EXPECT_EQ(zone.back(), "Zone:TriggerExit:Ball");
    // 1.5 units of overlap at 10 units/s is 0.15 s: about seven steps, each a stay but the first.
    EXPECT_EQ(Count(zone, "Zone:TriggerStay:Ball"), static_cast<int>(zone.size()) - 2);
    EXPECT_GE(zone.size() - 2, 5u);
    // Overlapping for 1.5 units at 0.2 per step gives 7.5 steps. The bounds of 5 and 9 allow for
    // where the first step happens to land.
    EXPECT_LE(zone.size() - 2, 9u);
}

TEST_F(Contacts, TransformMovedKinematicTriggerMeetsAStaticCollider) {
    // The wall spans x from 1.5 to 2.5. A circle of radius 0.3 at x = 1.8 is therefore inside it,
    // and one at x = 0 is far from it.
    Box(Make("Wall", {2, 0}), {1, 4});
    GameObject* person = Make("Person", {0, 0});
    Body(person, RigidbodyType2D::Kinematic);
    Circle(person, 0.3f, true);
    // A second mover without a body is static itself: static meets static, nothing reports.
    GameObject* ghost = Make("Ghost", {0, 3});
    Circle(ghost, 0.3f, true);
    Box(Make("Shelf", {2, 3}), {1, 1});

    Frames(3);
    EXPECT_TRUE(TakeJournal().empty());
    // Both movers are placed by their transforms onto the same x, each over its own obstacle. The
    // body is what makes the difference between them.
    person->transform()->setPosition({1.8f, 0, 0});
    ghost->transform()->setPosition({1.8f, 3, 0});
    Frames(2);
    auto lines = TakeJournal();
    EXPECT_EQ(Count(lines, "Person:TriggerEnter:Wall"), 1);
    EXPECT_EQ(Count(lines, "Wall:TriggerEnter:Person"), 1);
    // The ghost overlaps the shelf just as the person overlaps the wall, so a single line naming
    // it would mean that two static colliders had been paired.
    for (const auto& l : lines) EXPECT_EQ(l.find("Ghost"), std::string::npos) << l;

    person->transform()->setPosition({-2, 0, 0});
    Frames(2);
    lines = TakeJournal();
    EXPECT_EQ(Count(lines, "Wall:TriggerExit:Person"), 1);
}

TEST_F(Contacts, DisablingAColliderMidContactEndsItWithExits) {
    Box(Make("Zone", {0, 0}), {2, 2}, true);
    GameObject* ball = Make("Ball", {0, 0});
    Body(ball, RigidbodyType2D::Kinematic);
    CircleCollider2D* c = Circle(ball, 0.5f);
    Step();
    TakeJournal();

    EXPECT_TRUE(c->IsTouching(GameObject::Find("Zone")->GetComponent<BoxCollider2D>()));
    EXPECT_TRUE(c->IsTouchingLayers(Layers::Mask({"Default"})));
    // The zone sits on the Default layer, so the same live contact must not count for a mask that
    // holds only Human.
    EXPECT_FALSE(c->IsTouchingLayers(Layers::Mask({"Human"})));
    c->setEnabled(false);
    // The query answers for the new state at once, while the exit callbacks wait for the next
    // step.
    EXPECT_FALSE(c->IsTouchingLayers());
    Step();
    // The ball's own object is still active, so both sides hear of it.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Zone:TriggerExit:Ball", "Ball:TriggerExit:Zone"}));
    Step();
    // The exit goes out a single time and leaves nothing behind for later steps.
    EXPECT_TRUE(TakeJournal().empty());

    c->setEnabled(true);
    Step();
    // After the exit the old contact is forgotten, so enabling the collider starts with an enter,
    // not a stay.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Zone:TriggerEnter:Ball", "Ball:TriggerEnter:Zone"}));
}

TEST_F(Contacts, DisabledComponentsStillHearOfContacts) {
    GameObject* zone = Make("Zone", {0, 0});
    Box(zone, {2, 2}, true);
    // Disables the recorder component only. The object and its collider stay active, so contact
    // callbacks have to reach it all the same.
    zone->GetComponent<ContactRecorder>()->setEnabled(false);
    GameObject* ball = Make("Ball", {0, 0});
    Body(ball, RigidbodyType2D::Kinematic);
    Circle(ball, 0.5f);
    Step();
    EXPECT_EQ(Count(TakeJournal(), "Zone:TriggerEnter:Ball"), 1);
}

TEST_F(Contacts, DeactivatingAnObjectEndsItsContactsForTheOtherSideOnly) {
    Box(Make("Zone", {0, 0}), {2, 2}, true);
    GameObject* ball = Make("Ball", {0, 0});
    Body(ball, RigidbodyType2D::Dynamic);
    Circle(ball, 0.5f);
    Step();
    TakeJournal();
    // Unlike a disabled collider, an inactive object gets no callbacks, so the ball's own exit
    // line is missing from the list below.
    ball->SetActive(false);
    Step();
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Zone:TriggerExit:Ball"}));
}

TEST_F(Contacts, ColliderDisabledChangedAndEnabledWithinAStepExitsThenEntersAgain) {
    Box(Make("Key", {0, 0}), {1, 1}, true);
    GameObject* rope = Make("Rope", {0, 0});
    Body(rope, RigidbodyType2D::Kinematic);
    auto* edge = rope->AddComponent<EdgeCollider2D>();
    Step();
    ASSERT_EQ(Count(TakeJournal(), "Key:TriggerEnter:Rope"), 1);

    edge->setEnabled(false);
    // The new points still cross the key, so the overlap exists before and after. Only the switch
    // off and on separates the old contact from the new.
    edge->setPoints({{-1, 0.1f}, {1, 0.1f}});
    edge->setEnabled(true);
    Step();
    std::vector<std::string> key;
    for (const auto& l : TakeJournal())
        if (l.rfind("Key:", 0) == 0) key.push_back(l);
    // One step delivers both lines, the exit first. Game code that counts touches would go wrong
    // with the reverse order.
    EXPECT_EQ(key, (std::vector<std::string>{"Key:TriggerExit:Rope", "Key:TriggerEnter:Rope"}));

    // A change through a setter alone keeps the contact going.
    edge->setPoints({{-1, -0.1f}, {1, -0.1f}});
    Step();
    // Replacing the points rebuilds the shape, yet the collider was never off, so the pair lives
    // on and reports a stay.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Key:TriggerStay:Rope", "Rope:TriggerStay:Key"}));
}

TEST_F(Contacts, EventsGoOutExitsFirstThenEntersThenStaysInCreationOrder) {
    // The zone spans x from -2 to 2 and is made before the circles, so its line comes first in
    // every pair.
    Box(Make("Zone", {0, 0}), {4, 1}, true);
    GameObject* a = Make("A", {-1, 0});
    GameObject* b = Make("B", {0, 0});
    GameObject* c = Make("C", {1, 0});
    for (GameObject* g : {a, b, c}) {
        Body(g, RigidbodyType2D::Kinematic);
        Circle(g, 0.2f);
    }
    Step();
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Zone:TriggerEnter:A", "A:TriggerEnter:Zone",
                                                       "Zone:TriggerEnter:B", "B:TriggerEnter:Zone",
                                                       "Zone:TriggerEnter:C", "C:TriggerEnter:Zone"}));
    // C leaves, B stays, a new D arrives.
    c->transform()->setPosition({5, 0, 0});
    GameObject* d = Make("D", {1.5f, 0});
    Body(d, RigidbodyType2D::Kinematic);
    Circle(d, 0.2f);
    a->transform()->setPosition({-5, 0, 0});
    Step();
    EXPECT_EQ(TakeJournal(),
              (std::vector<std::string>{"Zone:TriggerExit:A", "A:TriggerExit:Zone", "Zone:TriggerExit:C",
                                        "C:TriggerExit:Zone", "Zone:TriggerEnter:D", "D:TriggerEnter:Zone",
                                        "Zone:TriggerStay:B", "B:TriggerStay:Zone"}));
}

// Deactivates the objects of what it touches.
class Sweeper : public Component {
    ZR_COMPONENT(Sweeper)
public:
    // Writes its line before deactivating the other object, so the journal shows the event even
    // though that object drops out in the middle of the dispatch.
    void OnTriggerEnter2D(Collider2D* other) override {
        Journal().push_back("Sweeper:TriggerEnter:" + other->name());
        other->gameObject()->SetActive(false);
    }
};

// Destroys its own object when it touches anything.
class SelfDestroyer : public Component {
    ZR_COMPONENT(SelfDestroyer)
public:
    // Destroy is deferred, so the object outlives the callback that asked for its end.
    void OnTriggerEnter2D(Collider2D*) override { GameObject::Destroy(gameObject()); }
};

TEST_F(Contacts, ObjectsDeactivatedDuringTheDispatchGetNoFurtherCallbacks) {
    // Made without a recorder, so the only lines for this object come from the Sweeper.
    GameObject* zone = Make("Zone", {0, 0}, false);
    zone->AddComponent<Sweeper>();
    Box(zone, {4, 4}, true);
    std::vector<GameObject*> balls;
    for (int i = 0; i < 3; ++i) {
        // The balls stand at x = -1, 0 and 1. Trigger circles of radius 0.8 overlap between
        // neighbours 1 apart, but not between the outer two, which are 2 apart.
        GameObject* g = Make("Ball" + std::to_string(i), {static_cast<float>(i) - 1, 0});
        Body(g, RigidbodyType2D::Dynamic);
        // Each ball puts two colliders into the zone. The first pair to go out deactivates the
        // ball, so the second must be dropped, which is why the journal has one line per ball and
        // not two.
        Circle(g, 0.2f);
        // Each ball also overlaps the next one, so later events name deactivated objects too.
        Circle(g, 0.8f, true);
        balls.push_back(g);
    }
    Step();
    // The sweeper hears of each ball once; a ball deactivated before its turn says nothing, and
    // the pairs between balls never go out.
    EXPECT_EQ(TakeJournal(),
              (std::vector<std::string>{"Sweeper:TriggerEnter:Ball0", "Sweeper:TriggerEnter:Ball1",
                                        "Sweeper:TriggerEnter:Ball2"}));
    EXPECT_FALSE(balls[0]->activeSelf());
    EXPECT_FALSE(balls[1]->activeSelf());
    EXPECT_FALSE(balls[2]->activeSelf());
    Step(3);
    // Later steps stay silent as well: the zone has no recorder to hear the exits, and the balls
    // are inactive.
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(Contacts, ObjectsDestroyedByTheirOwnCallbacksEndTheirContactsSafely) {
    GameObject* zone = Make("Zone", {0, 0});
    Box(zone, {4, 4}, true);
    GameObject* bullet = Make("Bullet", {0, 0});
    bullet->AddComponent<SelfDestroyer>();
    Body(bullet, RigidbodyType2D::Kinematic);
    Circle(bullet, 0.1f, true);
    // Runs whole frames rather than bare steps, because the deferred destruction is carried out at
    // the end of a frame.
    Frames(2);
    auto lines = TakeJournal();
    EXPECT_EQ(Count(lines, "Zone:TriggerEnter:Bullet"), 1);
    // The bullet went at the end of the frame; the zone heard of it going, naming it.
    EXPECT_EQ(Count(lines, "Zone:TriggerExit:Bullet"), 1);
    EXPECT_EQ(GameObject::Find("Bullet"), nullptr);
    Frames(2);
    // Once the bullet is gone no pair may still refer to it, so further frames add nothing.
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(Contacts, AnExitWaitingForTheNextStepGoesOutBeforeItsColliderIsFreed) {
    Box(Make("Zone", {0, 0}), {2, 2}, true);
    GameObject* ball = Make("Ball", {0, 0});
    Body(ball, RigidbodyType2D::Kinematic);
    Circle(ball, 0.5f);
    Step();
    TakeJournal();
    // Deactivated (the exit waits for the next step), then destroyed before that step comes.
    ball->SetActive(false);
    // Looks at the journal without emptying it, to show that the exit is still waiting.
    EXPECT_TRUE(Journal().empty());
    // The waiting exit names the collider that is about to be freed, so it has to be delivered
    // now. Left until the next step, it would refer to an object that no longer exists.
    GameObject::DestroyImmediate(ball);
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Zone:TriggerExit:Ball"}));
    // The exit already sent must have left the queue, or this step would report it again.
    Step();
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(Contacts, ChildCollidersJoinTheParentsBodyAndCallBothObjects) {
    // The ground's top is at -0.5. The wheel starts at y = 0 with radius 0.3, so it has 0.2 to
    // fall before it touches.
    Box(Make("Ground", {0, -1}), {10, 1});
    GameObject* cart = Make("Cart", {0, 0.2f});
    Rigidbody2D* rb = Body(cart, RigidbodyType2D::Dynamic, 1.0f);
    GameObject* wheel = Make("Wheel", {0, 0});
    wheel->SetParent(cart);
    wheel->transform()->setLocalPosition({0, -0.2f, 0});
    CircleCollider2D* c = Circle(wheel, 0.3f);
    Step();
    EXPECT_EQ(c->attachedRigidbody(), rb);
    // The wheel has no body of its own, so its circle counts as the cart's only collider.
    EXPECT_EQ(rb->attachedColliderCount(), 1);
    Step(40);
    auto lines = TakeJournal();
    // The three checks below index into the list, so a shorter one has to stop the test here.
    ASSERT_GE(lines.size(), 3u);
    // The ground's collider is older, so its side goes first; the wheel's side reaches the wheel
    // and then the cart that carries its body.
    EXPECT_EQ(lines[0], "Ground:CollisionEnter:Wheel");
    EXPECT_EQ(lines[1], "Wheel:CollisionEnter:Ground");
    EXPECT_EQ(lines[2], "Cart:CollisionEnter:Ground");
    // The wheel rests on the ground: its bottom (cart y - 0.2 - 0.3) sits on the top at -0.5.
    EXPECT_NEAR(cart->transform()->position().y, 0.0f, 0.03f);
}

TEST_F(Contacts, CollisionRecordsSeeTheImpactFromEachSide) {
    Box(Make("Ground", {0, -0.5f}), {10, 1});
    GameObject* ball = Make("Ball", {0, 2});
    Rigidbody2D* rb = Body(ball, RigidbodyType2D::Dynamic, 1.0f);
    Circle(ball, 0.25f);
    // The ball drops 1.75 units and lands at about 5.9 units/s after some 30 steps. The speed
    // bound of 5 below sits a little under that.
    Step(60);
    auto* rec = ball->GetComponent<ContactRecorder>();
    const Collision2D& hit = rec->lastEnter;
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->name(), "Ground");
    EXPECT_EQ(hit.otherRigidbody, rb);
    // The two fields tell the sides apart: otherRigidbody is the receiver's own body, and
    // rigidbody is that of the object hit, null here because the ground has none.
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_GE(hit.contactCount(), 1);
    // The normal pushes the ball up; the ground comes at it from below at the fall speed.
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.05f);
    EXPECT_GT(hit.relativeVelocity.y, 5.0f);
    auto* groundRec = GameObject::Find("Ground")->GetComponent<ContactRecorder>();
    // The ground gets its own record of the same impact, with the normal and the relative velocity
    // turned round.
    EXPECT_NEAR(groundRec->lastEnter.GetContact(0).normal.y, -1.0f, 1e-4f);
    EXPECT_LT(groundRec->lastEnter.relativeVelocity.y, -5.0f);
}

TEST_F(Contacts, TheLayerMatrixFiltersSolidsAndTriggers) {
    int human = Layers::NameToLayer("Human");
    Physics2D::IgnoreLayerCollision(human, 0);
    // Asked with the layers swapped, to show that setting one order covers both.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(0, human));
    Box(Make("Ground", {0, -0.5f}), {10, 1});
    Box(Make("Zone", {0, 1}), {1, 1}, true);
    GameObject* person = Make("Person", {0, 1});
    person->setLayer(human);
    Body(person, RigidbodyType2D::Dynamic, 1.0f);
    Circle(person, 0.25f);
    Step(100);
    EXPECT_TRUE(TakeJournal().empty());
    // Two seconds of free fall take the person far below the ground, so the ignored pair lets it
    // pass as well as keeping the callbacks quiet.
    EXPECT_LT(person->transform()->position().y, -2.0f);

    // Putting the pair back takes effect for contacts made from then on.
    Physics2D::IgnoreLayerCollision(human, 0, false);
    // Puts the person back inside the zone and stops the fall, which by now is fast enough to
    // carry it out again within a step or two.
    person->GetComponent<Rigidbody2D>()->setPosition({0, 1});
    person->GetComponent<Rigidbody2D>()->setVelocity({0, 0});
    Step();
    EXPECT_EQ(Count(TakeJournal(), "Zone:TriggerEnter:Person"), 1);
}

// Far off and silent: n falling crates and n still trigger zones, so a scene is large enough for
// the trigger search to take its broadphase paths rather than comparing boxes directly.
void AddCrowd(int n) {
    // Neighbours are 2 apart and 1 wide, and the zones hang 50 above crates that fall away from
    // them, so no pair in the crowd ever touches. None of these objects has a recorder either.
    for (int i = 0; i < n; ++i) {
        GameObject* crate = GameObject::Create("Crate");
        crate->transform()->setPosition({100.0f + 2.0f * static_cast<float>(i), 0, 0});
        crate->AddComponent<Rigidbody2D>();
        crate->AddComponent<BoxCollider2D>()->setSize({1, 1});
        GameObject* zone = GameObject::Create("FarZone");
        zone->transform()->setPosition({100.0f + 2.0f * static_cast<float>(i), 50, 0});
        auto* box = zone->AddComponent<BoxCollider2D>();
        box->setSize({1, 1});
        box->setIsTrigger(true);
    }
}

// Covers changes that end an overlap without moving or reshaping anything. A search that looks
// again only at colliders that moved would miss them.
TEST_F(Contacts, TriggerOverlapsThatKeepStillFollowChangesThatMoveNothing) {
    int human = Layers::NameToLayer("Human");
    int rope = Layers::NameToLayer("Rope");
    // Each case holds a change that ends the overlap and one that undoes it, both applied to the
    // person.
    struct Case {
        const char* what;
        std::function<void(GameObject*)> end, restore;
    };
    const Case cases[] = {
        {"matrix", [&](GameObject*) { Physics2D::IgnoreLayerCollision(human, 0); },
         [&](GameObject*) { Physics2D::IgnoreLayerCollision(human, 0, false); }},
        {"layer",
         [&](GameObject* p) {
             // The rope layer is set to ignore the zone's layer before the person joins it, so the
             // change of layer alone ends the contact.
             Physics2D::IgnoreLayerCollision(rope, 0);
             p->setLayer(rope);
         },
         [&](GameObject* p) { p->setLayer(human); }},
        {"simulated", [](GameObject* p) { p->GetComponent<Rigidbody2D>()->setSimulated(false); },
         [](GameObject* p) { p->GetComponent<Rigidbody2D>()->setSimulated(true); }},
    };
    // Each case runs in a nearly empty scene and in one with 140 more colliders, so that the small
    // and the large search path must agree.
    for (int crowd : {0, 70})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (crowd ? " in a crowd" : ""));
            FrameLoop::ResetWorld();
            // The cases change the layer matrix, and the layer case leaves its rule in place, so
            // the settings have to go back to their defaults before each round.
            Physics2D::ResetSettings();
            AddCrowd(crowd);
            GameObject* zone = Make("Zone", {0, 0});
            Box(zone, {2, 2}, true);
            GameObject* person = Make("Person", {0.5f, 0});
            person->setLayer(human);
            Body(person, RigidbodyType2D::Kinematic);
            Circle(person, 0.3f, true);
            // Two steps give one enter and then one stay, which shows that the overlap is
            // established and being kept when the change comes.
            Step(2);
            EXPECT_EQ(Count(TakeJournal(), "Zone:TriggerStay:Person"), 1);
            c.end(person);
            Step(2);
            // Two steps have passed but only one exit per side is allowed, so the pair must not
            // come back while the change is in force.
            EXPECT_EQ(TakeJournal(),
                      (std::vector<std::string>{"Zone:TriggerExit:Person", "Person:TriggerExit:Zone"}));
            c.restore(person);
            Step();
            EXPECT_EQ(TakeJournal(),
                      (std::vector<std::string>{"Zone:TriggerEnter:Person", "Person:TriggerEnter:Zone"}));
            // Clears the pair away at once and empties the journal, so that exits caused by the
            // destruction don't run into the next case.
            GameObject::DestroyImmediate(zone);
            GameObject::DestroyImmediate(person);
            TakeJournal();
        }
}

TEST_F(Contacts, MoversMeetAStillTriggerWhicheverWasMadeFirst) {
    for (int crowd : {0, 70})
        for (bool moversFirst : {false, true}) {
            SCOPED_TRACE(std::string(moversFirst ? "the movers made first" : "the still one made first") +
                         (crowd ? " in a crowd" : ""));
            FrameLoop::ResetWorld();
            AddCrowd(crowd);
            // A trigger and a solid, both kinematic, moved by their transforms onto a still zone.
            GameObject *hook = nullptr, *block = nullptr;
            // Assigns the outer pointers by reference, so the movers can be made at either point
            // and still be used below.
            auto makeMovers = [&] {
                hook = Make("Hook", {-4, 0});
                Body(hook, RigidbodyType2D::Kinematic);
                Circle(hook, 0.2f, true);
                block = Make("Block", {-4, 1.5f});
                Body(block, RigidbodyType2D::Kinematic);
                Box(block, {0.2f, 0.2f});
            };
            if (moversFirst) makeMovers();
            GameObject* zone = Make("Zone", {0, 0});
            Box(zone, {1, 1}, true);
            if (!moversFirst) makeMovers();
            Step(2);
            EXPECT_TRUE(TakeJournal().empty());
            // Both targets lie inside the zone, which spans -0.5 to 0.5 each way, and apart from
            // each other, so each mover meets the zone alone.
            hook->transform()->setPosition({0.3f, 0, 0});
            block->transform()->setPosition({-0.3f, 0.3f, 0});
            Step(2);
            auto lines = TakeJournal();
            // Counts lines instead of comparing the whole list, because the order of each pair's
            // lines depends on which object was made first.
            for (const char* mover : {"Hook", "Block"}) {
                EXPECT_EQ(Count(lines, std::string("Zone:TriggerEnter:") + mover), 1) << mover;
                EXPECT_EQ(Count(lines, std::string(mover) + ":TriggerEnter:Zone"), 1) << mover;
                EXPECT_EQ(Count(lines, std::string("Zone:TriggerStay:") + mover), 1) << mover;
            }
            hook->transform()->setPosition({4, 0, 0});
            block->transform()->setPosition({4, 2, 0});
            Step();
            lines = TakeJournal();
            EXPECT_EQ(Count(lines, "Zone:TriggerExit:Hook"), 1);
            EXPECT_EQ(Count(lines, "Zone:TriggerExit:Block"), 1);
        }
}

TEST_F(Contacts, NothingHappensWhileTheGameIsPaused) {
    Box(Make("Zone", {0, 0}), {1, 1}, true);
    GameObject* ball = Make("Ball", {-2, 0});
    Rigidbody2D* rb = Body(ball, RigidbodyType2D::Dynamic, 1.0f);
    rb->setVelocity({20, 0});
    Circle(ball, 0.2f);
    // A time scale of zero stops the physics steps while frames go on running.
    Time::setTimeScale(0.0f);
    Frames(30);
    // The comparison is exact. A single step at 20 units/s would already have moved the ball by
    // 0.4.
    EXPECT_EQ(ball->transform()->position(), Vector3(-2, 0, 0));
    EXPECT_TRUE(TakeJournal().empty());
    Time::setTimeScale(1.0f);
    // The ball needs 1.3 units to reach the zone, four steps at this speed. The enter also shows
    // that the pause did not cost it its velocity.
    Frames(12);
    EXPECT_GT(ball->transform()->position().x, -2.0f);
    EXPECT_EQ(Count(TakeJournal(), "Zone:TriggerEnter:Ball"), 1);
}

}  // namespace
}  // namespace zr::test
