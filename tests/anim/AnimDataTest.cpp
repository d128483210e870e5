// The game's animation data: every file in assets/anim reads without a problem, and the figures
// have what the game asks of them, in the sizes and poses the look of the game calls for.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/anim/AnimLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/anim/RigData.h"
#include "engine/anim/StickRig.h"
#include "engine/platform/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "engine/time/Time.h"
#include "support/SceneFixture.h"

using namespace zr;
using namespace zr::test;

namespace {

// The people's scale in a level, and how far below the rope their origin hangs.
constexpr float kPeopleScale = 0.18962f;
constexpr float kHangBelowRope = 0.4f;

class AnimDataTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        AnimLibrary::Clear();
    }
    void TearDown() override {
        AnimLibrary::Clear();
        SceneFixture::TearDown();
    }
    // A figure at the people's scale, at the origin.
    static StickRig* Figure(const std::string& rig) {
        GameObject* go = GameObject::Create(rig);
        go->transform()->setLocalScale({kPeopleScale, kPeopleScale, kPeopleScale});
        StickRig* r = go->AddComponent<StickRig>();
        r->setRig(rig);
        return r;
    }
};

TEST_F(AnimDataTest, EveryDataFileReadsCleanly) {
    int files = 0;
    const std::filesystem::path root = Paths::Asset("anim");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        // Names are paths under assets/anim without ".json" ("ui/Panel").
        std::string name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        SCOPED_TRACE(name);
        ++files;
        EXPECT_THAT(AnimLibrary::Check(name), testing::IsEmpty());
    }
    EXPECT_GT(files, 0);
}

TEST_F(AnimDataTest, FiguresHaveTheSkinsAndAnimationsTheGamePlays) {
    const struct {
        const char* rig;
        std::vector<const char*> animations;
    } figures[] = {
        {"Person", {"scare", "rope", "hop", "fall", "die", "dead", "happy"}},
        {"Hero", {"shooting", "rope", "idle", "lose", "shoot", "win"}},
    };
    // The shirt colours of skin1 to skin7 in the look of the game.
    const char* shirts[] = {"#E53935", "#1E88E5", "#43A047", "#FB8C00", "#8E24AA", "#FDD835", "#00ACC1"};
    for (const auto& f : figures) {
        SCOPED_TRACE(f.rig);
        std::shared_ptr<const RigData> rig = AnimLibrary::Rig(f.rig);
        ASSERT_TRUE(rig);
        for (const char* a : f.animations) EXPECT_TRUE(rig->FindAnimation(a)) << a;
        for (int i = 0; i < 7; ++i) {
            std::string skin = "skin" + std::to_string(i + 1);
            ASSERT_TRUE(rig->HasSkin(skin)) << skin;
            EXPECT_EQ(rig->Resolve({"shirt", {}}, skin), Color::Hex(shirts[i])) << skin;
        }
        EXPECT_EQ(rig->Resolve({"ink", {}}, "skin1"), Color::Hex("#1E2230"));
    }
}

TEST_F(AnimDataTest, HeadsAreTheirSizeAndSlidingHandsHoldTheRope) {
    for (const char* name : {"Person", "Hero"}) {
        SCOPED_TRACE(name);
        StickRig* rig = Figure(name);
        ASSERT_TRUE(rig->hasData());
        ASSERT_TRUE(rig->SetAnimation(0, "rope", true));
        rig->Advance(0.5f);
        // The head: the largest circle, 0.22 world units across.
        float head = 0;
        for (const auto& s : rig->Shapes())
            if (s.shape == RigPart::Shape::Circle) head = std::max(head, s.radius);
        EXPECT_NEAR(head * 2, 0.22f, 0.005f);
        // Sliding, both hands are at the rope, which runs kHangBelowRope above the figure's origin.
        for (const char* hand : {"foreArmB", "foreArmF"}) {
            Vector3 tip = rig->BoneTipWorld(hand);
            EXPECT_NEAR(tip.x, 0, 0.05f) << hand;
            EXPECT_NEAR(tip.y, kHangBelowRope, 0.03f) << hand;
        }
        // Waiting people wave with their arms up: hands above the head's centre.
        if (std::string(name) == "Person") {
            rig->SetAnimation(0, "scare", true);
            StickRig::BonePose headPose;
            for (float t : {0.0f, 0.2f, 0.4f}) {
                rig->Advance(t);
                // The head bone runs from the neck to the head's centre.
                ASSERT_TRUE(rig->LocalBone("head", headPose));
                EXPECT_GT(rig->BoneTipWorld("foreArmB").y, headPose.tip.y * kPeopleScale);
                EXPECT_GT(rig->BoneTipWorld("foreArmF").y, headPose.tip.y * kPeopleScale);
            }
        }
    }
}

