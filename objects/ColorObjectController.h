#pragma once
// Colour variants of a level object: the sprite takes the colour listed for its ObjectColor, and
// every colour but brown makes a non-round object ground ("Ground" tag) for what lands on it.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace zr {

class SpriteRenderer;

enum class ObjectColor { brown = 0, blue = 1, pink = 2, green = 3, yellow = 4, orange = 5 };
template <>
struct EnumNames<ObjectColor> {
    static constexpr const char* const names[] = {"brown", "blue", "pink", "green", "yellow", "orange"};
    static constexpr int count = 6;
};

class ColorObjectController : public Component {
    ZR_COMPONENT(ColorObjectController)
public:
    std::vector<Color> listColor;        // indexed by ObjectColor
    Ref<SpriteRenderer> spriteRenderer;  // the object's own when not set
    ObjectColor color = ObjectColor::brown;
    bool isCircle = false;

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void ChangeColor(ObjectColor cl);
};

}  // namespace zr
