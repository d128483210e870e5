#pragma once
// The lose panel's replay button. An animated button (see ButtonAnim).

#include "menus/ButtonAnim.h"

namespace zr {

class ReplayBtn : public ButtonAnim {
    ZR_COMPONENT(ReplayBtn)

protected:
    void Action() override;
};

}  // namespace zr
