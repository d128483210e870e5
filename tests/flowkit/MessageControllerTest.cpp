// The message popup from its prefab: each form shows only its parts, the buttons work when tapped,
// the back key is off while it shows, and closing it in front of the three-star offer resumes
// that offer's countdown instead.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "FlowkitFixture.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "flow/GameScenes.h"
#include "flow/Get3StarController.h"
#include "menus/MessageController.h"
#include "menus/MessageSandbox.h"
#include "services/ScreenStack.h"

namespace zr::test {
namespace {

// Names of the children of Card whose active state tells the forms apart. Shown() looks at these
// alone, so a part left out of the list is not covered by the form comparisons.
const char* const kParts[] = {"Message",          "MessagePlain",      "SkinPreview",      "MessageOkButton",
                              "MessageOkButton2", "MessagePlayButton", "MessageShopButton"};

// Builds a camera, a Controller and one hidden popup instance, with simulated input installed so
// the buttons can be pressed as a player would. The tests open the popup through SetUp or by
// activating it, let frames pass for its animation, and read the result through Shown and
// PopupShown.
class MessageControllerTest : public FlowkitFixture {
protected:
    void SetUp() override {
        FlowkitFixture::SetUp();
        Input::Install();
        MakeCamera();
        controller = GameObject::Create("Controller")->AddComponent<Controller>();
        GameObject* go = Prefabs::Instantiate("MessagePopup");
        // A fatal failure during SetUp makes gtest skip the test body, so the tests can use popup
        // without checking it again.
        ASSERT_TRUE(go);
        popup = go->GetComponent<MessageController>();
        ASSERT_TRUE(popup);
    }
    GameObject* Part(const std::string& name) { return popup->gameObject()->FindChild("Card/" + name); }
    // A part missing from the prefab counts as hidden, so it shows up as a difference between sets
    // and not as a null dereference.
    std::set<std::string> Shown() {
        std::set<std::string> out;
        for (const char* p : kParts)
            if (GameObject* go = Part(p); go && go->activeSelf()) out.insert(p);
        return out;
    }
    // Presses and releases the pointer on a shown element, a frame each.
    void Tap(const std::string& part) {
        Vector2 at;
        // A failed assertion here leaves only Tap, and the calling test runs on. The streamed name
        // tells which element had no screen point.
        ASSERT_TRUE(Input::ScreenPointOf(Part(part), at)) << part;
        Input::SimulatePointerDown(at);
        Frame();
        Input::SimulatePointerUp(at);
        Frame();
    }
    bool PopupShown() const { return popup->gameObject()->activeSelf(); }

