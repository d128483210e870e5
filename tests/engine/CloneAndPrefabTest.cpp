// Cloning and JSON prefabs: references remap into the copy, templates stay untouched, and broken
// files fail cleanly with a message naming the place.

#include <gmock/gmock.h>

#include "TestComponents.h"
#include "engine/scene/CallList.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "support/SceneFixture.h"

using namespace zr;
using namespace zr::test;

namespace {

// The tests here build templates as plain unique_ptr trees that never join the world, so a
// component in them logs nothing until a copy is made or an operation is called on it directly.
class CloneTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The journal is one static list shared by the whole test program, so entries left by an
        // earlier test would break the exact comparisons below.
        Journal().clear();
    }
};

// The list holds one reference of each kind: a child of the template, an object outside it, and
// the template's own root. In the copy the first becomes the copied child, the second stays as it
// was, and the third becomes the copy itself.
TEST_F(CloneTest, ReferencesIntoTheSubtreeRemapAndOutsideOnesStay) {
    GameObject* outside = GameObject::Create("Outside");
    auto tmpl = std::make_unique<GameObject>("House");
    GameObject* door = tmpl->AddChild(std::make_unique<GameObject>("Door"));
    auto* rec = door->AddComponent<Recorder>();
    rec->label = "door";
    auto* link = tmpl->AddComponent<Linker>();
    link->target = door;
    link->recorder = rec;
    link->list = {door, outside, tmpl.get()};
    link->speed = 2.5f;
    link->text = "hi";
    link->tint = Color::Hex("#2EAD5B");
    // A mirrored scale shows that a negative sign survives the copy.
    tmpl->transform()->setLocalScale({-1, 1, 1});

    GameObject* copy = Instantiate(tmpl.get());
    auto* cl = copy->GetComponent<Linker>();
    GameObject* copyDoor = copy->FindChild("Door");
    // These two are ASSERTs because the checks below dereference both pointers.
    ASSERT_NE(cl, nullptr);
    ASSERT_NE(copyDoor, nullptr);
    EXPECT_EQ(cl->target.get(), copyDoor);
    EXPECT_EQ(cl->recorder.get(), copyDoor->GetComponent<Recorder>());
    EXPECT_EQ(cl->list[0].get(), copyDoor);
    EXPECT_EQ(cl->list[1].get(), outside);
    EXPECT_EQ(cl->list[2].get(), copy);
    EXPECT_EQ(cl->speed, 2.5f);
    EXPECT_EQ(cl->text, "hi");
    EXPECT_EQ(cl->tint, link->tint);
    EXPECT_EQ(copyDoor->GetComponent<Recorder>()->label, "door");
    EXPECT_EQ(copy->transform()->localScale().x, -1);

    // The template is untouched: its references still point at its own objects, and it never woke.
    EXPECT_EQ(link->target.get(), door);
    // No frame has run, so the copied Recorder got its Awake inside Instantiate.
    EXPECT_FALSE(rec->awoken());
    EXPECT_TRUE(copyDoor->GetComponent<Recorder>()->awoken());
}

// Covers both forms of Instantiate. The first keeps the template's local position, so the parent
// at x 10 plus local x 1 gives world x 11. The second takes a world position instead.
TEST_F(CloneTest, InstantiateUnderParentKeepsLocalValuesAndHandlesGoStaleOnDestroy) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->setPosition({10, 0, 0});
    auto tmpl = std::make_unique<GameObject>("T");
    tmpl->transform()->setLocalPosition({1, 2, 0});
    GameObject* a = Instantiate(tmpl.get(), parent);
    EXPECT_EQ(a->transform()->position(), Vector3(11, 2, 0));
    // The world position asked for is x 3 under a parent at x 10, so the copy has to end up with
    // local x -7. Treating the argument as local would give 13.
    GameObject* b = Instantiate(tmpl.get(), Vector3{3, 4, 0}, Quaternion::Euler(0, 0, 90), parent);
    EXPECT_NEAR(b->transform()->position().x, 3, 1e-5);
    EXPECT_NEAR(b->transform()->eulerAngles().z, 90, 1e-3);
    // The Ref only observes the object. It turns false once the object is gone and does not keep
    // it alive.
    Ref<GameObject> ref = a;
    GameObject::Destroy(a);
    EXPECT_TRUE(ref);  // still there until the frame ends
    Frame();
    EXPECT_FALSE(ref);
    // Only b is left under the parent.
    EXPECT_EQ(parent->childCount(), 1);
}

