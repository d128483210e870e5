/*
 * Shows the challenge cards and leads back home. Show switches the top bar, activates the object,
 * refreshes the cards and then registers ToHome as the back action; Hide waits a frame, while
 * ToHome deactivates the screen at once and asks Controller to prepare home.
 */
#include "menus/ChallengeButtonManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "flow/Controller.h"
#include "menus/HomeController.h"
#include "menus/ModeButton.h"
#include "services/SoundManager.h"

namespace zr {

ZR_REGISTER_COMPONENT(ChallengeButtonManager);

void ChallengeButtonManager::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("listButton", listButton);
    v.op("ToHome", this, &ChallengeButtonManager::ToHome);
}

void ChallengeButtonManager::Show() {
    if (Controller* app = Controller::Instance) {
        app->ShowTopLevelVariant();
        if (app->topUI) app->topUI->SetActive(true);
    }
    gameObject()->SetActive(true);
    for (const Ref<ModeButton>& card : listButton)
        if (card) card->SetUp();
    ScreenStack::Open(this, screen::home, [this] { ToHome(); });
}

void ChallengeButtonManager::Hide() {
    StartCoroutine(HideNextFrame());
}

// The caller's frame finishes with the screen still active; the next frame turns it off.
Coroutine ChallengeButtonManager::HideNextFrame() {
    co_await NextFrame{};
    gameObject()->SetActive(false);
}

void ChallengeButtonManager::ToHome() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    gameObject()->SetActive(false);
    if (Controller* app = Controller::Instance) app->PrepareHome(true);
}

}  // namespace zr
