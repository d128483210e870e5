#include "engine/render/Font.h"
#include "engine/base/AsciiCase.h"

// The fallback face for Chinese, Japanese and Korean is Noto Sans CJK (Debian fonts-noto-cjk,
// /usr/share/fonts/opentype/noto/NotoSansCJK-{Regular,Bold}.ttc). Of the Debian CJK fonts it is
// the one that covers all three scripts in full: Simplified Chinese (GB 18030 hanzi), kana with the
// small kana and the prolonged sound mark, all 11,172 Hangul syllables, and the fullwidth
// punctuation. It is a sans that sits well beside Lato, it has a real Bold, and each file holds one
// face per region (0 Japanese, 1 Korean, 2 Simplified Chinese, ...), so a Han character takes the
// form its reader expects in each language. Its cost is disk (about 19 MB per weight; the package
// also brings the serif faces, 91 MB in all), not memory: FreeType reads the file on demand, and one
// open face costs about 3 MB. The smaller packages fall short: WenQuanYi Micro Hei (5 MB) has no
// bold and only the Chinese forms of Han; Droid Sans Fallback (7 MB) the same; the Japanese (IPAex,
// Takao) and Korean (Nanum, Un) families each lack one of the other scripts.
//
// The CJK faces are opened only when a text first needs a character Lato lacks, so an English or
// German game never opens them. Each weight is one font resized per call rather than one font per
// pixel size as for Lato, since a CJK face is large and best fit tries many sizes. There is no
// Black weight: titles in Black take the Bold face.

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>

#include "engine/base/Log.h"

