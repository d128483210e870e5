// Ray casts, overlaps, closest points and the area impulse, against small scenes whose answers
// can be worked out by hand.

#include "physics/PhysicsFixture.h"

#include "engine/scene/Layers.h"

namespace zr::test {
namespace {

using Queries = PhysicsFixture;

// Keeps the order of the list, so comparing the result checks order, count and duplicates in one
// go. The entries are dereferenced, so none may be null.
std::vector<std::string> Names(const std::vector<Collider2D*>& list) {
    std::vector<std::string> out;
    for (Collider2D* c : list) out.push_back(c->name());
    return out;
}

// Along +x: a trigger at 2, a wall at 4, a person on the "Human" layer at 6 (each 1 wide).
class RayScene : public Queries {
protected:
    // The base set-up has to run first, as it provides the fresh scene the boxes go into. With
    // half a unit on either side, the near faces are at x = 1.5, 3.5 and 5.5, the distances that
    // rays from the origin report. Only Wall is solid.
    void SetUp() override {
        Queries::SetUp();
        Box(Make("Zone", {2, 0}, false), {1, 1}, true);
        Box(Make("Wall", {4, 0}, false), {1, 1});
        GameObject* person = Make("Person", {6, 0}, false);
        person->setLayer(Layers::NameToLayer("Human"));
        Box(person, {1, 1}, true);
    }
};

TEST_F(RayScene, RayStopsAtTheFirstColliderOfItsMaskTriggersIncluded) {
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "Zone");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

    hit = Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::kInfinity, Layers::Mask({"Human"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "Person");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);

    // This setting is global; the fixture resets it before and after each test, so it is not put
    // back here.
    Physics2D::setQueriesHitTriggers(false);
    hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "Wall");
}

TEST_F(RayScene, RayAllListsEveryColliderOnceNearestFirstAndStopsAtItsLength) {
    auto hits = Physics2D::RaycastAll({0, 0}, {2, 0});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->name(), "Zone");
    EXPECT_EQ(hits[1].collider->name(), "Wall");
    EXPECT_EQ(hits[2].collider->name(), "Person");
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_LT(hits[1].distance, hits[2].distance);

    // Zone's face at 1.5 is within 3, Wall's at 3.5 is not; a length of 1 reaches nothing at all.
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 3.0f).size(), 1u);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.0f));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}));
}

TEST_F(RayScene, RayFromInsideAColliderReportsItAtTheOrigin) {
    // The origin is the centre of Wall, which spans 3.5 to 4.5. No face is crossed on the way in,
    // so the hit has distance 0, the origin as its point and a normal facing back along the ray.
    RaycastHit2D hit = Physics2D::Raycast({4, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "Wall");
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.point, Vector2(4, 0));
    EXPECT_EQ(hit.normal, Vector2(-1, 0));

    Physics2D::setQueriesStartInColliders(false);
    hit = Physics2D::Raycast({4, 0}, {1, 0});
    ASSERT_TRUE(hit);
    // Wall is passed over entirely, its far face at 4.5 included.
    EXPECT_EQ(hit.collider->name(), "Person");

    // A cast with no direction asks what contains the point, whatever the setting.
    auto under = Physics2D::RaycastAll({2, 0}, {0, 0}, 100.0f);
    // The start-in-colliders setting is still off, yet Zone is found, and the length of 100 brings
    // in neither Wall nor Person.
    ASSERT_EQ(under.size(), 1u);
    EXPECT_EQ(under[0].collider->name(), "Zone");
}

TEST_F(Queries, DefaultRayMaskSkipsTheIgnoreRaycastLayer) {
    GameObject* g = Make("Hidden", {2, 0}, false);
    g->setLayer(Layers::NameToLayer("Ignore Raycast"));
    Box(g);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::kInfinity, Layers::kAll));
}

