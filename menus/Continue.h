#pragma once
// The pause panel's continue button: back to the level. An animated button (see ButtonAnim).

#include "menus/ButtonAnim.h"

namespace zr {

class Continue : public ButtonAnim {
    ZR_COMPONENT(Continue)

protected:
    void Action() override;
};

}  // namespace zr
