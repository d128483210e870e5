#pragma once
// The win panel's next-level button. An animated button (see ButtonAnim).

#include "menus/ButtonAnim.h"

namespace zr {

class NextLevelWin : public ButtonAnim {
    ZR_COMPONENT(NextLevelWin)

protected:
    void Action() override;
};

}  // namespace zr
