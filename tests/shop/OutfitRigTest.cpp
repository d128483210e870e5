// Outfits on a stick rig: an outfit's colours win over the skin's for the roles it names and leave
// the others to the skin, its "under" parts are drawn behind the figure and its "over" parts in
// front, and a figure asked to wear an outfit its rig lacks wears none (reported).

#include <gtest/gtest.h>

#include "engine/anim/AnimLibrary.h"
#include "engine/anim/StickRig.h"
#include "engine/scene/GameObject.h"
#include "support/ProblemLog.h"
#include "support/SceneFixture.h"

using namespace zr;
using namespace zr::test;

namespace {

class OutfitRigTest : public SceneFixture {
protected:
    void TearDown() override {
        AnimLibrary::Clear();
        SceneFixture::TearDown();
    }
};

TEST_F(OutfitRigTest, AnOutfitRecoloursItsRolesAndDrawsBehindAndInFront) {
    std::vector<std::string> errors;
    ASSERT_TRUE(AnimLibrary::AddFromText("T.Outfits", R"({ "kind": "rig",
        "colors": { "ink": "#000000", "legs": "#000000" },
        "skins": { "skin1": { "shirt": "#FF0000" }, "skin2": { "shirt": "#0000FF" } },
        "bones": [ { "name": "root" }, { "name": "torso", "parent": "root", "angle": 90, "length": 1 } ],
        "parts": [ { "bone": "torso", "width": 0.2, "color": "legs" }, { "bone": "torso", "width": 0.3, "color": "shirt" } ],
        "outfits": { "cape": { "colors": { "legs": "#00FF00", "cloth": "#FFFF00" },
                               "under": [ { "bone": "torso", "width": 0.5, "color": "cloth" } ],
                               "over": [ { "bone": "torso", "shape": "circle", "radius": 0.1, "color": "shirt" } ] } } })",
                                         &errors))
        << (errors.empty() ? "" : errors[0]);
    GameObject go("Figure");
    StickRig* rig = go.AddComponent<StickRig>();
    rig->setRig("T.Outfits");
    ASSERT_TRUE(rig->SetSkin("skin2"));
    EXPECT_EQ(rig->LocalShapes().size(), 2u);

    ASSERT_TRUE(rig->SetOutfit("cape"));
    std::vector<RigShape> shapes = rig->LocalShapes();
    ASSERT_EQ(shapes.size(), 4u);
    EXPECT_FLOAT_EQ(shapes[0].width, 0.5f);  // the cape, behind
    EXPECT_EQ(shapes[0].color, Color(1, 1, 0, 1));
    EXPECT_EQ(shapes[1].color, Color(0, 1, 0, 1));  // the outfit's legs
    EXPECT_EQ(shapes[2].color, Color(0, 0, 1, 1));  // the skin's shirt stays
    EXPECT_EQ(shapes[3].shape, RigPart::Shape::Circle);
    EXPECT_EQ(shapes[3].color, Color(0, 0, 1, 1));

    ProblemLog problems;
    EXPECT_FALSE(rig->SetOutfit("crown"));
    EXPECT_EQ(rig->outfit(), "");
    EXPECT_EQ(rig->LocalShapes().size(), 2u);
    EXPECT_FALSE(problems.lines.empty());
}

TEST_F(OutfitRigTest, AnOutfitRoleNoColourGivesIsReported) {
    std::vector<std::string> errors;
    AnimLibrary::AddFromText("T.BadOutfit", R"({ "kind": "rig", "colors": { "ink": "#000000" },
        "bones": [ { "name": "root" } ],
        "parts": [ { "bone": "root", "color": "ink" } ],
        "outfits": { "hat": { "over": [ { "bone": "root", "color": "felt" } ] } } })",
                             &errors);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("felt"), std::string::npos) << errors[0];
}

}  // namespace
