#pragma once
// A UI picture: a sprite (or a plain colour block without one) drawn over the element's
// rectangle, stretched (Simple), 9-sliced (Sliced: corners keep their size) or partly shown
// (Filled: fillAmount from 0 to 1 along a direction or round the centre).

#include "engine/render/DrawContext.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace zr {

enum class ImageType { Simple, Sliced, Filled };
template <>
struct EnumNames<ImageType> {
    static constexpr const char* const names[] = {"Simple", "Sliced", "Filled"};
    static constexpr int count = 3;
};

class Image : public Graphic {
    ZR_COMPONENT(Image)
public:
    void visit(FieldVisitor& v) override;
    void DrawGraphic(DrawContext& ctx, float alpha) override;

    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1;  // 0..1
    bool fillClockwise = true;
    // Sliced borders are divided by this (2 draws them half as thick).
    float pixelsPerUnitMultiplier = 1;

    // The sprite's own size in canvas units (for "set native size").
    Vector2 nativeSize() const;
    void SetNativeSize();

private:
    DrawContext::SliceCache slice_;
};

}  // namespace zr
