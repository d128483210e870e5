#pragma once
// Our promotion of the shop's skins: each showing presents the next skin the player does not own
// yet (all owned: the next one in turn).

#include "services/HouseAdScreen.h"

namespace zr {

class HouseAdSkin : public HouseAdScreen {
    ZR_COMPONENT(HouseAdSkin)
public:
    // The shop's skins (store ids 0..5, each pictured by its outfit "ui/outfit_<id>").
    static constexpr int kSkinCount = 6;
    // The skin shown last, as its store id + 1 (1..6; 0 none yet).
    int skin = 0;

protected:
    void Fill() override;
};

}  // namespace zr
