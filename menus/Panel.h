#pragma once
// The base of the plain panels (settings, shop, quit dialog): shown and hidden by activating
// their object. Derived panels override the operations they need; the defaults below show, hide
// or do nothing.

#include "engine/scene/Component.h"

namespace zr {

class Panel : public Component {
    ZR_COMPONENT(Panel)
public:
    void visit(FieldVisitor& v) override;

    // Hides the panel's object.
    virtual void Deactive();
    // Prepares and shows the panel (the base only calls Active).
    virtual void SetUp();
    // Nothing in the base.
    virtual void Refresh() {}
    // Shows the panel's object.
    virtual void Active();
    // Nothing in the base.
    virtual void Init() {}
    virtual void Back() {}
    virtual void Close() {}
    virtual void OnBack() {}
};

}  // namespace zr
