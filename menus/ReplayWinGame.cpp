/*
 * Hands the press to the win panel's OnClickReplayButton, and does nothing when Owner finds no
 * panel.
 */
#include "menus/ReplayWinGame.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "flow/WinGamePanel.h"

namespace zr {

void ReplayWinGame::Action() {
    if (WinGamePanel* panel = Owner<WinGamePanel>()) panel->OnClickReplayButton();
}

ZR_REGISTER_COMPONENT(ReplayWinGame);

}  // namespace zr
