#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/base/Log.h"

namespace zr {
namespace {
struct Cache {
    std::map<std::pair<int, int>, TTF_Font*> faces;
    std::string dir;
    bool initialised = false;
    bool reported = false;
    // At exit the faces go back to the font engine, so nothing is left behind.
    ~Cache() {
        for (auto& [k, f] : faces) TTF_CloseFont(f);
        if (initialised) TTF_Quit();
    }
};
Cache& C() {
    static Cache c;
    return c;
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
    Clear();
    C().dir = dir;
    C().reported = false;
}

TTF_Font* Fonts::Get(FontStyle style, int pixelSize) {
    Cache& c = C();
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(static_cast<int>(style), pixelSize);
    if (auto it = c.faces.find(key); it != c.faces.end()) return it->second;
    if (!c.initialised) {
        if (TTF_Init() != 0) {
            if (!c.reported) Log::Error("RENDER: cannot start the font engine: ", TTF_GetError());
            c.reported = true;
            return nullptr;
        }
        c.initialised = true;
    }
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

void Fonts::Clear() {
    Cache& c = C();
    for (auto& [k, f] : c.faces) TTF_CloseFont(f);
    c.faces.clear();
}

}  // namespace zr
