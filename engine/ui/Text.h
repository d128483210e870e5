#pragma once
// A UI text label: Lato in a style, a size in canvas units, a colour, alignment inside the
// element's rectangle, word wrapping, and the rich-text tags the game writes
// (<color=#RRGGBB>, <size=N>, line breaks). Optionally shrinks to fit its rectangle.

#include <functional>
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace zr {

class Text : public Graphic {
    ZR_COMPONENT(Text)
public:
    Text();
    void visit(FieldVisitor& v) override;
    void DrawGraphic(DrawContext& ctx, float alpha) override;

    std::string text;
    FontStyle fontStyle = FontStyle::Bold;
    float fontSize = 28;  // canvas units per em
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool wrap = true;  // break lines at the rectangle's width
    float lineSpacing = 1.0f;
    // Shrink (down to minSize) while the text does not fit the rectangle.
    bool bestFit = false;
    float minSize = 10;
    // Language whose line-breaking rules the text follows ("": the game's language), for a text
    // that is always in one language (a language's own name in a language list).
    std::string language;

    // Size the text takes at its font size, canvas units (no wrapping width beyond the rectangle).
    Vector2 preferredSize() const;

    // The player's text size: a factor on every text's font size (best fit still shrinks a text
    // that no longer fits, down to its minSize). Read from the source once a frame; null: 1.
    static void SetSizeSource(std::function<float()> source);
    static float sizeScale();
    // fontSize times the player's factor.
    float shownSize() const;
    // The layout of the last draw (pixels), for tests and tools.
    const TextBlock& lastBlock() const { return *last_; }
    // The size that draw took, canvas units (zero before the first): against the rectangle, it
    // tells whether the text stayed inside its box.
    Vector2 lastDrawnSize() const { return lastDrawn_; }

private:
    TextStyle styleFor(float pixelsPerUnit, float size) const;

    TextCache cache_;
    TextBlock empty_;
    const TextBlock* last_ = &empty_;
    Vector2 lastDrawn_;
};

}  // namespace zr
