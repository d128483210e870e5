// Fuzz target for laying out text: any bytes (malformed UTF-8, stray tags, huge sizes) as a text
// in any of the game's languages, wrapped to a width taken from the first bytes, drawn.

#include "engine/render/TextLayout.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zr;
    fuzz::Quiet();
    if (size < 2) return 0;
    static const char* const languages[] = {"en", "zh", "ja", "ko", "de"};
    Fonts::SetLanguage(languages[data[0] % 5]);
    TextStyle style;
    style.pixelSize = 8 + data[1] % 24;
    style.wrapWidth = data[1] & 0x80 ? static_cast<float>(data[0]) : 0;
    style.breakWords = data[1] & 0x40;
    style.font = static_cast<FontStyle>(data[1] % 4);
    TextBlock block = TextLayout::Build(fuzz::Text(data + 2, size - 2), style);
    (void)block;
    return 0;
}
