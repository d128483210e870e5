#pragma once
// A texture that scrolls for ever (belts, water, beams): each frame the offset moves by
// speedMove against `direct` and is handed to the sprite's own material as "_Offset".

#include "engine/scene/Component.h"

namespace zr {

class Material;

class ScrollTexture : public Component {
    ZR_COMPONENT(ScrollTexture)
public:
    float speed = 1;  // the current offset, in texture widths
    int direct = -1;
    float speedMove = 0.01f;  // per frame
    float start = 0, end = 0;
    bool isLoop = false;
    float currentscroll = 0;

    void visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    Material* _material = nullptr;
};

}  // namespace zr
