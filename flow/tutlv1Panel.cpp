/*
 * Closes the first level's card once a drag begins; ClosePanel is also registered as an operation
 * for call lists, and TutPanelOpener calls it when the level goes.
 */
#include "flow/tutlv1Panel.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "flow/TutDragHint.h"

namespace zr {

ZR_REGISTER_COMPONENT(tutlv1Panel);

void tutlv1Panel::visit(FieldVisitor& v) {
    Panel::visit(v);
    v.op("ClosePanel", this, &tutlv1Panel::ClosePanel);
}

void tutlv1Panel::Update() {
    if (TutDragHint::PlayerDragging()) ClosePanel();
}

void tutlv1Panel::ClosePanel() {
    gameObject()->SetActive(false);
}

}  // namespace zr
