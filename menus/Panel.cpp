/*
 * Gives plain panels their default showing and hiding, which is just switching the object's active
 * state.
 */
#include "menus/Panel.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

ZR_REGISTER_COMPONENT(Panel);

void Panel::visit(FieldVisitor& v) {
    Component::visit(v);
    // Buttons and animation events reach the panel by these names.
    v.op("Deactive", this, &Panel::Deactive);
    v.op("SetUp", this, &Panel::SetUp);
    v.op("Refresh", this, &Panel::Refresh);
    v.op("Active", this, &Panel::Active);
    v.op("Init", this, &Panel::Init);
    v.op("Back", this, &Panel::Back);
    v.op("Close", this, &Panel::Close);
    v.op("OnBack", this, &Panel::OnBack);
}

void Panel::Deactive() {
    gameObject()->SetActive(false);
}

void Panel::SetUp() {
    // Active is virtual, so a derived panel's own version runs here. An Active override that calls
    // this base SetUp would therefore never return.
    Active();
}

void Panel::Active() {
    gameObject()->SetActive(true);
}

}  // namespace zr