namespace zr {
namespace {
struct Fallback {
    TTF_Font* font = nullptr;
    int size = 0;
    bool failed = false;  // opening failed; not tried again until the folder or language changes
};

struct Cache {
    std::map<std::pair<int, int>, TTF_Font*> faces;
    std::array<Fallback, 2> cjk;  // Regular, Bold
    std::string dir, cjkDir, language = "en";
    int generation = 0;
    bool initialised = false;
    bool reported = false, cjkReported = false;
    void closeCjk() {
        for (auto& f : cjk) {
            if (f.font) TTF_CloseFont(f.font);
            f = {};
        }
    }
    // At exit the faces go back to the font engine, so nothing is left behind.
    ~Cache() {
        for (auto& [k, f] : faces) TTF_CloseFont(f);
        closeCjk();
        if (initialised) TTF_Quit();
    }
};
Cache& C() {
    static Cache c;
    return c;
}

bool Init() {
    Cache& c = C();
    if (c.initialised) return true;
    if (TTF_Init() != 0) {
        if (!c.reported) Log::Error("RENDER: cannot start the font engine: ", TTF_GetError());
        c.reported = true;
        return false;
    }
    c.initialised = true;
    return true;
}

const char* FileOf(FontStyle s) {
    switch (s) {
        case FontStyle::Bold:
            return "Lato-Bold.ttf";
        case FontStyle::Black:
            return "Lato-Black.ttf";
        case FontStyle::Italic:
            return "Lato-Italic.ttf";
        default:
            return "Lato-Regular.ttf";
    }
}

bool IsBold(FontStyle s) {
    return s == FontStyle::Bold || s == FontStyle::Black;
}

// The regional face of the CJK collection for the language.
int CjkFaceIndex(const std::string& language) {
    if (language == "ja") return 0;
    if (language == "ko") return 1;
    return 2;  // Simplified Chinese, also for texts in other languages that quote a CJK word
}

// The CJK font of the style, opened at pixelSize when not yet open (its size is left alone
// otherwise). Null when it cannot be opened.
Fallback* OpenCjk(FontStyle style, int pixelSize) {
    Cache& c = C();
    Fallback& fb = c.cjk[IsBold(style) ? 1 : 0];
    if (fb.font) return &fb;
    if (fb.failed || !Init()) return nullptr;
    int index = CjkFaceIndex(c.language);
    std::string path =
        Fonts::FallbackDirectory() + (IsBold(style) ? "/NotoSansCJK-Bold.ttc" : "/NotoSansCJK-Regular.ttc");
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), pixelSize, index);
    if (!f && IsBold(style)) {
        // Without the bold file the regular face is emboldened.
        std::string regular = Fonts::FallbackDirectory() + "/NotoSansCJK-Regular.ttc";
        f = TTF_OpenFontIndex(regular.c_str(), pixelSize, index);
        if (f) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
    if (!f) {
        if (!c.cjkReported)
            Log::Error("RENDER: cannot open the CJK font ", path, ": ", TTF_GetError(),
                       "; Chinese, Japanese and Korean characters are not drawn");
        c.cjkReported = true;
        fb.failed = true;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fb.font = f;
    fb.size = pixelSize;
    return &fb;
}
}  // namespace

const std::string& Fonts::Directory() {
    Cache& c = C();
    if (c.dir.empty()) {
        const char* env = std::getenv("ZIPLINE_FONT_DIR");
        c.dir = env && *env ? env : "/usr/share/fonts/truetype/lato";
    }
    return c.dir;
}

void Fonts::SetDirectory(const std::string& dir) {
    Cache& c = C();
    for (auto& [k, f] : c.faces) TTF_CloseFont(f);
    c.faces.clear();
    c.dir = dir;
    c.reported = false;
    ++c.generation;
}

const std::string& Fonts::FallbackDirectory() {
    Cache& c = C();
    if (c.cjkDir.empty()) {
        const char* env = std::getenv("ZIPLINE_CJK_FONT_DIR");
        c.cjkDir = env && *env ? env : "/usr/share/fonts/opentype/noto";
    }
    return c.cjkDir;
}

void Fonts::SetFallbackDirectory(const std::string& dir) {
    Cache& c = C();
    c.closeCjk();
    c.cjkDir = dir;
    c.cjkReported = false;
    ++c.generation;
}

void Fonts::SetLanguage(const std::string& code) {
    Cache& c = C();
    std::string lang = AsciiLower(code.substr(0, code.find_first_of("-_")));
    if (lang.empty()) lang = "en";
    if (lang == c.language) return;
    // Another regional face: reopened when next needed.
    if (CjkFaceIndex(lang) != CjkFaceIndex(c.language)) c.closeCjk();
    c.language = lang;
    ++c.generation;
}

const std::string& Fonts::Language() {
    return C().language;
}

int Fonts::Generation() {
    return C().generation;
}

TTF_Font* Fonts::Get(FontStyle style, int pixelSize, FontFace face) {
    Cache& c = C();
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (face == FontFace::Cjk) {
        Fallback* fb = OpenCjk(style, pixelSize);
        if (!fb) return nullptr;
        if (fb->size != pixelSize && TTF_SetFontSize(fb->font, pixelSize) == 0) fb->size = pixelSize;
        return fb->font;
    }
    auto key = std::make_pair(static_cast<int>(style), pixelSize);
    if (auto it = c.faces.find(key); it != c.faces.end()) return it->second;
    if (!Init()) return nullptr;
    std::string path = Directory() + "/" + FileOf(style);
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) {
        if (!c.reported)
            Log::Error("RENDER: cannot open the font ", path, ": ", TTF_GetError(), "; text is not drawn");
        c.reported = true;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    c.faces[key] = f;
    return f;
}

FontFace Fonts::FaceFor(char32_t ch, FontStyle style, int pixelSize) {
    // Lato has every printable ASCII character.
    if (ch < 0x80) return FontFace::Latin;
    TTF_Font* latin = Get(style, pixelSize);
    if (latin && TTF_GlyphIsProvided32(latin, ch)) return FontFace::Latin;
    Fallback* cjk = OpenCjk(style, pixelSize);
    if (cjk && TTF_GlyphIsProvided32(cjk->font, ch)) return FontFace::Cjk;
    return FontFace::Latin;
}

bool Fonts::IsOpen(FontFace face) {
    Cache& c = C();
    if (face == FontFace::Latin) return !c.faces.empty();
    return c.cjk[0].font || c.cjk[1].font;
}

void Fonts::Clear() {
    Cache& c = C();
    for (auto& [k, f] : c.faces) TTF_CloseFont(f);
    c.faces.clear();
    c.closeCjk();
}

}  // namespace zr
