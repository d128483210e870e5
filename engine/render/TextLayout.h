#pragma once
// Lays out and draws text in pixels: the rich-text tags the game writes (<color=#RRGGBB> or
// #RRGGBBAA, <size=N>, <b>, <i>, their closing tags, <br>), line breaks, and wrapping to a width
// where the Unicode line-breaking rules allow it in the current language (Fonts::Language()):
// Latin script at spaces and after hyphens, Chinese and Japanese between characters, Korean
// between words. Characters Lato lacks are drawn in the fallback face (runs split there). The
// result is one texture per text, redrawn only when the text, its style or the language changes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace zr {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr const char* const names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                  "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                  "LowerLeft",  "LowerCenter",  "LowerRight"};
    static constexpr int count = 9;
};

// 0 left, 0.5 centre, 1 right; and 0 top, 0.5 middle, 1 bottom.
float AnchorX(TextAnchor a);
float AnchorY(TextAnchor a);

struct TextStyle {
    float pixelSize = 24;  // em size of untagged text, in pixels
    FontStyle font = FontStyle::Regular;
    Color color = Color::white();                  // colour of untagged text (alpha is applied when drawing)
    TextAnchor alignment = TextAnchor::UpperLeft;  // only the horizontal part aligns lines
    float wrapWidth = 0;                           // pixels; 0 = no wrapping
    // When wrapping, a word wider than the width breaks between two of its characters rather than
    // overflowing (off: it stands alone on its line, wider than the width).
    bool breakWords = true;
    // Language whose line-breaking rules apply ("" = Fonts::Language()).
    std::string language;
    float lineSpacing = 1.0f;  // multiple of the natural line height
    bool richText = true;
    // Size tags are in the same units as the text's font size; this turns them into pixels.
    float tagScale = 1.0f;
    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::string text;
    Color color;
    int pixelSize;
    FontStyle font;
    float x = 0, width = 0;  // within the line, pixels
    FontFace face = FontFace::Latin;
};

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0, ascent = 0, descent = 0, height = 0;
    float y = 0;  // top of the line from the top of the text, pixels
};

struct TextBlock {
    std::vector<TextLine> lines;
    float width = 0, height = 0;  // pixels
    TexturePtr texture;           // null when nothing is drawn (empty text or no font)
};

// One text's laid-out picture, kept between frames. When only its scale changes (a panel
// scaling in, the camera zooming) the old picture is stretched until the new scale has held for
// two frames, rather than laying the text out again every frame.
class TextCache {
public:
    using BuildFn = std::function<TextBlock(const TextStyle&)>;
    // The block to draw for text in style at pixelsPerUnit; unitsPerPixel tells how large one of
    // its pixels is in local units. exact lays out at once (screenshots).
    const TextBlock& Get(const std::string& text, const TextStyle& style, float pixelsPerUnit, bool exact,
                         const BuildFn& build, float& unitsPerPixel);
    void Clear() { block_ = {}; }

private:
    std::string text_;
    TextStyle style_, pending_;
    float ppl_ = 0;
    int64_t pendingFrame_ = -10;
    int generation_ = 0;
    TextBlock block_;
};

class TextLayout {
public:
    // Lays the text out (and draws it unless measureOnly).
    static TextBlock Build(const std::string& text, const TextStyle& style, bool measureOnly = false);
    // Removes the tags, leaving the text a reader sees.
    static std::string StripTags(const std::string& text);
};

}  // namespace zr
