#pragma once
// The pause panel's home button: leaves the level for the home screen. An animated button (see
// ButtonAnim).

#include "menus/ButtonAnim.h"

namespace zr {

class HomePause : public ButtonAnim {
    ZR_COMPONENT(HomePause)

protected:
    void Action() override;
};

}  // namespace zr