TEST_F(AnimDataTest, TheDeadLieFlatAndGrey) {
    StickRig* rig = Figure("Person");
    rig->SetAnimation(0, "die", false);
    rig->Advance(2.0f);
    ASSERT_TRUE(rig->IsComplete());
    StickRig::BonePose torso;
    ASSERT_TRUE(rig->LocalBone("torso", torso));
    // Lying: the torso is horizontal.
    EXPECT_NEAR(std::fabs(std::cos(torso.angle * Mathf::Deg2Rad)), 1.0f, 0.02f);
    // Grey: the shirt (the widest stroke) has lost nearly all its colour.
    RigShape shirt;
    for (const auto& s : rig->Shapes())
        if (s.shape == RigPart::Shape::Stroke && s.width > shirt.width) shirt = s;
    float spread = std::max({shirt.color.r, shirt.color.g, shirt.color.b}) -
                   std::min({shirt.color.r, shirt.color.g, shirt.color.b});
    EXPECT_LT(spread, 0.12f) << shirt.color.ToHex();
    EXPECT_GT(rig->animationGrey(), 0.5f);
}

TEST_F(AnimDataTest, PrefabsNameTheirAnimationDataInFieldsAndCopiesPlayOnTheirOwn) {
    std::vector<std::string> errors;
    auto tmpl = PrefabLoader::FromText(R"({ "name": "Popup", "components": [
        { "type": "Animator", "controller": "PausePanel", "updateMode": "UnscaledTime" } ],
      "children": [ { "name": "Man", "components": [
        { "type": "StickRig", "rig": "Person", "skin": "skin3", "animation": "scare", "loop": true,
          "sortingLayer": "Front", "sortingOrder": 50 } ] } ] })",
                                       "Popup.json", &errors);
    ASSERT_TRUE(tmpl) << (errors.empty() ? "" : errors.front());
    GameObject* a = Instantiate(tmpl.get());
    GameObject* b = Instantiate(tmpl.get());
    Animator* animA = a->GetComponent<Animator>();
    Animator* animB = b->GetComponent<Animator>();
    ASSERT_TRUE(animA && animB);
    EXPECT_EQ(animA->updateMode(), AnimatorUpdateMode::UnscaledTime);
    EXPECT_TRUE(animA->IsInState("Open"));
    StickRig* man = a->FindChild("Man")->GetComponent<StickRig>();
    ASSERT_TRUE(man && man->hasData());
    EXPECT_EQ(man->CurrentAnimation(), "scare");
    EXPECT_TRUE(man->CurrentLoop());
    EXPECT_EQ(man->skin(), "skin3");
    EXPECT_EQ(man->sortingLayerName, "Front");
    EXPECT_EQ(man->sortingOrder, 50);

    Time::setTimeScale(0);
    Seconds(0.3);
    animA->SetBool("CloseToGame", true);
    Frame();
    EXPECT_TRUE(animA->IsInState("CloseToGame"));
    EXPECT_TRUE(animB->IsInState("Shown"));
    EXPECT_FALSE(animB->GetBool("CloseToGame"));
}

}  // namespace
