#include "menus/MessageController.h"

#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "flow/Get3StarController.h"
#include "services/Analytics.h"
#include "services/LevelCatalogue.h"
#include "services/PrefKeys.h"

// The back key is switched in OnEnable and OnDisable rather than in the show and hide
// operations: the popup is also shown with its authored content by activating it (the "no
// advertisement" notice), and hidden by its closing animation or by a parent going away, and the
// key must follow every one of those.

namespace zr {

ZR_REGISTER_COMPONENT(MessageController);

void MessageController::visit(FieldVisitor& v) {
    PanelInterface::visit(v);
    v.field("titleText", titleText);
    v.field("messageText", messageText);
    v.field("messageTextPlain", messageTextPlain);
    v.field("okButton", okButton);
    v.field("okButton2", okButton2);
    v.field("playButton", playButton);
    v.field("playText", playText);
    v.field("shopButton", shopButton);
    v.field("skinPreview", skinPreview);
    v.field("listSkinSprite", listSkinSprite);
    v.field("playNormalMode", playNormalMode);
    v.op("OnClickOkButton", this, &MessageController::OnClickOkButton);
    v.op("PlayNormalMode", this, &MessageController::PlayNormalMode);
}

void MessageController::OnEnable() {
    // A message must be answered by its own button: the back key does nothing on it.
    ScreenStack::Open(this, screen::message, nullptr);
}

void MessageController::OnDisable() {
    Get3StarController* offer = Get3StarController::instance;
    if (offer && offer->gameObject() && offer->gameObject()->activeInHierarchy()) offer->isCountDown = true;
    ScreenStack::Close(this);
}

MessageController* MessageController::Shared() {
    Controller* app = Controller::Instance;
    MessageController* popup =
        app && app->messagePanel ? app->messagePanel->GetComponent<MessageController>() : nullptr;
    if (!popup) Log::Warning("UI: no message popup in the scene; a message is not shown");
    return popup;
}

TextKey MessageController::PlayLabel(int nextLevel) {
    return {"play_level_n", "PLAY\n<size=30>(LEVEL {0})</size>", {std::to_string(nextLevel)}};
}

void MessageController::Fill(const TextKey& title, const TextKey& message, bool rich) {
    LanguageComponent::Show(titleText.get(), title);
    Text* shown = rich ? messageText.get() : messageTextPlain.get();
    Text* other = rich ? messageTextPlain.get() : messageText.get();
    if (shown) {
        LanguageComponent::Show(shown, message);
        shown->gameObject()->SetActive(true);
    } else {
        Log::Warning("UI: message popup ", gameObject()->path(), " has no ", rich ? "rich" : "plain",
                     " message text; \"", LanguageComponent::Say(message), "\" is not shown");
    }
    if (other) other->gameObject()->SetActive(false);
    // Each form turns on what it uses from here.
    SetShown(okButton, false);
    SetShown(okButton2, false);
    SetShown(playButton, false);
    SetShown(shopButton, false);
    if (skinPreview) skinPreview->gameObject()->SetActive(false);
}

void MessageController::SetUp(const TextKey& title, const TextKey& message) {
    Fill(title, message, true);
    SetShown(okButton, true);
    Active();
}

void MessageController::SetUp(const TextKey& title, const TextKey& message, int skinId) {
    Fill(title, message, false);
    SetShown(okButton, true);
    const bool known = skinId >= 0 && skinId < static_cast<int>(listSkinSprite.size()) &&
                       listSkinSprite[static_cast<size_t>(skinId)];
    if (skinPreview && known) {
        skinPreview->sprite = listSkinSprite[static_cast<size_t>(skinId)];
        skinPreview->gameObject()->SetActive(true);
    } else if (!known) {
        Log::Warning("UI: no skin preview for skin ", skinId, " (", listSkinSprite.size(),
                     " pictures); the message shows without it");
    }
    Active();
}

void MessageController::SetUp(const TextKey& title, const TextKey& message, bool isChallenge) {
    if (!isChallenge) {
        SetUp(title, message);
        return;
    }
    Fill(title, message, true);
    const int current = PlayerPrefs::GetInt(PrefKeys::CurrentLevel(GameMode::Normal), 0);
    if (current >= LevelCatalogue::GetTotalLevel(GameMode::Normal)) {
        SetShown(okButton, true);
    } else {
        SetShown(okButton2, true);
        SetShown(playButton, true);
        LanguageComponent::Show(playText.get(), PlayLabel(current + 1));
    }
    Active();
}

void MessageController::OnClickOkButton() {
    Deactive();
}

void MessageController::PlayNormalMode() {
    // The buttons still take presses while the popup closes; play starts once.
    if (isClosing()) return;
    Deactive();
    Analytics::LogEvent("Click_PlayNormalMode");
    playNormalMode.Invoke();
}

void MessageController::ClosePanel() {
    gameObject()->SetActive(false);
}

}  // namespace zr
