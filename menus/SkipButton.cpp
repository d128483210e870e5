/*
 * Passes the button's action to the GameOverPanel that Owner finds; without one nothing happens.
 */
#include "menus/SkipButton.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "flow/GameOverPanel.h"

namespace zr {

void SkipButton::Action() {
    if (GameOverPanel* panel = Owner<GameOverPanel>()) panel->OnClickSkipButton();
}

ZR_REGISTER_COMPONENT(SkipButton);

}  // namespace zr
