/*
 * Hands the press to the lose panel's OnClickReplayButton, and does nothing when Owner finds no
 * panel.
 */
#include "menus/ReplayBtn.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "flow/GameOverPanel.h"

namespace zr {

void ReplayBtn::Action() {
    if (GameOverPanel* panel = Owner<GameOverPanel>()) panel->OnClickReplayButton();
}

ZR_REGISTER_COMPONENT(ReplayBtn);

}  // namespace zr
