#pragma once
// The game's typeface, Lato (Debian fonts-lato), opened through SDL_ttf at pixel sizes on demand.
// Black for titles, Bold for buttons and labels, Regular for body text.

#include <string>

#include "engine/scene/Fields.h"

typedef struct _TTF_Font TTF_Font;

namespace zr {

enum class FontStyle { Regular, Bold, Black, Italic };

class Fonts {
public:
    // The face at a pixel size (clamped to 1..512); null (logged once under RENDER:) when the
    // font files cannot be found or opened. Owned by the cache.
    static TTF_Font* Get(FontStyle style, int pixelSize);
    // Folder searched for Lato-*.ttf (default: ZIPLINE_FONT_DIR, then the Debian font folder).
    static void SetDirectory(const std::string& dir);
    static const std::string& Directory();
    // Closes every open face (shutdown, tests).
    static void Clear();
};

template <>
struct EnumNames<FontStyle> {
    static constexpr const char* const names[] = {"Regular", "Bold", "Black", "Italic"};
    static constexpr int count = 4;
};

}  // namespace zr
