#pragma once
// The win panel's replay button. An animated button (see ButtonAnim).

#include "menus/ButtonAnim.h"

namespace zr {

class ReplayWinGame : public ButtonAnim {
    ZR_COMPONENT(ReplayWinGame)

protected:
    void Action() override;
};

}  // namespace zr
