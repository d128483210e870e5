/*
 * Announces a newly opened chapter and leads into its first level. Enabling the object does the
 * real work: it resets the per-showing flags, records the chapter's state and fills in the texts.
 * After that the start button, the end of an advertisement and ClosePanel all lead to StartNext,
 * where levelStarted_ lets the first through and turns the rest away. The advertisement path goes
 * through isWaiting, which LateUpdate polls until the message popup is gone.
 */
#include "flow/NotiNextChapter.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "flow/ChapterProgression.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "menus/HomeController.h"
#include "menus/MessageController.h"
#include "objects/EffectController.h"
#include "services/Analytics.h"
#include "services/LanguageComponent.h"
#include "services/LevelCatalogue.h"
#include "services/MasterControl.h"
#include "services/PrefInfo1.h"
#include "services/SoundManager.h"

namespace zr {

ZR_REGISTER_COMPONENT(NotiNextChapter);

namespace {

// Null when the controller, its message panel or the component is absent; both callers treat that
// as no popup to show or wait for.
MessageController* ThanksPopup() {
    Controller* app = Controller::Instance;
    return app && app->messagePanel ? app->messagePanel->GetComponent<MessageController>() : nullptr;
}

}  // namespace

void NotiNextChapter::visit(FieldVisitor& v) {
    PanelInterface::visit(v);
    v.field("chap", chap);
    v.field("currentChapterTmp", currentChapterTmp);
    v.field("nextChapterTmp", nextChapterTmp);
    v.field("starTmp", starTmp);
    v.field("donateBtn", donateBtn);
    v.op("OnClickStartNowBtn", this, &NotiNextChapter::OnClickStartNowBtn);
    v.op("WatchAd", this, &NotiNextChapter::WatchAd);
    v.op("OnClose", this, &NotiNextChapter::OnClose);
}

void NotiNextChapter::Active() {
    PanelInterface::Active();
    ScreenStack::Open(this, screen::endchapter, Controller::HomeAction());
}

void NotiNextChapter::OnEnable() {
    // Both flags belong to one showing. Left set from an earlier one, levelStarted_ would block
    // the start and isWaiting would press the button by itself.
    levelStarted_ = false;
    isWaiting = false;
    PrefInfo1::Instance()->SetChapterState(chap);
    ScreenStack::Open(this, screen::endchapter, Controller::HomeAction());
    // With no game controller the level is taken from chap: for chap 2 it is the last level of
    // chapter 1, so the texts name chapters 1 and 2.
    int level = GameController::instance ? GameController::instance->currentLevel
                                         : LevelCatalogue::LastLevelOf(chap - 1);
    int f = LevelCatalogue::ChapterOf(level);
    LanguageComponent::Show(
        currentChapterTmp.get(),
        {"next_chapter_finished", "You've finished <color=#1FBD3A>CHAPTER {0}</color>", {std::to_string(f)}});
    LanguageComponent::Show(
        nextChapterTmp.get(),
        {"next_chapter_welcome", "Welcome to <color=#1FBD3A>CHAPTER {0}</color>", {std::to_string(f + 1)}});
    LanguageComponent::Show(starTmp.get(),
                            std::to_string(ChapterProgression::GetStarInChaper(chap - 1)) + "/36");
}

// The flag is set before the call, so a second arrival during or after it does nothing. Without a
// home controller the showing still counts as started.
void NotiNextChapter::StartNext() {
    if (levelStarted_) return;
    levelStarted_ = true;
    if (HomeController* home = HomeController::instance) home->ActiveLevel();
}

void NotiNextChapter::OnClickStartNowBtn() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    if (EffectController::instance) EffectController::instance->ClearFireWorkEndChapter();
    Deactive();
    StartNext();
}

// The callback may come after the notice is destroyed, so it holds a Ref and tests it first.
// Without an advertisement service nothing happens and the notice stays open.
void NotiNextChapter::WatchAd() {
    Analytics::LogEvent("CLICK_DONATE_BUTTON");
    MasterControl* ads = MasterControl::Instance;
    if (!ads) return;
    Ref<NotiNextChapter> self = this;
    ads->ShowRewardedAd([self](bool watched) {
        if (!self) return;
        if (watched)
            if (MessageController* popup = ThanksPopup())
                popup->SetUp({"message", "MESSAGE"}, {"donate_thanks", "Thank you for supporting us\n<3"});
        // Set whether or not the advertisement was watched to the end, so the player goes on to
        // the level either way; the thanks are for a full watch.
        self->isWaiting = true;
    });
}

// Holds the start back while the popup is visible, then acts as if the start button had been
// pressed. The flag is cleared first so that this happens once.
void NotiNextChapter::LateUpdate() {
    if (!isWaiting) return;
    MessageController* popup = ThanksPopup();
    if (popup && popup->gameObject()->activeInHierarchy()) return;
    isWaiting = false;
    OnClickStartNowBtn();
}

void NotiNextChapter::ClosePanel() {
    gameObject()->SetActive(false);
    // The start button already started the level: the end of the closing animation does not
    // start it a second time.
    StartNext();
}

// Hides the notice without starting a level, unlike ClosePanel.
void NotiNextChapter::OnClose() {
    gameObject()->SetActive(false);
}

}  // namespace zr
