// Creation, activation, the frame order and destruction as the game relies on them.

#include <gmock/gmock.h>

#include "TestComponents.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "engine/time/Coroutine.h"
#include "support/SceneFixture.h"

using namespace zr;
using namespace zr::test;
using ::testing::ElementsAre;

namespace {

// Most tests compare the whole journal, so it has to be empty at the start of each.
class LifecycleTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Journal().clear();
    }
};

// A component that logs a coroutine's progress and a delayed call, to pin the frame order.
class FrameProbe : public Recorder {
    ZR_COMPONENT(FrameProbe)
public:
    // Recorder::Start is called first so that the Start entry is still logged. The coroutine's
    // first leg only suspends, and a call delayed by zero seconds still waits for the next frame,
    // so both first show up in the second frame.
    void Start() override {
        Recorder::Start();
        StartCoroutine(Routine());
        Invoke("Ping", 0.0f);
    }
    Coroutine Routine() {
        for (;;) {
            co_await NextFrame{};
            log("Coroutine");
        }
    }
};

TEST_F(LifecycleTest, OneFrameRunsItsPhasesInOrder) {
    auto* go = GameObject::Create("P");
    go->AddComponent<FrameProbe>();
    // Hooks belong to the FrameLoop and not to an object, so their ids are kept in order to remove
    // them below.
    int hook = FrameLoop::AddHook(FrameLoop::Stage::Physics, [] { Journal().push_back("P:Physics"); });
    int render = FrameLoop::AddHook(FrameLoop::Stage::Render, [] { Journal().push_back("P:Render"); });
    Frame();  // Start; 1/60 s is less than a fixed step, so no FixedUpdate yet
    Journal().clear();
    // Two frames add up to about 0.033 s, which is past the fixed step of 0.02 s, so exactly one
    // FixedUpdate runs here.
    Frame();
    FrameLoop::RemoveHook(hook);
    FrameLoop::RemoveHook(render);
    EXPECT_THAT(Journal(), ElementsAre("P:FixedUpdate", "P:Physics", "P:Update", "P:Coroutine", "P:Ping",
                                       "P:LateUpdate", "P:Render"));
}

// The tree is walked parent first, then children in the order they were added. Each component gets
// its Awake and OnEnable together before the next one is touched, so a1 is already enabled when a2
// wakes.
TEST_F(LifecycleTest, CreationRunsAwakeAndEnableInSceneOrderThenStartNextFrame) {
    auto root = std::make_unique<GameObject>("Root");
    root->AddComponent<Recorder>()->label = "root";
    auto* a = root->AddChild(std::make_unique<GameObject>("A"));
    a->AddComponent<Recorder>()->label = "a1";
    a->AddComponent<Recorder>()->label = "a2";
    auto* b = root->AddChild(std::make_unique<GameObject>("B"));
    b->AddComponent<Recorder>()->label = "b";
    // Nothing is logged while the tree is being built; joining the world wakes all of it in this
    // one call.
    World::AddRoot(std::move(root));
    EXPECT_THAT(Journal(), ElementsAre("root:Awake", "root:OnEnable", "a1:Awake", "a1:OnEnable", "a2:Awake",
                                       "a2:OnEnable", "b:Awake", "b:OnEnable"));
    Journal().clear();
    // Leaves only the Start entries to compare in the next frame.
    for (auto* r : World::FindObjectsOfType<Recorder>()) r->quietFrames = true;
    Frame();
    EXPECT_THAT(Journal(), ElementsAre("root:Start", "a1:Start", "a2:Start", "b:Start"));
}

