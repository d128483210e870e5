#pragma once
// A hook on a hinge: a block or stick that falls into its trigger is pinned to the hook's first
// hinge. A stick may be traded for the next one; once a block hangs on it, the hook keeps it.

#include <vector>

#include "engine/scene/Component.h"

namespace zr {

class HingeJoint2D;

class Hook : public Component {
    ZR_COMPONENT(Hook)
public:
    std::vector<Ref<HingeJoint2D>> hinges;
    // A block has been hooked.
    bool check = false;

    void visit(FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace zr
