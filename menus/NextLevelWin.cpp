/*
 * Hands the press to the win panel's OnNextLevelButton, and does nothing when Owner finds no
 * panel.
 */
#include "menus/NextLevelWin.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "flow/WinGamePanel.h"

namespace zr {

void NextLevelWin::Action() {
    if (WinGamePanel* panel = Owner<WinGamePanel>()) panel->OnNextLevelButton();
}

ZR_REGISTER_COMPONENT(NextLevelWin);

}  // namespace zr
