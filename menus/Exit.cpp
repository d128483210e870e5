/*
 * Runs the quit dialog: SetUp shows it and registers Deactive as the back action, while Quit hands
 * over to the platform. Deactive starts the closing animation, and ClosePanel hides the object at
 * its end.
 */
#include "menus/Exit.h"

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "menus/PanelInterface.h"
#include "services/ScreenStack.h"

namespace zr {

ZR_REGISTER_COMPONENT(Exit);

void Exit::visit(FieldVisitor& v) {
    Panel::visit(v);
    v.op("Quit", this, &Exit::Quit);
    v.op("OnClose", this, &Exit::OnClose);
    v.op("ClosePanel", this, &Exit::ClosePanel);
}

void Exit::SetUp() {
    Active();
    // The callback holds a Ref and tests it, since back may arrive after the dialog is gone.
    Ref<Exit> self = this;
    ScreenStack::Open(this, screen::quit, [self] {
        if (self) self->Deactive();
    });
}

void Exit::Quit() {
    Log::Info("GAME: the player quits");
    Application::Quit();
}

void Exit::OnClose() {
    gameObject()->SetActive(false);
}

void Exit::Deactive() {
    // A dialog that is not active in the hierarchy skips the animator and is simply switched off.
    Animator* anim =
        gameObject()->activeInHierarchy() ? PanelInterface::ClosingAnimatorOf(gameObject()) : nullptr;
    if (anim)
        anim->SetBool("Close", true);
    else
        gameObject()->SetActive(false);
}

void Exit::ClosePanel() {
    gameObject()->SetActive(false);
}

}  // namespace zr
