#pragma once
// The lose panel's skip button (a rewarded advertisement skips the level). An animated button (see
// ButtonAnim).

#include "menus/ButtonAnim.h"

namespace zr {

class SkipButton : public ButtonAnim {
    ZR_COMPONENT(SkipButton)

protected:
    void Action() override;
};

}  // namespace zr
