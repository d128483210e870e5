// Physics components built from level data and copied by cloning: their authored fields, a
// reference from a joint to a body in the same file, and the errors bad values give.

#include "physics/PhysicsFixture.h"

#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/physics/SurfaceEffector2D.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"

namespace zr::test {
namespace {

// The hinge names "Wheel", a child that appears later in the text, so the reference can be
// resolved only once that child exists. Rail and Hull carry colliders but no body, while Wheel has
// its own; the attachment checks below rest on that difference. The box is listed before the
// circle, and the clone test depends on this order.
const char* kCrate = R"({
  "name": "Crate", "position": [0, 3], "tag": "TNT",
  "components": [
    {"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 2, "drag": 0.5, "constraints": 4},
    {"type": "BoxCollider2D", "size": [1, 0.5], "offset": [0, 0.25],
     "sharedMaterial": {"friction": 0.1, "bounciness": 0.5}},
    {"type": "CircleCollider2D", "radius": 2, "isTrigger": true, "usedByEffector": true},
    {"type": "PointEffector2D", "enabled": false, "forceMode": "InverseLinear", "colliderMask": ["Human", "Block"]},
    {"type": "HingeJoint2D", "connectedBody": "Wheel", "anchor": [0.5, 0], "useMotor": true,
     "motor": {"motorSpeed": 45, "maxMotorTorque": 10}}
  ],
  "children": [
    {"name": "Wheel", "position": [1, 0],
     "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.3}]},
    {"name": "Rail", "components": [{"type": "EdgeCollider2D", "points": [[0, 0], [1, 0], [2, 1]]},
                                    {"type": "SurfaceEffector2D", "speed": 3}]},
    {"name": "Hull", "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]],
                                     "extraPaths": [[[2, 2], [3, 2], [2, 3]]]}]}
  ]
})";

using PhysicsData = PhysicsFixture;

TEST_F(PhysicsData, ComponentsReadTheirAuthoredFields) {
    std::vector<std::string> errors;
    auto tree = PrefabLoader::FromText(kCrate, "crate.json", &errors);
    ASSERT_TRUE(tree) << (errors.empty() ? "" : errors.front());
    // The world takes the tree over, so from here on the test holds only the plain pointer that
    // AddRoot returns.
    GameObject* crate = World::AddRoot(std::move(tree));

    auto* rb = crate->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_EQ(rb->mass(), 2.0f);
    EXPECT_EQ(rb->drag(), 0.5f);
    // The authored constraints value 4 must read back as frozen rotation.
    EXPECT_TRUE(rb->freezeRotation());
    auto* box = crate->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box->size(), Vector2(1, 0.5f));
    EXPECT_EQ(box->offset(), Vector2(0, 0.25f));
    EXPECT_EQ(box->sharedMaterial().bounciness, 0.5f);
    auto* blast = crate->GetComponent<CircleCollider2D>();
    EXPECT_TRUE(blast->isTrigger());
    EXPECT_TRUE(blast->usedByEffector());
    auto* effector = crate->GetComponent<PointEffector2D>();
    EXPECT_FALSE(effector->enabled());
    EXPECT_EQ(effector->forceMode(), EffectorForceMode2D::InverseLinear);
    EXPECT_EQ(effector->colliderMask().value, Layers::Mask({"Human", "Block"}));
    auto* hinge = crate->GetComponent<HingeJoint2D>();
    GameObject* wheel = crate->FindChild("Wheel");
    // Compared by address: the name in the data must have become a pointer to the body inside this
    // very tree.
    EXPECT_EQ(hinge->connectedBody(), wheel->GetComponent<Rigidbody2D>());
    EXPECT_EQ(hinge->motor().motorSpeed, 45.0f);
    EXPECT_TRUE(hinge->isConnected());
    EXPECT_EQ(crate->FindChild("Rail")->GetComponent<EdgeCollider2D>()->edgeCount(), 2);
    EXPECT_EQ(crate->FindChild("Rail")->GetComponent<SurfaceEffector2D>()->speed(), 3.0f);
    auto* hull = crate->FindChild("Hull")->GetComponent<PolygonCollider2D>();
    // The extra path is added to the one in "points", and each of the two triangles makes one
    // shape.
    EXPECT_EQ(hull->pathCount(), 2);
    EXPECT_EQ(hull->shapeCount(), 2);

    // The child collider without a body of its own joins the crate's body; the wheel has one.
    EXPECT_EQ(crate->FindChild("Rail")->GetComponent<EdgeCollider2D>()->attachedRigidbody(), rb);
    EXPECT_EQ(wheel->GetComponent<CircleCollider2D>()->attachedRigidbody(),
              wheel->GetComponent<Rigidbody2D>());
    // Box, circle, Rail's edge and Hull's polygon make four. The polygon counts once despite its
    // two shapes, and the wheel's circle belongs to the wheel's body.
    EXPECT_EQ(rb->attachedColliderCount(), 4);
}

