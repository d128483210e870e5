#pragma once
// The pause panel's music switch while on: pressing it turns the music off. An animated button
// (see ButtonAnim).

#include "menus/ButtonAnim.h"

namespace zr {

class MusicOnPause : public ButtonAnim {
    ZR_COMPONENT(MusicOnPause)

protected:
    void Action() override;
};

}  // namespace zr