TEST_F(Queries, CircleOverlapTakesOnlyItsMaskSortedByDepthThenCreationAndCapped) {
    int human = Layers::NameToLayer("Human");
    auto at = [&](const char* name, Vector2 p, float z, int layer, bool trigger) {
        GameObject* g = Make(name, p, false);
        g->transform()->setPosition({p.x, p.y, z});
        g->setLayer(layer);
        Circle(g, 0.3f, trigger);
    };
    at("Far", {5, 0}, 0, human, true);
    at("H1", {0.5f, 0}, 0, human, true);
    at("Wall", {0, 0.5f}, 0, 0, false);
    at("H2", {-0.5f, 0}, -1, human, false);
    at("H3", {0, -1.2f}, 0, human, false);  // 1.2 - 0.3 = 0.9 from the centre: just inside 1

    // H2 leads with z = -1 although it was made after H1. H1 and H3 share z = 0 and follow in
    // creation order. Far is out of reach and Wall is on another layer.
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 1.0f, Layers::Mask({"Human"}))),
              (std::vector<std::string>{"H2", "H1", "H3"}));
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 1.0f, Layers::Mask({"Human"}), 2)),
              (std::vector<std::string>{"H2", "H1"}));
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 1.0f)),
              (std::vector<std::string>{"H2", "H1", "Wall", "H3"}));
    ASSERT_NE(Physics2D::OverlapCircle({0, 0}, 1.0f, Layers::Mask({"Default"})), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 1.0f, Layers::Mask({"Default"}))->name(), "Wall");
    // The nearest circles come no closer to the centre than 0.5 - 0.3 = 0.2.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f), nullptr);
    // The second field set to false leaves triggers out, which drops H1.
    ContactFilter2D solidsOnly{Layers::Mask({"Human"}), false};
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 1.0f, solidsOnly)),
              (std::vector<std::string>{"H2", "H3"}));
}

TEST_F(Queries, PointQueryListsTopmostFirstThenByCreation) {
    auto card = [&](const char* name, float z) {
        GameObject* g = Make(name, {0, 0}, false);
        g->transform()->setPosition({0, 0, z});
        Box(g, {2, 2});
    };
    card("Back", 5);
    card("FrontA", -2);
    card("Middle", 0);
    card("FrontB", -2);
    GameObject* line = Make("Line", {0, 0}, false);
    line->AddComponent<EdgeCollider2D>();
    // FrontA and FrontB tie at z = -2 and keep creation order, though Middle was made between
    // them. Line is an edge with no inside, so it must not be listed.
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.5f, 0.5f})),
              (std::vector<std::string>{"FrontA", "FrontB", "Middle", "Back"}));
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f})->name(), "FrontA");
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
}

TEST_F(Queries, OverlapColliderWorksWhileDisabledAndLeavesOutItsOwnBody) {
    GameObject* crate = Make("Crate", {0, 0}, false);
    Body(crate, RigidbodyType2D::Dynamic);
    Box(crate, {1, 1});
    CircleCollider2D* blast = Circle(crate, 2.0f, true);
    GameObject* part = Make("Handle", {0, 0.8f}, false);
    // As a child without its own body, the handle's box belongs to the crate's body and has to be
    // left out along with the crate's own box.
    part->SetParent(crate);
    Box(part, {0.2f, 0.2f});
    // The row runs from x = -1.5 to 1.25 at y = 1. Its farthest centre is about 1.8 from the
    // origin, within the radius of 2, and twelve is more than the cap of 10 used below.
    for (int i = 0; i < 12; ++i)
        Box(Make("Tnt" + std::to_string(i), {-1.5f + 0.25f * i, 1.0f}, false), {0.2f, 0.2f});
    Box(Make("Faraway", {10, 0}, false));

    blast->setEnabled(false);
    auto all = blast->OverlapCollider(ContactFilter2D{});
    EXPECT_EQ(all.size(), 12u);
    for (Collider2D* c : all) EXPECT_EQ(c->name().rfind("Tnt", 0), 0u) << c->name();
    auto capped = Physics2D::OverlapCollider(blast, ContactFilter2D{}, 10);
    ASSERT_EQ(capped.size(), 10u);
    EXPECT_EQ(capped.front()->name(), "Tnt0");
}

