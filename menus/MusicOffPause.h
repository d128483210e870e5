#pragma once
// The pause panel's music switch while off: pressing it turns the music on. An animated button
// (see ButtonAnim).

#include "menus/ButtonAnim.h"

namespace zr {

class MusicOffPause : public ButtonAnim {
    ZR_COMPONENT(MusicOffPause)

protected:
    void Action() override;
};

}  // namespace zr
