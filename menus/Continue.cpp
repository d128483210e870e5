/*
 * Passes the button's action to the PausePanel that owns it; without one, nothing happens.
 */
#include "menus/Continue.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "flow/PausePanel.h"

namespace zr {

void Continue::Action() {
    if (PausePanel* panel = Owner<PausePanel>()) panel->OnClickContinueButton();
}

ZR_REGISTER_COMPONENT(Continue);

}  // namespace zr
