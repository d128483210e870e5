/*
 * Passes a press and the button itself to its list, if set.
 */
#include "menus/ButtonAbstract.h"

#include "menus/ButtonManager.h"

namespace zr {

void ButtonAbstract::OnSelected() {
    if (manager) manager->OnSelected(this);
}

}  // namespace zr