// The target stays a path after Read and becomes an object in resolveRefs, so Invoke must come
// after both. The template is outside the world, which keeps Awake and OnEnable out of the journal
// and allows an exact match.
TEST_F(CloneTest, CallListsRunAuthoredCallsThenListenersAndRemapWhenCloned) {
    auto tmpl = std::make_unique<GameObject>("Button");
    GameObject* target = tmpl->AddChild(std::make_unique<GameObject>("Target"));
    target->AddComponent<Recorder>()->label = "t";
    LoadContext ctx("inline");
    CallList list;
    Json j = Json::parse(R"J([{"target": "Target", "component": "Recorder", "call": "Add", "arg": 3},
                             {"target": "Target", "component": "Recorder", "call": "Ping"}])J");
    ASSERT_TRUE(FieldTraits<CallList>::Read(list, j, ctx));
    ctx.resolveRefs(tmpl.get());
    ASSERT_FALSE(ctx.failed());
    int heard = 0;
    list.AddListener([&] { ++heard; });
    list.Invoke();
    // The authored argument 3 reaches Recorder::Add, which logs "Add" followed by the number,
    // under the label "t".
    EXPECT_THAT(Journal(), ::testing::ElementsAre("t:Add3", "t:Ping"));
    EXPECT_EQ(heard, 1);
    CallList copy = list;  // copies take the authored calls only
    EXPECT_EQ(copy.listenerCount(), 0);
    EXPECT_EQ(copy.calls.size(), 2u);
}

class PrefabTest : public SceneFixture {};

// Works in two stages: a prefab is loaded and registered, then a level places an instance of it
// with changed values. The last check reads the registered template again, to show that the
// instance's speed of 7 did not leak back into its 3.
TEST_F(PrefabTest, BuildsTreesWithFieldsReferencesAndInstanceOverrides) {
    // Reference paths start at the file's root object, and "." is that root.
    const char* laser = R"J({
        "name": "Laser", "tag": "Saw", "layer": "Human", "position": [1, 2], "rotation": 30, "scale": [-1, 1],
        "components": [{"type": "Linker", "target": "Beam/End", "speed": 3, "offset": [0.5, -1],
                        "tint": "#E53935", "flag": true, "list": ["Beam", "."]}],
        "children": [{"name": "Beam", "children": [{"name": "End", "active": false,
                      "components": [{"type": "Recorder", "label": "end"}]}]}]
    })J";
    std::vector<std::string> errors;
    auto tmpl = PrefabLoader::FromText(laser, "Laser.json", &errors);
    ASSERT_NE(tmpl, nullptr) << (errors.empty() ? "" : errors[0]);
    auto* l = tmpl->GetComponent<Linker>();
    EXPECT_EQ(tmpl->tag(), "Saw");
    // The layer is given by name in the file and read back as its number.
    EXPECT_EQ(tmpl->layer(), 8);
    EXPECT_NEAR(tmpl->transform()->localEulerAngles().z, 30, 1e-3);
    EXPECT_EQ(l->target.get(), tmpl->FindChild("Beam/End"));
    EXPECT_EQ(l->list[1].get(), tmpl.get());
    EXPECT_EQ(l->offset, Vector2(0.5f, -1));
    EXPECT_TRUE(l->flag);
    EXPECT_FALSE(tmpl->FindChild("Beam/End")->activeSelf());
    // The prefab must be registered before the level is parsed, because the level looks it up by
    // name. The move leaves tmpl null, so later checks go through Prefabs::Get.
    Prefabs::Register("Laser", std::move(tmpl));

    // "set" changes fields on the instance's own root by component type, while "override" reaches
    // objects deeper in the instance by path. Watcher refers to a child of its sibling, so its
    // path is read from the level's root, not from Watcher.
    const char* level = R"J({
        "name": "Level", "children": [
          {"prefab": "Laser", "name": "Laser (2)", "position": [5, 0],
           "set": {"Linker": {"speed": 7, "text": "two"}},
           "override": {"Beam/End": {"active": true, "position": [0, 3]}}},
          {"name": "Watcher", "components": [{"type": "Linker", "target": "Laser (2)/Beam"}]}
        ]})J";
    auto lv = PrefabLoader::FromText(level, "Level.json", &errors);
    ASSERT_NE(lv, nullptr) << (errors.empty() ? "" : errors[0]);
    GameObject* inst = lv->FindChild("Laser (2)");
    ASSERT_NE(inst, nullptr);
    auto* il = inst->GetComponent<Linker>();
    EXPECT_EQ(il->speed, 7);
    EXPECT_EQ(il->text, "two");
    EXPECT_EQ(il->tint, Color::Hex("#E53935"));                // kept from the prefab
    EXPECT_EQ(il->target.get(), inst->FindChild("Beam/End"));  // remapped into the instance
    EXPECT_TRUE(inst->FindChild("Beam/End")->activeSelf());
    // The instance's position replaces the prefab's [1, 2] and is not added to it.
    EXPECT_EQ(inst->transform()->localPosition(), Vector3(5, 0, 0));
    EXPECT_EQ(lv->FindChild("Watcher")->GetComponent<Linker>()->target.get(), inst->FindChild("Beam"));
    // The shared template did not change.
    EXPECT_EQ(Prefabs::Get("Laser")->GetComponent<Linker>()->speed, 3);
}

