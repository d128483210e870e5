/*
 * Shows a titled message with a link and sends the player on to play now whichever button closes
 * it. SetUp stores the link before showing the panel; OpenLink hands it to MasterControl, then
 * shares Leave with OK.
 */
#include "menus/MessagePanel.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "menus/HomeController.h"
#include "services/MasterControl.h"

namespace zr {

ZR_REGISTER_COMPONENT(MessagePanel);

void MessagePanel::visit(FieldVisitor& v) {
    PanelInterface::visit(v);
    v.field("titleText", titleText);
    v.field("messageText", messageText);
    v.field("url", url);
    v.op("OpenLink", this, &MessagePanel::OpenLink);
    v.op("OK", this, &MessagePanel::OK);
}

void MessagePanel::SetUp(const TextKey& title, const TextKey& message, const std::string& link) {
    LanguageComponent::Show(titleText.get(), title);
    LanguageComponent::Show(messageText.get(), message);
    url = link;
    Active();
}

void MessagePanel::OpenLink() {
    if (MasterControl::Instance) MasterControl::Instance->OpenURL(url);
    Leave();
}

void MessagePanel::OK() {
    Leave();
}

void MessagePanel::Leave() {
    // The closing animation ends in ClosePanel, which plays on; without one it happens here.
    Deactive();
    // Without a closing animator Deactive has already made the object inactive, so isClosing reads
    // false and play starts here. With one the flag is set, and starting play here as well as in
    // ClosePanel would start it twice.
    if (!isClosing()) PlayNow();
}

void MessagePanel::ClosePanel() {
    gameObject()->SetActive(false);
    PlayNow();
}

void MessagePanel::PlayNow() {
    if (HomeController* home = HomeController::instance) home->OnClickPlayNowBtn();
}

}  // namespace zr
