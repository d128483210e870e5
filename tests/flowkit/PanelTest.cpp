// The panel bases: a popup with the shared popup animation closes through it and ends in
// ClosePanel; one without an animator, and a plain panel, just hide.

#include <gtest/gtest.h>

#include "FlowkitFixture.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "menus/Panel.h"
#include "menus/PanelInterface.h"

namespace zr::test {
namespace {

// A popup that counts the calls that end its closing animation.
class CountingPopup : public PanelInterface {
    ZR_COMPONENT(CountingPopup)
public:
    int closed = 0;
    void ClosePanel() override { ++closed; }
};

class PanelTest : public FlowkitFixture {
protected:
    // A popup object with a card child, as the shared animation expects, optionally animated.
    CountingPopup* MakePopup(bool animated, AnimatorUpdateMode mode = AnimatorUpdateMode::Normal) {
        GameObject* go = GameObject::Create("Popup");
        go->SetActive(false);
        GameObject::Create("Card", go);
        go->AddComponent<CanvasGroup>();
        if (animated) {
            auto* anim = go->AddComponent<Animator>();
            anim->setController("PopupPanel");
            anim->setUpdateMode(mode);
        }
        return go->AddComponent<CountingPopup>();
    }
    static float CardScale(Component* c) {
        return c->gameObject()->FindChild("Card")->transform()->localScale().x;
    }
    static float Alpha(Component* c) { return c->GetComponent<CanvasGroup>()->alpha; }
};

TEST_F(PanelTest, AnAnimatedPopupClosesThroughItsAnimationAndEndsInClosePanel) {
    CountingPopup* popup = MakePopup(true);
    GameObject* go = popup->gameObject();
    popup->SetUp();
    EXPECT_TRUE(go->activeSelf());
    EXPECT_LT(Alpha(popup), 0.01f) << "fades in from clear";
    Seconds(0.4);
    EXPECT_NEAR(CardScale(popup), 1.0f, 1e-4);
    EXPECT_NEAR(Alpha(popup), 1.0f, 1e-4);

    popup->Deactive();
    EXPECT_TRUE(go->activeSelf()) << "the closing animation plays first";
    Seconds(0.1);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(popup->closed, 0);
    EXPECT_LT(Alpha(popup), 1.0f);
    Seconds(0.15);
    EXPECT_EQ(popup->closed, 1);
    EXPECT_FALSE(go->activeSelf()) << "the animation hides the popup after ClosePanel";

    // Shown again, it opens afresh and closes again the same way.
    popup->Active();
    Seconds(0.4);
    EXPECT_NEAR(Alpha(popup), 1.0f, 1e-4);
    EXPECT_NEAR(CardScale(popup), 1.0f, 1e-4);
    popup->Deactive();
    Seconds(0.3);
    EXPECT_EQ(popup->closed, 2);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(PanelTest, APopupInterruptedHalfwayOpensCleanly) {
    CountingPopup* popup = MakePopup(true);
    popup->Active();
    Frames(3);
    popup->gameObject()->SetActive(false);
    popup->Active();
    Seconds(0.4);
    EXPECT_NEAR(Alpha(popup), 1.0f, 1e-4);
    EXPECT_NEAR(CardScale(popup), 1.0f, 1e-4);

    // Shown again while it closes: it opens again and stays.
    popup->Deactive();
    Frames(3);
    EXPECT_TRUE(popup->isClosing());
    popup->SetUp();
    EXPECT_FALSE(popup->isClosing());
    Seconds(0.5);
    EXPECT_EQ(popup->closed, 0);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_NEAR(Alpha(popup), 1.0f, 1e-4);
}

TEST_F(PanelTest, AnUnscaledPopupClosesWhileTheGameIsPaused) {
    CountingPopup* popup = MakePopup(true, AnimatorUpdateMode::UnscaledTime);
    popup->Active();
    Time::setTimeScale(0);
    Seconds(0.3);
    popup->Deactive();
    Seconds(0.3);
    EXPECT_EQ(popup->closed, 1);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST_F(PanelTest, WithoutAClosingAnimatorAPanelJustHides) {
    CountingPopup* plain = MakePopup(false);
    plain->SetUp();
    EXPECT_TRUE(plain->gameObject()->activeSelf());
    plain->Deactive();
    EXPECT_FALSE(plain->gameObject()->activeSelf());
    EXPECT_EQ(plain->closed, 0);

    // An animator whose data has no "Close" flag cannot close the popup, so it hides at once.
    CountingPopup* other = MakePopup(false);
    other->gameObject()->AddComponent<Animator>()->setController("Star");
    other->Active();
    Frame();
    other->Deactive();
    EXPECT_FALSE(other->gameObject()->activeSelf());

    GameObject* go = GameObject::Create("Settings");
    go->SetActive(false);
    Panel* panel = go->AddComponent<Panel>();
    panel->SetUp();
    EXPECT_TRUE(go->activeSelf());
    panel->Deactive();
    EXPECT_FALSE(go->activeSelf());
}

}  // namespace
}  // namespace zr::test