// The copy wakes inside Instantiate and is switched off before any frame. Its Recorders are not
// quiet, so a Start or Update in the three frames would appear in the journal.
TEST_F(LifecycleTest, TemplateDeactivatedAtCreationLeavesNoTrace) {
    auto tmpl = std::make_unique<GameObject>("Level");
    tmpl->AddComponent<Recorder>()->label = "map";
    tmpl->AddChild(std::make_unique<GameObject>("Child"))->AddComponent<Recorder>()->label = "child";
    GameObject* copy = Instantiate(tmpl.get());
    copy->SetActive(false);
    Frames(3);
    EXPECT_THAT(Journal(), ElementsAre("map:Awake", "map:OnEnable", "child:Awake", "child:OnEnable",
                                       "map:OnDisable", "child:OnDisable"));
    // The copy still exists, but components on inactive objects are not counted as live.
    EXPECT_EQ(World::LiveComponentCount(), 0u);
    // The template itself never joined the world.
    EXPECT_FALSE(tmpl->inWorld());
    EXPECT_FALSE(tmpl->GetComponent<Recorder>()->awoken());
}

// OnEnable and OnDisable follow the combined state of object and component, not each switch.
// Deactivating the object while the component is already disabled logs nothing, and enabling the
// component on an inactive object waits for SetActive(true).
TEST_F(LifecycleTest, EnableAndDisableAlwaysPairAcrossActivationAndComponentSwitches) {
    auto* go = GameObject::Create("X");
    auto* r = go->AddComponent<Recorder>();
    r->quietFrames = true;
    Frame();
    r->setEnabled(false);
    go->SetActive(false);
    r->setEnabled(true);  // inactive object: no OnEnable yet
    go->SetActive(true);
    go->SetActive(true);  // no change, no call
    // The component is enabled at this point, so destruction logs OnDisable before OnDestroy.
    GameObject::Destroy(go);
    Frame();
    EXPECT_THAT(Journal(), ElementsAre("X:Awake", "X:OnEnable", "X:Start", "X:OnDisable", "X:OnEnable",
                                       "X:OnDisable", "X:OnDestroy"));
}

TEST_F(LifecycleTest, ActivationCascadesThroughTheSubtreeRespectingOwnFlags) {
    auto* root = GameObject::Create("Root");
    auto* mid = GameObject::Create("Mid", root);
    auto* leaf = GameObject::Create("Leaf", mid);
    auto* off = GameObject::Create("Off", mid);
    off->SetActive(false);  // inactive from the start: never awoken yet
    // The first three wake as the component is added, while the one on Off stays asleep. The
    // journal is cleared next to drop those entries.
    for (GameObject* g : {root, mid, leaf, off}) g->AddComponent<Recorder>()->quietFrames = true;
    Journal().clear();

    root->SetActive(false);
    // Off is missing because it was never enabled and so has nothing to disable.
    EXPECT_THAT(Journal(), ElementsAre("Root:OnDisable", "Mid:OnDisable", "Leaf:OnDisable"));
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(leaf->activeSelf());
    Journal().clear();
    root->SetActive(true);
    // Waking happens once: reactivation brings OnEnable but no second Awake.
    EXPECT_THAT(Journal(), ElementsAre("Root:OnEnable", "Mid:OnEnable", "Leaf:OnEnable"));
    EXPECT_FALSE(off->activeInHierarchy());
    // An object first activated later gets its Awake then.
    Journal().clear();
    off->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("Off:Awake", "Off:OnEnable"));
}

TEST_F(LifecycleTest, StartWaitsForActivityAndUpdateBeginsTheFrameAfterEnabling) {
    auto* go = GameObject::Create("S");
    auto* r = go->AddComponent<Recorder>();
    go->SetActive(false);  // disabled before its first frame: no Start
    Frames(2);
    EXPECT_FALSE(r->started());
    EXPECT_EQ(r->updates, 0);
    go->SetActive(true);
    EXPECT_EQ(r->updates, 0);
    // Start and the first Update both run in this one frame.
    Frame();
    EXPECT_TRUE(r->started());
    EXPECT_EQ(r->updates, 1);
    // Start is the only Recorder event that begins with S, so this prefix leaves out Awake,
    // OnEnable and the rest.
    EXPECT_THAT(JournalOf("S:S"), ElementsAre("S:Start"));
}

