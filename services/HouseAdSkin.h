#pragma once
// Our promotion of the shop's skins: each showing presents the next skin the player does not own
// yet (all owned: the next one in turn).

#include "services/HouseAdScreen.h"

namespace zr {

class HouseAdSkin : public HouseAdScreen {
    ZR_COMPONENT(HouseAdSkin)
public:
    static constexpr int kSkinCount = 7;
    // The skin shown last (1..7; 0 none yet).
    int skin = 0;

protected:
    void Fill() override;
};

}  // namespace zr
