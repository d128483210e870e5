#pragma once
// Base of components that place their children's rectangles (GridLayoutGroup). The canvas
// layout pass calls SetLayout on a group before it lays out the group's children.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace zr {

class LayoutGroup : public Component {
public:
    LayoutGroup();
    ~LayoutGroup() override;
    virtual void SetLayout() = 0;
    // Whether its own settings differ from what its last layout used.
    virtual bool SettingsChanged() const { return false; }
    // Whether any group in the world with an active object wants a layout for its settings.
    static bool AnyChanged();
    // The group on an object, if any (the canvas asks for every object it lays out each frame, so
    // this looks in the short list of groups instead of through each object's components).
    static LayoutGroup* On(const GameObject* go);
};

}  // namespace zr
