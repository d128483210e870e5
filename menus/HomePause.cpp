/*
 * Passes a press on to the pause panel that owns the button, if there is one.
 */
#include "menus/HomePause.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "flow/PausePanel.h"

namespace zr {

void HomePause::Action() {
    if (PausePanel* panel = Owner<PausePanel>()) panel->MoveToHome();
}

ZR_REGISTER_COMPONENT(HomePause);

}  // namespace zr
