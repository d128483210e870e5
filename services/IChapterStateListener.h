#pragma once
// Implemented by the chapter list of the chapter screen: told when a chapter opens, so the card
// at position chapter - 1 (when the list has one) can play its unlock animation.

namespace zr {

class IChapterStateListener {
public:
    virtual ~IChapterStateListener() = default;
    // Chapter (from 1) has just been stored as open.
    virtual void OnChapterOpened(int chapter) = 0;
};

}  // namespace zr
