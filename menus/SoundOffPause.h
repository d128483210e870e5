#pragma once
// The pause panel's sound-effect switch while off: pressing it turns the effects on. An animated
// button (see ButtonAnim).

#include "menus/ButtonAnim.h"

namespace zr {

class SoundOffPause : public ButtonAnim {
    ZR_COMPONENT(SoundOffPause)

protected:
    void Action() override;
};

}  // namespace zr
