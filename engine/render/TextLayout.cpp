#include "engine/render/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/time/Time.h"

namespace zr {

float AnchorX(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
float AnchorY(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

namespace {

struct Span {
    std::string text;  // no spaces or newlines inside a word fragment; " " for a space; "\n" for a break
    Color color;
    int size;
    FontStyle font;
    bool sameStyle(const Span& o) const { return color == o.color && size == o.size && font == o.font; }
};

bool NamedColor(const std::string& n, Color& c) {
    static const std::pair<const char*, const char*> table[] = {
        {"red", "#FF0000"},   {"green", "#008000"},  {"blue", "#0000FF"},   {"white", "#FFFFFF"},
        {"black", "#000000"}, {"yellow", "#FFFF00"}, {"orange", "#FFA500"}, {"grey", "#808080"},
        {"gray", "#808080"},  {"cyan", "#00FFFF"},   {"magenta", "#FF00FF"}};
    for (auto& [name, hex] : table)
        if (n == name) return Color::FromHex(hex, c);
    return false;
}

// Splits text into styled spans, applying tags when rich.
std::vector<Span> Parse(const std::string& text, const TextStyle& style) {
    std::vector<Color> colors{style.color};
    std::vector<int> sizes{std::max(1, static_cast<int>(std::lround(style.pixelSize)))};
    int bold = 0, italic = 0;
    std::vector<Span> out;
    auto font = [&]() {
        if (italic > 0 && style.font == FontStyle::Regular) return FontStyle::Italic;
        if (bold > 0 && style.font == FontStyle::Regular) return FontStyle::Bold;
        return style.font;
    };
    auto emit = [&](const std::string& s) {
        Span sp{s, colors.back(), sizes.back(), font()};
        if (s == " " || s == "\n" || out.empty() || out.back().text == " " || out.back().text == "\n" ||
            !out.back().sameStyle(sp))
            out.push_back(sp);
        else
            out.back().text += s;
    };
    std::string word;
    auto flush = [&]() {
        if (!word.empty()) emit(word);
        word.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '\n') {
            flush();
            emit("\n");
            continue;
        }
        if (ch == ' ' || ch == '\t') {
            flush();
            emit(" ");
            continue;
        }
        if (ch == '\r') continue;
        if (style.richText && ch == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                Color c;
                if (tag.rfind("color=", 0) == 0) {
                    std::string v = tag.substr(6);
                    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
                    if (Color::FromHex(v, c) || NamedColor(v, c)) {
                        flush();
                        colors.push_back(c);
                    } else {
                        known = false;
                    }
                } else if (tag == "/color") {
                    flush();
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag.rfind("size=", 0) == 0) {
                    char* end = nullptr;
                    std::string v = tag.substr(5);
                    double n = std::strtod(v.c_str(), &end);
                    if (end && end != v.c_str() && n > 0 && std::isfinite(n)) {
                        flush();
                        bool percent = *end == '%';
                        double px = percent ? style.pixelSize * n / 100.0 : n * style.tagScale;
                        sizes.push_back(std::max(1, static_cast<int>(std::lround(px))));
                    } else {
                        known = false;
                    }
                } else if (tag == "/size") {
                    flush();
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (tag == "b") {
                    flush();
                    ++bold;
                } else if (tag == "/b") {
                    flush();
                    bold = std::max(0, bold - 1);
                } else if (tag == "i") {
                    flush();
                    ++italic;
                } else if (tag == "/i") {
                    flush();
                    italic = std::max(0, italic - 1);
                } else if (tag == "br" || tag == "br/") {
                    flush();
                    emit("\n");
                } else {
                    known = false;
                }
                if (known) {
                    i = close;
                    continue;
                }
            }
        }
        word += ch;
    }
    flush();
    return out;
}

float Measure(const std::string& s, FontStyle style, int size) {
    TTF_Font* f = Fonts::Get(style, size);
    if (!f || s.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return static_cast<float>(w);
}

void FinishLine(TextBlock& block, std::vector<Span>& pending, const TextStyle& style) {
    TextLine line;
    // Trailing spaces do not count towards the width.
    while (!pending.empty() && pending.back().text == " ") pending.pop_back();
    for (auto& sp : pending) {
        if (!line.runs.empty() && line.runs.back().color == sp.color &&
            line.runs.back().pixelSize == sp.size && line.runs.back().font == sp.font)
            line.runs.back().text += sp.text;
        else
            line.runs.push_back({sp.text, sp.color, sp.size, sp.font});
    }
    int baseSize = std::max(1, static_cast<int>(std::lround(style.pixelSize)));
    float x = 0, skip = 0;
    for (auto& r : line.runs) {
        r.x = x;
        r.width = Measure(r.text, r.font, r.pixelSize);
        x += r.width;
        if (TTF_Font* f = Fonts::Get(r.font, r.pixelSize)) {
            line.ascent = std::max(line.ascent, static_cast<float>(TTF_FontAscent(f)));
            line.descent = std::max(line.descent, static_cast<float>(-TTF_FontDescent(f)));
            skip = std::max(skip, static_cast<float>(TTF_FontLineSkip(f)));
        }
    }
    if (line.runs.empty()) {
        if (TTF_Font* f = Fonts::Get(style.font, baseSize)) {
            line.ascent = static_cast<float>(TTF_FontAscent(f));
            line.descent = static_cast<float>(-TTF_FontDescent(f));
            skip = static_cast<float>(TTF_FontLineSkip(f));
        } else {
            skip = static_cast<float>(baseSize);
        }
    }
    line.width = x;
    line.height = std::max(line.ascent + line.descent, skip) * std::max(0.0f, style.lineSpacing);
    line.y = block.height;
    block.height += line.height;
    block.width = std::max(block.width, line.width);
    block.lines.push_back(std::move(line));
    pending.clear();
}

}  // namespace

namespace {
// The style with everything that follows the scale taken out.
TextStyle Unscaled(TextStyle s, float ppl) {
    if (ppl > 0) {
        s.pixelSize /= ppl;
        s.wrapWidth /= ppl;
    }
    s.pixelSize = std::round(s.pixelSize * 64) / 64;
    s.wrapWidth = std::round(s.wrapWidth * 64) / 64;
    s.tagScale = 1;
    return s;
}
}  // namespace

const TextBlock& TextCache::Get(const std::string& text, const TextStyle& style, float ppl, bool exact,
                                const BuildFn& build, float& unitsPerPixel) {
    bool same = block_.texture && text == text_ && style == style_;
    if (!same) {
        bool rescaleOnly = block_.texture && text == text_ && !exact && ppl_ > 0 && ppl > 0 &&
                           Unscaled(style, ppl) == Unscaled(style_, ppl_);
        int64_t frame = Time::frameCount();
        if (rescaleOnly && !(style == pending_ && pendingFrame_ == frame - 1)) {
            if (!(style == pending_) || pendingFrame_ != frame) {
                pending_ = style;
                pendingFrame_ = frame;
            }
        } else {
            block_ = build(style);
            text_ = text;
            style_ = style;
            ppl_ = ppl;
        }
    }
    unitsPerPixel = ppl_ > 0 ? 1.0f / ppl_ : 1.0f;
    return block_;
}

std::string TextLayout::StripTags(const std::string& text) {
    TextStyle s;
    std::string out;
    for (auto& sp : Parse(text, s)) out += sp.text;
    return out;
}

TextBlock TextLayout::Build(const std::string& text, const TextStyle& style, bool measureOnly) {
    TextBlock block;
    std::vector<Span> spans = Parse(text, style);
    std::vector<Span> pending;
    float lineW = 0;
    // Walk word by word: a word is a run of non-space spans (styles may change inside it).
    size_t i = 0;
    while (i < spans.size()) {
        if (spans[i].text == "\n") {
            FinishLine(block, pending, style);
            lineW = 0;
            ++i;
            continue;
        }
        if (spans[i].text == " ") {
            if (!pending.empty()) {
                pending.push_back(spans[i]);
                lineW += Measure(" ", spans[i].font, spans[i].size);
            }
            ++i;
            continue;
        }
        size_t j = i;
        float wordW = 0;
        while (j < spans.size() && spans[j].text != " " && spans[j].text != "\n") {
            wordW += Measure(spans[j].text, spans[j].font, spans[j].size);
            ++j;
        }
        if (style.wrapWidth > 0 && !pending.empty() && lineW + wordW > style.wrapWidth + 0.5f) {
            FinishLine(block, pending, style);
            lineW = 0;
        }
        for (size_t k = i; k < j; ++k) pending.push_back(spans[k]);
        lineW += wordW;
        i = j;
    }
    FinishLine(block, pending, style);

    float ax = AnchorX(style.alignment);
    for (auto& line : block.lines) {
        float off = (block.width - line.width) * ax;
        for (auto& r : line.runs) r.x += off;
    }
    if (measureOnly || block.width <= 0 || block.height <= 0) return block;

    auto tex = std::make_shared<Texture>(static_cast<int>(std::ceil(block.width)),
                                         static_cast<int>(std::ceil(block.height)));
    bool drew = false;
    for (auto& line : block.lines) {
        for (auto& r : line.runs) {
            if (r.text.empty()) continue;
            TTF_Font* f = Fonts::Get(r.font, r.pixelSize);
            if (!f) continue;
            auto byte = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
            SDL_Color c{byte(r.color.r), byte(r.color.g), byte(r.color.b), 255};
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, r.text.c_str(), c);
            if (!s) continue;
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (!argb) continue;
            int ox = static_cast<int>(std::lround(r.x));
            int oy =
                static_cast<int>(std::lround(line.y + line.ascent - static_cast<float>(TTF_FontAscent(f))));
            uint32_t runAlpha = static_cast<uint32_t>(std::lround(Mathf::Clamp01(r.color.a) * 255.0f));
            SDL_LockSurface(argb);
            for (int y = 0; y < argb->h; ++y) {
                int ty = oy + y;
                if (ty < 0 || ty >= tex->height()) continue;
                const uint32_t* src = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
                uint32_t* dst = tex->row(ty);
                for (int x = 0; x < argb->w; ++x) {
                    int tx = ox + x;
                    if (tx < 0 || tx >= tex->width()) continue;
                    uint32_t p = src[x], a = (p >> 24) * runAlpha / 255;
                    if (a == 0) continue;
                    uint32_t pr = ((p >> 16) & 255) * a / 255, pg = ((p >> 8) & 255) * a / 255,
                             pb = (p & 255) * a / 255;
                    uint32_t d = dst[tx], inv = 255 - a;
                    auto mix = [&](uint32_t s8, int sh) {
                        return std::min<uint32_t>(255, s8 + ((d >> sh) & 255) * inv / 255);
                    };
                    dst[tx] = (mix(a, 24) << 24) | (mix(pr, 16) << 16) | (mix(pg, 8) << 8) | mix(pb, 0);
                }
            }
            SDL_UnlockSurface(argb);
            SDL_FreeSurface(argb);
            drew = true;
        }
    }
    if (drew) block.texture = tex;
    return block;
}

}  // namespace zr
