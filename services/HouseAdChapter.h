#pragma once
// Our promotion of the chapter the player reaches next, with that chapter's scenery.

#include "services/HouseAdScreen.h"

namespace zr {

class HouseAdChapter : public HouseAdScreen {
    ZR_COMPONENT(HouseAdChapter)
public:
    // Chapters that have scenery of their own (bg_chapter1 .. bg_chapterN).
    static constexpr int kSceneryCount = 10;
    // The chapter shown last.
    int chapter = 0;

protected:
    void Fill() override;
};

}  // namespace zr