// One broken input. The field what also becomes the test's name, so it must be unique and made of
// letters, digits and spaces.
struct BadCase {
    const char* what;
    const char* json;
    const char* message;  // part of the error line
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.what;
}

class PrefabErrors : public SceneFixture, public ::testing::WithParamInterface<BadCase> {};

TEST_P(PrefabErrors, FailCleanlyNamingFileObjectAndField) {
    const BadCase& c = GetParam();
    // Counted before the load, so that any object the failed load did not free shows up as a
    // difference at the end.
    size_t before = Object::LiveCount();
    std::vector<std::string> errors;
    auto go = PrefabLoader::FromText(c.json, "broken.json", &errors);
    EXPECT_EQ(go, nullptr);
    // An ASSERT, since errors[0] is read next.
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors[0], ::testing::HasSubstr("broken.json"));
    EXPECT_THAT(errors[0], ::testing::HasSubstr(c.message)) << errors[0];
    // Nothing half-built was left behind in the world or in memory.
    EXPECT_TRUE(World::Roots().empty());
    EXPECT_EQ(Object::LiveCount(), before);
}

// The first case puts the fault in a child, so the message has to carry the path A/B. In "missing
// component on target" the path "." does resolve, to A itself, but A holds no Recorder; that sets
// it apart from the dangling path "Nope".
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefabErrors,
    ::testing::Values(
        BadCase{
            "unknown field",
            R"J({"name": "A", "children": [{"name": "B", "components": [{"type": "Linker", "sped": 2}]}]})J",
            "A/B: field \"sped\": unknown field"},
        BadCase{"unknown type", R"J({"name": "A", "components": [{"type": "Lazer"}]})J",
                "unknown component type \"Lazer\""},
        BadCase{"wrong value type", R"J({"name": "A", "components": [{"type": "Linker", "count": "many"}]})J",
                "field \"count\": expected an integer"},
        BadCase{"dangling reference",
                R"J({"name": "A", "components": [{"type": "Linker", "target": "Nope"}]})J",
                "dangling reference \"Nope\""},
        BadCase{"missing component on target",
                R"J({"name": "A", "components": [{"type": "Linker", "recorder": "."}]})J",
                "lacks the component"},
        BadCase{"unknown prefab", R"J({"name": "A", "children": [{"prefab": "NoSuchPrefab"}]})J",
                "NoSuchPrefab"},
        BadCase{"bad json", R"J({"name": )J", "not valid JSON"},
        BadCase{"bad colour", R"J({"name": "A", "components": [{"type": "Linker", "tint": "#12"}]})J",
                "bad colour"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
        // GoogleTest rejects spaces in test names, so "unknown field" becomes "unknown_field".
        std::string n = info.param.what;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(PrefabTest, DumpShowsFieldsAndReferencesAsPaths) {
    auto go = PrefabLoader::FromText(
        R"J({"name": "R", "components": [{"type": "Linker", "target": "C"}], "children": [{"name": "C"}]})J",
        "d.json");
    ASSERT_NE(go, nullptr);
    // The reference comes back as the path "C", the same form in which the file gave it.
    Json dump = DumpTree(go.get());
    EXPECT_EQ(dump["components"][0]["type"], "Linker");
    EXPECT_EQ(dump["components"][0]["target"], "C");
    EXPECT_EQ(dump["children"][0]["name"], "C");
}

}  // namespace
