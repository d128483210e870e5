#pragma once
// Authoring aid: names the children of t "Level 1", "Level 2", ... in order.

#include <string>

#include "engine/scene/Component.h"

namespace zr {

class RenameObjectHandler : public Component {
    ZR_COMPONENT(RenameObjectHandler)
public:
    std::string path;
    Ref<GameObject> t;
    void visit(FieldVisitor& v) override;
    void Rename();
};

}  // namespace zr
