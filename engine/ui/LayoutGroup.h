#pragma once
// Base of components that place their children's rectangles (GridLayoutGroup). The canvas
// layout pass calls SetLayout on a group before it lays out the group's children.

#include "engine/scene/Component.h"

namespace zr {

class LayoutGroup : public Component {
public:
    virtual void SetLayout() = 0;
};

}  // namespace zr
