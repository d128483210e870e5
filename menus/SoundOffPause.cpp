/*
 * Hands the press to the owning PausePanel's OnClickSoundOffButton; without a panel nothing
 * happens.
 */
#include "menus/SoundOffPause.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "flow/PausePanel.h"

namespace zr {

void SoundOffPause::Action() {
    if (PausePanel* panel = Owner<PausePanel>()) panel->OnClickSoundOffButton();
}

ZR_REGISTER_COMPONENT(SoundOffPause);

}  // namespace zr
