/*
 * Hands the press to the owning PausePanel's OnClickSoundOnButton; without a panel nothing
 * happens.
 */
#include "menus/SoundOnPause.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "flow/PausePanel.h"

namespace zr {

void SoundOnPause::Action() {
    if (PausePanel* panel = Owner<PausePanel>()) panel->OnClickSoundOnButton();
}

ZR_REGISTER_COMPONENT(SoundOnPause);

}  // namespace zr
