#pragma once
// A challenge card: its family, the progress through it (text, bar, completion mark) and the
// lock that stays until enough normal levels are finished.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "services/GameMode.h"

namespace zr {

class Image;
class Text;

class ModeButton : public Component {
    ZR_COMPONENT(ModeButton)
public:
    void visit(FieldVisitor& v) override;
    GameMode mode = GameMode::Challenge;
    Ref<Text> progressText;
    // Filled from 0 to 1 with the family's progress.
    Ref<Image> progressBar;
    Ref<GameObject> completeMark;
    // Shown while the family is locked, with the number of normal levels it needs.
    Ref<GameObject> lockMark;
    Ref<Text> lockText;

    // Refreshes the card from the store.
    void SetUp();
    // The card's press: plays the family's next level, or explains the lock.
    void PlayNow();
};

}  // namespace zr
