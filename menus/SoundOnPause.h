#pragma once
// The pause panel's sound-effect switch while on: pressing it turns the effects off. An animated
// button (see ButtonAnim).

#include "menus/ButtonAnim.h"

namespace zr {

class SoundOnPause : public ButtonAnim {
    ZR_COMPONENT(SoundOnPause)

protected:
    void Action() override;
};

}  // namespace zr