TEST_F(PhysicsData, ClonesCopyFieldsAndJoinTheirOwnBodies) {
    auto tree = PrefabLoader::FromText(kCrate, "crate.json");
    ASSERT_TRUE(tree);
    GameObject* original = World::AddRoot(std::move(tree));
    GameObject* copy = Instantiate(original, Vector3(10, 3, 0), Quaternion::identity());
    ASSERT_TRUE(copy);
    auto* hinge = copy->GetComponent<HingeJoint2D>();
    // A plain pointer copy would leave the clone's hinge tied to the original's wheel; it has to
    // point into the clone.
    EXPECT_EQ(hinge->connectedBody(), copy->FindChild("Wheel")->GetComponent<Rigidbody2D>());
    EXPECT_EQ(copy->GetComponent<BoxCollider2D>()->size(), Vector2(1, 0.5f));
    EXPECT_EQ(copy->GetComponent<Rigidbody2D>()->mass(), 2.0f);
    // The box spans y 3 to 3.5, from position 3 and offset 0.25. The trigger circle of radius 2
    // covers the point at the same depth, and the box wins because it was created first. The
    // crates are 10 apart, so neither circle reaches the other's point.
    EXPECT_EQ(Physics2D::OverlapPoint({10, 3.25f}), copy->GetComponent<BoxCollider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({0, 3.25f}), original->GetComponent<BoxCollider2D>());
    // A clone made later is created later: it sorts after the original.
    EXPECT_GT(copy->GetComponent<BoxCollider2D>()->creationIndex(),
              original->GetComponent<BoxCollider2D>()->creationIndex());
}

// Each case holds one bad value in an otherwise plain object. The first error must contain the
// expected word: the field's name, or for the joint the name that could not be found.
TEST_F(PhysicsData, BadValuesFailTheLoadNamingTheField) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    for (const Case& c :
         {Case{R"({"name": "A", "components": [{"type": "PointEffector2D", "colliderMask": ["Nowhere"]}]})",
               "colliderMask"},
          Case{R"({"name": "A", "components": [{"type": "Rigidbody2D", "bodyType": "Flying"}]})", "bodyType"},
          Case{R"({"name": "A", "components": [{"type": "CircleCollider2D", "radius": "big"}]})", "radius"},
          Case{R"({"name": "A", "components": [{"type": "EdgeCollider2D", "points": [[0, 0], [1]]}]})",
               "points"},
          Case{R"({"name": "A", "components": [{"type": "HingeJoint2D", "connectedBody": "Missing"}]})",
               "Missing"}}) {
        std::vector<std::string> errors;
        EXPECT_FALSE(PrefabLoader::FromText(c.json, "bad.json", &errors)) << c.json;
        // Ends the test here, because front() on an empty vector is undefined.
        ASSERT_FALSE(errors.empty()) << c.json;
        EXPECT_NE(errors.front().find(c.mentions), std::string::npos) << errors.front();
    }
}

TEST_F(PhysicsData, LayerMasksReadNumbersNamesAndListsAndWriteNames) {
    // Each call gets a fresh context, so errors from one read cannot carry over to the next. The
    // result says whether the value was accepted, and the mask lands in out.
    auto read = [](const char* text, LayerMask& out) {
        LoadContext ctx("mask.json");
        return FieldTraits<LayerMask>::Read(out, Json::parse(text), ctx);
    };
    LayerMask m;
    EXPECT_TRUE(read("5", m));
    // A number is the mask itself, not a layer index: 5 sets bits 0 and 2.
    EXPECT_EQ(m.value, 5u);
    EXPECT_TRUE(read(R"("Human")", m));
    EXPECT_EQ(m.value, 1u << Layers::NameToLayer("Human"));
    EXPECT_TRUE(read(R"(["Default", "Rope"])", m));
    EXPECT_TRUE(m.Contains(0));
    EXPECT_TRUE(m.Contains(Layers::NameToLayer("Rope")));
    EXPECT_TRUE(read("-1", m));
    // -1 is accepted as a mask of all layers, while -2 and a boolean are refused.
    EXPECT_EQ(m.value, Layers::kAll);
    EXPECT_FALSE(read("-2", m));
    EXPECT_FALSE(read("true", m));
    DumpContext dc;
    EXPECT_EQ(FieldTraits<LayerMask>::Write(LayerMask(Layers::Mask({"Default", "Rope"})), dc),
              Json::parse(R"(["Default", "Rope"])"));
    // Bit 30 alone goes out as a number instead of a list of names.
    EXPECT_EQ(FieldTraits<LayerMask>::Write(LayerMask(1u << 30), dc), Json(1u << 30));
}

}  // namespace
}  // namespace zr::test
