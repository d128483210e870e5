#pragma once
// Our promotion of the three challenge families: each showing presents the next family in turn
// (rounds, the race against the clock, the short rope) with its picture.

#include "services/HouseAdScreen.h"

namespace zr {

class HouseAdChallenge : public HouseAdScreen {
    ZR_COMPONENT(HouseAdChallenge)
public:
    // The family shown last (0 rounds, 1 timed, 2 limited rope).
    int family = -1;

protected:
    void Fill() override;
};

}  // namespace zr
