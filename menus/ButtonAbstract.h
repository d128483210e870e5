#pragma once
// The base of a button in a list screen: the list it belongs to, its neighbours in that list and
// the level list it was set up from. Its press goes to the list.

#include "engine/scene/Component.h"

namespace zr {

class ButtonManager;
class Data;

class ButtonAbstract : public Component {
public:
    // The list that collected this button.
    Ref<ButtonManager> manager;
    // The buttons after and before it (the last one's next is the first).
    Ref<ButtonAbstract> next, previous;
    const Data* data = nullptr;

    // Hands the press to the list.
    virtual void OnSelected();
};

}  // namespace zr