TEST_F(Queries, ClosestPointLiesOnTheShapeAsPlaced) {
    GameObject* box = Make("Box", {0, 0}, false);
    box->transform()->setEulerAngles({0, 0, 45});
    BoxCollider2D* b = Box(box, {2, 2});
    GameObject* ball = Make("Ball", {5, 0}, false);
    ball->transform()->setLocalScale({2, 2, 1});
    CircleCollider2D* c = Circle(ball, 0.5f);

    struct Case {
        Collider2D* collider;
        Vector2 from, expected;
    };
    // Turned by 45 degrees, the box of side 2 points a corner along +x at sqrt(2) from its centre.
    // Towards (1, 1) it shows a flat side at distance 1, whose nearest point is (0.707, 0.707).
    // Points inside come back unchanged. The ball's scale doubles its radius of 0.5, so its top is
    // at y = 1.
    float corner = std::sqrt(2.0f);
    for (const Case& k : {Case{b, {3, 0}, {corner, 0}}, Case{b, {0.2f, 0.1f}, {0.2f, 0.1f}},
                          Case{b, {1, 1}, {corner / 2, corner / 2}}, Case{c, {5, 3}, {5, 1}},
                          Case{c, {5.5f, 0}, {5.5f, 0}}}) {
        Vector2 p = Physics2D::ClosestPoint(k.from, k.collider);
        EXPECT_NEAR(p.x, k.expected.x, 1e-3f)
            << k.collider->name() << " from " << k.from.x << "," << k.from.y;
        EXPECT_NEAR(p.y, k.expected.y, 1e-3f)
            << k.collider->name() << " from " << k.from.x << "," << k.from.y;
    }
    // Disabled colliders still answer from where they are.
    c->setEnabled(false);
    EXPECT_NEAR(c->ClosestPoint({5, -3}).y, -1.0f, 1e-3f);
}

TEST_F(Queries, AreaImpulsePushesEachDynamicBodyOnceAwayFromTheCentre) {
    // Each body gets two circles: a push given per collider instead of per body would show as a
    // speed of 6.
    auto body = [&](const char* name, Vector2 p, RigidbodyType2D type) {
        GameObject* g = Make(name, p, false);
        Rigidbody2D* rb = Body(g, type);
        Circle(g, 0.2f);
        Circle(g, 0.3f);
        return rb;
    };
    Rigidbody2D* right = body("Right", {1, 0}, RigidbodyType2D::Dynamic);
    Rigidbody2D* up = body("Up", {0, 1.5f}, RigidbodyType2D::Dynamic);
    Rigidbody2D* far = body("Far", {5, 0}, RigidbodyType2D::Dynamic);
    Rigidbody2D* kin = body("Kinematic", {-1, 0}, RigidbodyType2D::Kinematic);
    Box(Make("Wall", {0, -1}, false));

    // Only Right and Up are counted. Far is outside the radius, Kinematic is not pushed, and Wall
    // has no body.
    EXPECT_EQ(Physics2D::AddImpulseInCircle({0, 0}, 2.0f, 3.0f), 2);
    // Mass 1: an impulse of 3 is a speed of 3, away from the centre.
    EXPECT_NEAR(right->velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(right->velocity().y, 0.0f, 1e-4f);
    EXPECT_NEAR(up->velocity().y, 3.0f, 1e-4f);
    EXPECT_EQ(far->velocity(), Vector2(0, 0));
    EXPECT_EQ(kin->velocity(), Vector2(0, 0));

    // Cleared so that the next reading does not include the 3 from before.
    right->setVelocity({0, 0});
    // With the last argument true the push fades with distance: Right is at half the radius, so it
    // gets 3 * (1 - 1 / 2) = 1.5.
    EXPECT_EQ(Physics2D::AddImpulseInCircle({0, 0}, 2.0f, 3.0f, Layers::kAll, true), 2);
    EXPECT_NEAR(right->velocity().x, 1.5f, 1e-4f);
}

TEST_F(Queries, MovedTransformsReachQueriesOnSyncOrTheNextStep) {
    GameObject* g = Make("Mover", {0, 0}, false);
    Box(g);
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
    g->transform()->setPosition({10, 0, 0});
    // Makes the move visible to queries without running a step; the second move below relies on
    // Step for the same thing.
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({10, 0}), nullptr);
    g->transform()->setPosition({20, 0, 0});
    Step();
    EXPECT_NE(Physics2D::OverlapPoint({20, 0}), nullptr);
}

