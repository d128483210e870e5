#pragma once
// Draws a sprite at its object: colour, flips about the pivot, sorting layer and order, and an
// optional material (a scrolling texture, additive light). Sliced mode stretches a 9-slice
// sprite to `size` world units keeping its corners.

#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace zr {

enum class SpriteDrawMode { Simple, Sliced };
template <>
struct EnumNames<SpriteDrawMode> {
    static constexpr const char* const names[] = {"Simple", "Sliced"};
    static constexpr int count = 2;
};

class SpriteRenderer : public Renderer {
    ZR_COMPONENT(SpriteRenderer)
public:
    void visit(FieldVisitor& v) override;
    void Render(DrawContext& ctx) override;
    bool WorldBounds(Rect& out) const override;

    SpritePtr sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    // World units of the sliced picture (Sliced mode).
    Vector2 size{1, 1};

    // Local rectangle drawn (around the pivot).
    Rect localBounds() const;

private:
    DrawContext::SliceCache slice_;
};

}  // namespace zr
