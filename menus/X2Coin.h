#pragma once
// The win panel's multiplier button: the win's coins multiplied for a rewarded advertisement. An
// animated button (see ButtonAnim).

#include "menus/ButtonAnim.h"

namespace zr {

class X2Coin : public ButtonAnim {
    ZR_COMPONENT(X2Coin)

protected:
    void Action() override;
};

}  // namespace zr
