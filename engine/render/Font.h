#pragma once
// The game's typefaces, opened through SDL_ttf at pixel sizes on demand: Lato (Debian fonts-lato)
// for Latin script, Black for titles, Bold for buttons and labels, Regular for body text; and a
// fallback chain behind it for the characters Lato lacks (Chinese, Japanese, Korean).

#include <cstdint>
#include <string>

#include "engine/scene/Fields.h"

typedef struct _TTF_Font TTF_Font;

namespace zr {

enum class FontStyle { Regular, Bold, Black, Italic };

// The faces of the fallback chain, in the order a character looks for its glyph.
enum class FontFace : uint8_t { Latin, Cjk };

class Fonts {
public:
    // A face of the chain at a pixel size (clamped to 1..512); null (logged once under RENDER:)
    // when its files cannot be found or opened. Owned by the cache. The fallback faces are one
    // font each, resized on every call: use the pointer before the next Get.
    static TTF_Font* Get(FontStyle style, int pixelSize, FontFace face = FontFace::Latin);
    // The first face of the chain that has a glyph for the character (Latin when none has one).
    // Opens a fallback face only when an earlier face lacks the character.
    static FontFace FaceFor(char32_t c, FontStyle style, int pixelSize);
    // Whether a face has been opened since the last Clear (start-up cost, tests).
    static bool IsOpen(FontFace face);

    // The language of the shown texts as a lower-case code ("en", "zh", "ja", "ko", "de"; default
    // "en"). It picks the regional glyph forms of the CJK face and the line-breaking rules.
    static void SetLanguage(const std::string& code);
    static const std::string& Language();
    // Counts changes of language and font folders, so laid-out texts know to lay out again.
    static int Generation();

    // Folder searched for Lato-*.ttf (default: ZIPLINE_FONT_DIR, then the Debian font folder).
    static void SetDirectory(const std::string& dir);
    static const std::string& Directory();
    // Folder searched for the CJK face's files (default: ZIPLINE_CJK_FONT_DIR, then the Debian
    // font folder).
    static void SetFallbackDirectory(const std::string& dir);
    static const std::string& FallbackDirectory();
    // Closes every open face (shutdown, tests).
    static void Clear();
};

template <>
struct EnumNames<FontStyle> {
    static constexpr const char* const names[] = {"Regular", "Bold", "Black", "Italic"};
    static constexpr int count = 4;
};

}  // namespace zr
