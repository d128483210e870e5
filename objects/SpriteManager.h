#pragma once
// The skin preview pictures the shop shows, one per skin. One instance (`instance`).

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class SpriteManager : public SingleInstance<SpriteManager> {
    ZR_COMPONENT(SpriteManager)
public:
    ZR_INSTANCE_NAME(instance)
    std::vector<SpritePtr> skinPreviews;

    void visit(FieldVisitor& v) override;
    // The preview of skin `index` (from 0); null past the list.
    SpritePtr Preview(int index) const;
};

}  // namespace zr
