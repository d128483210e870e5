#pragma once
// The animated buttons whose whole action is one call on a screen (play now, home, replay, the
// switches, ...): one class and one table instead of a class per button. Each row of the table is
// registered under its button's name ("X2Coin", "MusicOnPause", ...), so a prefab names the button
// it wants and gets this class with that row's action. Press, flag and action work as for every
// animated button (see ButtonAnim).

#include <string>

#include "menus/ButtonAnim.h"

namespace zr {

class ButtonAction : public ButtonAnim {
    ZR_COMPONENT(ButtonAction)
public:
    // The row of the table: the button's name. A name outside the table acts as nothing (logged).
    std::string action;

    void visit(FieldVisitor& v) override;
    // True when the table has a row of that name.
    static bool IsKnown(const std::string& name);

protected:
    void Action() override;

private:
    // A press that arrives while the action runs (the action pressed it again) is ignored.
    bool running_ = false;
};

}  // namespace zr