// Destroys its target (and itself) from Update, and deactivates another object mid-frame.
class Destroyer : public Component {
    ZR_COMPONENT(Destroyer)
public:
    Ref<GameObject> victim, deactivate;
    // Destroy only marks its target until the frame ends, so this component can go on running
    // after its victim and even its own object have been handed over.
    void Update() override {
        GameObject::Destroy(victim.get());
        if (deactivate) deactivate->SetActive(false);
        GameObject::Destroy(gameObject());
    }
};

// The Destroyer's object is created first, so its Update comes before the Recorders' turn.
// SetActive(false) acts at once and Destroy does not, which is why Other:OnDisable comes before
// Victim:OnDisable although the victim was destroyed first.
TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndSafeMidDispatch) {
    auto* a = GameObject::Create("A");
    auto* victim = GameObject::Create("Victim");
    auto* other = GameObject::Create("Other");
    auto* d = a->AddComponent<Destroyer>();
    auto* vr = victim->AddComponent<Recorder>();
    auto* orr = other->AddComponent<Recorder>();
    vr->quietFrames = orr->quietFrames = true;
    d->victim = victim;
    d->deactivate = other;
    // A raw pointer could not show that the object is gone; the Ref turns false.
    Ref<GameObject> victimRef = victim;
    Journal().clear();
    Frame();  // Start, then the Destroyer's first Update
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(GameObject::Find("A"));
    EXPECT_THAT(Journal(), ElementsAre("Victim:Start", "Other:Start", "Other:OnDisable", "Victim:OnDisable",
                                       "Victim:OnDestroy"));
    // The deactivated object got no Update after its OnDisable in that frame.
    int otherUpdates = orr->updates;
    Frame();
    EXPECT_EQ(orr->updates, otherUpdates);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheRest) {
    auto* go = GameObject::Create("C");
    auto* keep = go->AddComponent<Recorder>();
    auto* drop = go->AddComponent<Linker>();
    keep->quietFrames = true;
    GameObject::Destroy(drop);
    EXPECT_EQ(go->GetComponent<Linker>(), nullptr);  // hidden at once, freed at the frame's end
    Frame();
    EXPECT_EQ(go->components().size(), 2u);
    EXPECT_EQ(go->GetComponent<Recorder>(), keep);
}

// The pattern game managers use: the first instance registers, a later one removes itself.
struct Manager : Component {
    ZR_COMPONENT(Manager)
public:
    static inline Manager* Instance = nullptr;
    // Destruction is deferred, so the early return is what keeps a duplicate from replacing the
    // registered instance.
    void Awake() override {
        if (Instance && Instance != this) {
            GameObject::Destroy(gameObject());
            return;
        }
        Instance = this;
    }
    // A duplicate also gets this call at the end of its frame. Without the comparison it would
    // clear the pointer to the instance that won.
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

TEST_F(LifecycleTest, SingleInstanceFirstCreatedWinsAndResets) {
    auto* first = GameObject::Create("M1")->AddComponent<Manager>();
    GameObject::Create("M2")->AddComponent<Manager>();
    // M2 asked for its own destruction in Awake; this frame carries it out.
    Frame();
    EXPECT_EQ(Manager::Instance, first);
    EXPECT_EQ(World::FindObjectsOfType<Manager>().size(), 1u);
    // Resetting the world destroys M1, whose OnDestroy clears the static pointer. Otherwise it
    // would dangle into later tests.
    FrameLoop::ResetWorld();
    EXPECT_EQ(Manager::Instance, nullptr);
}

// Records events in its own list, so the test can tell which of two objects received them.
struct Focus : Component {
    ZR_COMPONENT(Focus)
public:
    std::vector<std::string> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
};

TEST_F(LifecycleTest, ApplicationEventsReachEnabledComponents) {
    auto* a = GameObject::Create("A")->AddComponent<Focus>();
    auto* b = GameObject::Create("B")->AddComponent<Focus>();
    b->gameObject()->SetActive(false);
    // Both events are delivered during the call, with no frame in between.
    World::SendApplicationPause(true);
    World::SendApplicationFocus(false);
    EXPECT_THAT(a->seen, ElementsAre("pause", "blur"));
    EXPECT_TRUE(b->seen.empty());
}

}  // namespace
