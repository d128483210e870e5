/*
 * Hands the press to the pause panel's OnClickMusicOffButton, and does nothing when Owner finds no
 * panel.
 */
#include "menus/MusicOffPause.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "flow/PausePanel.h"

namespace zr {

void MusicOffPause::Action() {
    if (PausePanel* panel = Owner<PausePanel>()) panel->OnClickMusicOffButton();
}

ZR_REGISTER_COMPONENT(MusicOffPause);

}  // namespace zr
