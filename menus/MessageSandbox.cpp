/*
 * Cycles the message popup through its forms on a timer. Start finds the popup when none is set
 * and notes the start time; Update turns elapsed time into a form number, and ShowForm calls the
 * popup's SetUp when that number changes.
 */
#include "menus/MessageSandbox.h"

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "menus/MessageController.h"

namespace zr {

ZR_REGISTER_COMPONENT(MessageSandbox);

void MessageSandbox::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("popup", popup);
    v.field("period", period);
    v.field("first", first);
    v.op("ShowForm", this, &MessageSandbox::ShowForm);
}

void MessageSandbox::Start() {
    if (!popup) popup = World::FindObjectOfType<MessageController>(true);
    startedAt_ = Time::unscaledTime();
    ShowForm(first);
}

void MessageSandbox::Update() {
    if (!(period > 0)) return;
    // With period 2 and first 0, 5 seconds give floor(2.5) = 2, the challenge form.
    int step = static_cast<int>(std::floor((Time::unscaledTime() - startedAt_) / period));
    ShowForm(first + step);
}

void MessageSandbox::ShowForm(int form) {
    MessageController* p = popup.get();
    // The second modulo brings negative numbers into range: -1 gives -1, then 3.
    form = ((form % kForms) + kForms) % kForms;
    if (!p || form == shown_) return;
    shown_ = form;
    switch (form) {
        case 0:
            p->SetUp("MESSAGE", "Please check your connection!!!");
            break;
        case 1:
            // The trailing int picks the skin overload, while true in the next case picks the
            // challenge one.
            p->SetUp("FREE TRIAL STARTED",
                     "CONGRATULATION!\nYou just received a special theme for FREE for 10 minutes", 1);
            break;
        case 2:
            p->SetUp("HARDEST CHALLENGE", "FINISH 20 LEVELS IN NORMAL MODE\nTO PLAY THIS MODE", true);
            break;
        default:
            p->SetUp("OOPS", "YOU NEED TO CONNECT TO THE INTERNET\nTO PLAY THIS MODE");
            break;
    }
}

}  // namespace zr