// The step carries only transforms reported as changed: a move anywhere above a collider must
// reach it, also when something reads the poses in between (drawing does, every frame), and a
// layer change with no move must refilter its contacts.
TEST_F(Queries, ChangesAboveAColliderAndLayerChangesReachTheStep) {
    GameObject* root = Make("Root", {0, 0}, false);
    GameObject* mid = Make("Mid", {0, 0}, false);
    mid->SetParent(root);
    GameObject* leaf = Make("Leaf", {0, 0}, false);
    leaf->SetParent(mid);
    Box(leaf, {0.5f, 0.5f});
    Step();
    // The rows build on each other, so their order matters. Leaf itself is never moved: the
    // expected place is Root's position plus Mid's local offset, as in (20, 0) + (0, 5) = (20, 5)
    // for the third row.
    const struct {
        GameObject* moved;
        Vector3 to;
        bool readMidFirst;
        Vector2 expectAt;
    } moves[] = {
        {root, {10, 0, 0}, false, {10, 0}}, {root, {20, 0, 0}, true, {20, 0}},
        {mid, {0, 5, 0}, true, {20, 5}},    {root, {30, 0, 0}, true, {30, 5}},
        {mid, {0, 0, 0}, false, {30, 0}},
    };
    for (const auto& m : moves) {
        if (m.moved == mid)
            mid->transform()->setLocalPosition(m.to);
        else
            root->transform()->setPosition(m.to);
        if (m.readMidFirst) (void)mid->transform()->position();
        Step();
        // Reads after the step too, as a frame's drawing would before the next move.
        (void)root->transform()->position();
        Collider2D* hit = Physics2D::OverlapPoint(m.expectAt);
        EXPECT_TRUE(hit && hit->gameObject() == leaf)
            << "after moving " << m.moved->name() << " to " << m.to.x << "," << m.to.y;
    }

    // Under a body, a collider's shape is laid out from local transforms only: moving the object
    // between them twice must still reach it the second time.
    GameObject* cart = Make("Cart", {-30, 0}, false);
    Body(cart, RigidbodyType2D::Kinematic);
    GameObject* arm = Make("Arm", {-30, 0}, false);
    arm->SetParent(cart);
    GameObject* hand = Make("Hand", {-30, 0}, false);
    hand->SetParent(arm);
    Box(hand, {0.5f, 0.5f});
    Step();
    // The hand has no body, so its box belongs to the cart's. Only the arm between them moves, and
    // with the cart at x = -30 the hand ends up at (-30, y).
    for (float y : {5.0f, 10.0f}) {
        arm->transform()->setLocalPosition({0, y, 0});
        Step();
        Collider2D* hit = Physics2D::OverlapPoint({-30, y});
        EXPECT_TRUE(hit && hit->gameObject() == hand) << "arm at " << y;
    }

    // A crate resting on a floor falls through once the floor's layer stops colliding with it.
    int human = Layers::NameToLayer("Human");
    // Set while the floor is not yet on Human, so at first floor and crate still collide. The
    // floor's top is at -20, which leaves the resting crate's centre at -19.5.
    Physics2D::IgnoreLayerCollision(human, 0);
    GameObject* floor = Make("Floor", {0, -20.5f}, false);
    Box(floor, {10, 1});
    GameObject* crate = Make("Crate", {0, -19.5f}, false);
    Body(crate, RigidbodyType2D::Dynamic, 1.0f);
    Box(crate, {1, 1});
    Step(50);
    EXPECT_GT(crate->transform()->position().y, -20.0f);
    // Neither object is moved here; the existing contact has to be dropped on the layer change
    // alone.
    floor->setLayer(human);
    Step(50);
    EXPECT_LT(crate->transform()->position().y, -21.0f);
}

}  // namespace
}  // namespace zr::test
