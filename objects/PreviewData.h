#pragma once
// One preview picture per chapter, for the chapter list. One instance (`instance`).

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class PreviewData : public SingleInstance<PreviewData> {
    ZR_COMPONENT(PreviewData)
public:
    ZR_INSTANCE_NAME(instance)
    std::vector<SpritePtr> listPreview;

    void visit(FieldVisitor& v) override;
    // The preview of chapter index `index` (from 0); null past the list.
    SpritePtr Preview(int index) const;
};

}  // namespace zr
