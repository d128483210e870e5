#pragma once
// The base of a list screen: the buttons under `content` (each carrying a ButtonAbstract, in child
// order) collected once on first use and linked in a ring, the list screens reached forward and
// back, and the level list the buttons are set up from. Concrete lists override SetUp, Init,
// OnSelected, Refresh and Clean.

#include <vector>

#include "core/ICleanable.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace zr {

class ButtonAbstract;
class Data;

class ButtonManager : public Component, public ICleanable {
public:
    // The buttons' holder.
    Ref<GameObject> content;
    // The list screens reached forward and back.
    Ref<ButtonManager> next, previous;
    // The level list the buttons are set up from.
    const Data* data = nullptr;
    // The collected buttons, in child order.
    std::vector<Ref<ButtonAbstract>> list;
    bool isInit = false;

    void visit(FieldVisitor& v) override;

    virtual void Show() { gameObject()->SetActive(true); }
    void Active() { Show(); }
    virtual void Hide() { gameObject()->SetActive(false); }
    void Deactive() { Hide(); }

    virtual void SetUp(const Data* levels) { data = levels; }
    // Collects the buttons on first use: each child of `content` carrying a button joins the list
    // (a child without one is logged and skipped), each button's next is the following one (the
    // last one's the first) and its previous the preceding one (the first has none).
    virtual void Init();
    virtual void OnSelected(ButtonAbstract* /*button*/) {}
    virtual void Refresh() {}
    void Clean() override {}
};

}  // namespace zr
