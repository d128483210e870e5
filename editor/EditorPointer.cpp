/*
 * Passes each press, drag and release to the live editor screen together with this surface's slot
 * number, by which the screen tells the palette from the canvas; while there is no editor screen,
 * the event is simply dropped.
 */
#include "editor/EditorPointer.h"

#include "editor/EditorScreen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/PointerEvent.h"

namespace zr {

ZR_REGISTER_COMPONENT(EditorPointer);

void EditorPointer::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("slot", slot);
}

void EditorPointer::OnPointerDown(const PointerEvent& e) {
    if (EditorScreen* editor = EditorScreen::instance) editor->PointerDown(slot, e);
}

void EditorPointer::OnPointerDrag(const PointerEvent& e) {
    if (EditorScreen* editor = EditorScreen::instance) editor->PointerDrag(slot, e);
}

void EditorPointer::OnPointerUp(const PointerEvent& e) {
    if (EditorScreen* editor = EditorScreen::instance) editor->PointerUp(slot, e);
}

}  // namespace zr
