/*
 * Hands the press to the pause panel's OnClickMusicOnButton, and does nothing when Owner finds no
 * panel.
 */
#include "menus/MusicOnPause.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "flow/PausePanel.h"

namespace zr {

void MusicOnPause::Action() {
    if (PausePanel* panel = Owner<PausePanel>()) panel->OnClickMusicOnButton();
}

ZR_REGISTER_COMPONENT(MusicOnPause);

}  // namespace zr
