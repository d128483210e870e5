#pragma once
// The editor's pointer surfaces: the canvas over the level (presses select and move pieces) and
// the palette's slots (a press there picks a piece up, a drag carries it onto the level). Each
// hands the pointer to the editor screen; mouse and touch arrive as the one pointer.

#include "engine/scene/Component.h"

namespace zr {

class EditorPointer : public Component {
    ZR_COMPONENT(EditorPointer)
public:
    void visit(FieldVisitor& v) override;
    bool handlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    // -1: the canvas; 0 and up: that palette slot.
    int slot = -1;
};

}  // namespace zr