    Controller* controller = nullptr;
    MessageController* popup = nullptr;
};

// One popup goes through all the forms in turn, so every step also proves that the parts of the
// form before it are switched off again.
TEST_F(MessageControllerTest, EachFormShowsOnlyItsParts) {
    EXPECT_FALSE(PopupShown()) << "the prefab starts hidden";

    popup->SetUp("Message", "Not enough coin");
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(popup->titleText->text, "Message");
    EXPECT_EQ(popup->messageText->text, "Not enough coin");
    EXPECT_EQ(Shown(), (std::set<std::string>{"Message", "MessageOkButton"}));

    // The 2 is an index into listSkinSprite, as the sprite comparison below shows. The calls that
    // pass true get the play form instead.
    popup->SetUp("FREE TRIAL STARTED",
                 "CONGRATULATION!\nYou just received a special theme for FREE for 10 minutes", 2);
    EXPECT_EQ(Shown(), (std::set<std::string>{"MessagePlain", "SkinPreview", "MessageOkButton"}));
    EXPECT_FALSE(popup->messageTextPlain->richText);
    // Checked before the comparison, because two null sprites would also compare equal.
    ASSERT_TRUE(popup->skinPreview->sprite);
    EXPECT_EQ(popup->skinPreview->sprite, popup->listSkinSprite.at(2));

    // Stored before SetUp, which builds the label from it. The label names the level after the
    // stored value, so 7 gives LEVEL 8.
    PlayerPrefs::SetInt("CurrentLevel", 7);
    popup->SetUp("HARDEST CHALLENGE", "FINISH 20 LEVELS IN NORMAL MODE\nTO PLAY THIS MODE", true);
    EXPECT_EQ(Shown(), (std::set<std::string>{"Message", "MessageOkButton2", "MessagePlayButton"}));
    EXPECT_EQ(popup->playText->text, "PLAY\n<size=30>(LEVEL 8)</size>");

    // Every normal level reached: nothing left to play, only OK.
    PlayerPrefs::SetInt("CurrentLevel", 120);
    popup->SetUp("LIMIT CHALLENGE", "FINISH 60 LEVELS IN NORMAL MODE\nTO PLAY THIS MODE", true);
    EXPECT_EQ(Shown(), (std::set<std::string>{"Message", "MessageOkButton"}));

    // Index 99 has no preview. The popup must still open with its text and OK button, drop only
    // the picture and log the index.
    LogCapture log;
    popup->SetUp("FREE TRIAL STARTED", "CONGRATULATION!", 99);
    EXPECT_EQ(Shown(), (std::set<std::string>{"MessagePlain", "MessageOkButton"}));
    EXPECT_TRUE(log.contains("UI: no skin preview for skin 99"));
}

// Ties the popup's place on the screen stack to its visibility, first through SetUp and an
// animated close, then through bare activation and an immediate close.
TEST_F(MessageControllerTest, TheBackKeyDoesNothingWhileShownAndWorksOnceHidden) {
    popup->SetUp("OOPS!", "This feature is coming soon!!!");
    EXPECT_EQ(ScreenStack::Top(), screen::message);
    Input::SimulateKeyTap(KeyCode::Escape);
    Frame();
    EXPECT_TRUE(PopupShown()) << "the back key leaves a message alone";
    // Gives the opening animation time to finish before the button is tapped.
    Seconds(0.4);
    Tap("MessageOkButton");
    EXPECT_TRUE(PopupShown()) << "closes through its animation";
    // Tap itself used only two frames, too few for the closing animation. This wait lets it run to
    // its end, where the popup hides and leaves the stack.
    Seconds(0.3);
    EXPECT_FALSE(PopupShown());
    EXPECT_NE(ScreenStack::Top(), screen::message);

    // Shown with its authored content by activation alone, and hidden at once.
    popup->gameObject()->SetActive(true);
    // No SetUp was called and no frame has run, so activation by itself must have put the screen
    // on the stack.
    EXPECT_EQ(ScreenStack::Top(), screen::message);
    // Called directly, ClosePanel skips the closing animation, so the popup is hidden before
    // another frame runs.
    popup->ClosePanel();
    EXPECT_FALSE(PopupShown());
    EXPECT_NE(ScreenStack::Top(), screen::message);
}

TEST_F(MessageControllerTest, ClosingInFrontOfTheThreeStarOfferResumesItsCountdown) {
    GameObject* offerObject = GameObject::Create("Get3Star");
    auto* offer = offerObject->AddComponent<Get3StarController>();
    // The popup is never handed the offer in this test, so the static instance has to point at it
    // before the popup closes.
    ASSERT_EQ(Get3StarController::instance, offer);
    // The offer has stopped its countdown for an advertisement.
    offer->isCountDown = false;

    popup->SetUp("MESSAGE", "Please check your connection!!!");
    Seconds(0.4);
    popup->OnClickOkButton();
    Seconds(0.3);
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(offer->isCountDown);

    // Once the offer has closed, the popup leaves the countdown alone.
    offerObject->SetActive(false);
    // The first half left the flag true. Without this reset the last check could not show that the
    // popup left it alone.
    offer->isCountDown = false;
    popup->SetUp("MESSAGE", "Please check your connection!!!");
    popup->ClosePanel();
    EXPECT_FALSE(offer->isCountDown);
}

// Checks that one press gives one call of the event and one analytics record, even when the button
// is pressed again during the closing animation.
TEST_F(MessageControllerTest, ThePlayButtonClosesRecordsAndStartsPlay) {
    int played = 0;
    popup->playNormalMode.AddListener([&] { ++played; });
    PlayerPrefs::SetInt("CurrentLevel", 3);
    popup->SetUp("HURRY UP! CHALLENGE", "FINISH 40 LEVELS IN NORMAL MODE\nTO PLAY THIS MODE", true);
    Seconds(0.4);
    // The two taps take four frames together, so the second one arrives while the closing popup is
    // still on screen.
    Tap("MessagePlayButton");
    Tap("MessagePlayButton");
    EXPECT_EQ(played, 1) << "a second press while closing starts nothing";
    EXPECT_EQ(Analytics::Count("Click_PlayNormalMode"), 1);
    Seconds(0.3);
    EXPECT_FALSE(PopupShown());
    // Checked again once the popup is hidden, so the end of the animation must not raise the event
    // a second time.
    EXPECT_EQ(played, 1);
}

class MessageSandboxTest : public FlowkitFixture {};

TEST_F(MessageSandboxTest, TheSandboxSceneShowsEveryFormCleanly) {
    // Starts before the scene loads, so messages from loading are checked together with those from
    // showing the forms.
    LogCapture log;
    ASSERT_TRUE(GameScenes::LoadNamed("message_sandbox"));
    auto* popup = World::FindObjectOfType<MessageController>(true);
    auto* sandbox = World::FindObjectOfType<MessageSandbox>();
    ASSERT_TRUE(popup && sandbox);
    sandbox->period = 0;
    for (int form = 0; form < MessageSandbox::kForms; ++form) {
        sandbox->ShowForm(form);
        Frames(20);
        EXPECT_TRUE(popup->gameObject()->activeSelf()) << form;
        EXPECT_TRUE(Shot()) << form;
    }
    for (const char* prefix : {"LOAD:", "ANIM:", "RENDER:", "UI:", "SCENE: no"})
        EXPECT_FALSE(log.contains(prefix)) << log.text();
}

}  // namespace
}  // namespace zr::test
