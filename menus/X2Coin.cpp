/*
 * Hands the press to the owning WinGamePanel's OnClickX2CoinButton; without a panel nothing
 * happens.
 */
#include "menus/X2Coin.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "flow/WinGamePanel.h"

namespace zr {

void X2Coin::Action() {
    if (WinGamePanel* panel = Owner<WinGamePanel>()) panel->OnClickX2CoinButton();
}

ZR_REGISTER_COMPONENT(X2Coin);

}  // namespace zr
