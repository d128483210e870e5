/*
 * Turns a string with optional rich-text tags into positioned, styled runs and, unless only
 * measuring, one premultiplied ARGB texture. Build drives the path: Parse separates visible text
 * from styles, Characters decodes that text and marks where a line may end, LineBuilder fills the
 * TextBlock with lines, and Build then aligns and paints them. Style starts and character
 * positions are byte offsets into the same parsed text, so it must not change between the steps.
 * TextCache keeps the last block and delays a rebuild when only the display scale moves.
 */
#include "engine/render/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <linebreak.h>

#include "engine/base/Log.h"
#include "engine/time/Time.h"

namespace zr {

// The anchors are read as a 3 by 3 grid numbered row by row. Value 5 is column 2 and row 1, giving
// 1.0 here and 0.5 from AnchorY, so reordering the enum would break both.
float AnchorX(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
float AnchorY(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

namespace {

// A style that holds from a byte of the visible text to the next style's start.
struct StyleRun {
    size_t start;
    Color color;
    int size;
    FontStyle font;
    bool sameStyle(const StyleRun& o) const { return color == o.color && size == o.size && font == o.font; }
};

// The text a reader sees (valid UTF-8; "\n" for every line break) and its styles.
struct Parsed {
    std::string text;
    std::vector<StyleRun> styles;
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

// The code point of the UTF-8 sequence at text[i] and its length; a malformed sequence reads as
// one byte of U+FFFD, so what reaches the line breaker and the font engine is always valid.
char32_t DecodeUtf8(const std::string& text, size_t i, size_t& len) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = b(i);
    len = 1;
    if (c < 0x80) return c;
    // Number of continuation bytes the lead byte calls for, or -1 if it cannot lead: 0x80 to 0xBF
    // are continuations, 0xC0 and 0xC1 could only start overlong forms, and 0xF5 upward would pass
    // U+10FFFF.
    int extra = c >= 0xF5 ? -1 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) return 0xFFFD;
    // The mask keeps the lead byte's payload. For E2 82 AC, extra is 2, 0xE2 & 0x0F is 2, and the
    // two rounds below give 0x82 and then 0x20AC.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    // len grows only once the sequence has proved valid, so after a failure the caller resumes at
    // the very next byte.
    len = static_cast<size_t>(extra) + 1;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Splits text into the visible text and its styles, applying tags when rich.
Parsed Parse(const std::string& text, const TextStyle& style) {
    // The bottom entry of each stack is the caller's own style. Closing tags never pop it, so
    // back() stays valid even with surplus closing tags.
    std::vector<Color> colors{style.color};
    std::vector<int> sizes{std::max(1, static_cast<int>(std::lround(style.pixelSize)))};
    int bold = 0, italic = 0;
    Parsed out;
    auto font = [&]() {
        // Tags change the font only when the base is Regular, and italic wins when both are open.
        if (italic > 0 && style.font == FontStyle::Regular) return FontStyle::Italic;
        if (bold > 0 && style.font == FontStyle::Regular) return FontStyle::Bold;
        return style.font;
    };
    // The style in force from here on.
    auto restyle = [&]() {
        StyleRun run{out.text.size(), colors.back(), sizes.back(), font()};
        // Adjacent tags can set several styles at one byte; only the last can show, so it replaces
        // the earlier one.
        if (!out.styles.empty() && out.styles.back().start == run.start) out.styles.pop_back();
        if (out.styles.empty() || !out.styles.back().sameStyle(run)) out.styles.push_back(run);
    };
    // Guarantees a run starting at byte 0, even for empty text; Characters relies on it when it
    // indexes the styles.
    restyle();
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '\r') continue;
        if (ch == '\t') ch = ' ';
        if (style.richText && ch == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                Color c;
                if (tag.rfind("color=", 0) == 0) {
                    std::string v = tag.substr(6);
                    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
                    if (Color::FromHex(v, c) || NamedColor(v, c))
                        colors.push_back(c);
                    else
                        known = false;
                } else if (tag == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag.rfind("size=", 0) == 0) {
                    char* end = nullptr;
                    std::string v = tag.substr(5);
                    double n = std::strtod(v.c_str(), &end);
                    if (end && end != v.c_str() && n > 0 && std::isfinite(n)) {
                        bool percent = *end == '%';
                        // A percentage is taken of the style's own size, not of an enclosing size
                        // tag; a plain number is multiplied by tagScale. With pixelSize 20 and
                        // tagScale 0.5, 150% gives 30 and a plain 30 gives 15.
                        double px = percent ? style.pixelSize * n / 100.0 : n * style.tagScale;
                        sizes.push_back(std::max(1, static_cast<int>(std::lround(std::min(px, 4096.0)))));
                    } else {
                        known = false;
                    }
                } else if (tag == "/size") {
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (tag == "b") {
                    ++bold;
                } else if (tag == "/b") {
                    bold = std::max(0, bold - 1);
                } else if (tag == "i") {
                    ++italic;
                } else if (tag == "/i") {
                    italic = std::max(0, italic - 1);
                } else if (tag == "br" || tag == "br/") {
                    out.text += '\n';
                } else {
                    known = false;
                }
                // An unknown tag or a bad value falls through, so its '<' and what follows appear
                // as ordinary text.
                if (known) {
                    restyle();
                    i = close;
                    continue;
                }
            }
        }
        size_t len = 1;
        char32_t cp = DecodeUtf8(text, i, len);
        // The Unicode line and paragraph separators are line breaks too.
        if (cp == 0x2028 || cp == 0x2029) cp = '\n';
        if (cp < 0x80)
            out.text += static_cast<char>(cp);
        else
            AppendUtf8(out.text, cp);
        i += len - 1;
    }
    return out;
}

// Width in pixels of one run, measured whole rather than summed by character, so kerning between
// glyphs is counted. Empty text or a missing font gives 0.
float Measure(const std::string& s, FontStyle style, int size, FontFace face) {
    if (s.empty()) return 0;
    TTF_Font* f = Fonts::Get(style, size, face);
    if (!f) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return static_cast<float>(w);
}

bool IsHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF);
}

// Small kana and the prolonged sound mark: the Unicode rules' conditional Japanese starters,
// which by default may not begin a line.
bool IsSmallKana(char32_t c) {
    switch (c) {
        case 0x3041:
        case 0x3043:
        case 0x3045:
        case 0x3047:
        case 0x3049:
        case 0x3063:
        case 0x3083:
        case 0x3085:
        case 0x3087:
        case 0x308E:
        case 0x3095:
        case 0x3096:
        case 0x30A1:
        case 0x30A3:
        case 0x30A5:
        case 0x30A7:
        case 0x30A9:
        case 0x30C3:
        case 0x30E3:
        case 0x30E5:
        case 0x30E7:
        case 0x30EE:
        case 0x30F5:
        case 0x30F6:
        case 0x30FC:
        case 0x1B132:
        case 0x1B155:
            return true;
        default:
            return (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF67 && c <= 0xFF70) ||
                   (c >= 0x1B150 && c <= 0x1B152) || (c >= 0x1B164 && c <= 0x1B167);
    }
}

// Marks that belong to the character before them: a line never starts with one.
bool IsExtending(char32_t c) {
    // Besides combining accents this takes in variation selectors, the zero-width joiner, kana
    // voicing marks and emoji skin tones. FitEnd needs it because cutting inside a word bypasses
    // the line-break rules.
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) ||
           c == 0x200D || (c >= 0x3099 && c <= 0x309A) || (c >= 0xE0100 && c <= 0xE01EF) ||
           (c >= 0x1F3FB && c <= 0x1F3FF);
}

// One decoded character. byte and len locate it in Parsed::text, where consecutive entries are
// contiguous; LineBuilder depends on that to cut run strings.
struct Char {
    size_t byte, len;
    char32_t cp;
    int style;  // index into Parsed::styles
    FontFace face;
    bool breakAfter;  // a line may end after this character
};

// The characters of the visible text with their styles, faces and break opportunities.
std::vector<Char> Characters(const Parsed& p, const std::string& language) {
    std::vector<Char> chars;
    const std::string& t = p.text;
    int style = 0;
    for (size_t i = 0; i < t.size();) {
        size_t len = 1;
        char32_t cp = DecodeUtf8(t, i, len);
        while (style + 1 < static_cast<int>(p.styles.size()) && p.styles[style + 1].start <= i) ++style;
        const StyleRun& s = p.styles[style];
        chars.push_back({i, len, cp, style, Fonts::FaceFor(cp, s.font, s.size), false});
        i += len;
    }
    if (chars.empty()) return chars;
    static const bool ready = (init_linebreak(), true);
    (void)ready;
    const std::string& lang = language.empty() ? Fonts::Language() : language;
    std::vector<char> brks(t.size());
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(t.data()), t.size(), lang.c_str(), brks.data());
    for (size_t k = 0; k < chars.size(); ++k) {
        // The library writes one result per byte, and a character's verdict sits on its last byte:
        // a three-byte character at byte 4 is read from brks[6].
        char b = brks[chars[k].byte + chars[k].len - 1];
        chars[k].breakAfter = b == LINEBREAK_ALLOWBREAK || b == LINEBREAK_MUSTBREAK;
    }
    // Tailoring of the rules as the library has them.
    for (size_t k = 0; k + 1 < chars.size(); ++k) {
        // This pass only withdraws break opportunities. Clearing one after a newline does no harm,
        // as Run ends lines at newlines by code point.
        if (!chars[k].breakAfter) continue;
        char32_t a = chars[k].cp, b = chars[k + 1].cp;
        // The library lets a line begin with a small kana; the Unicode rules by default do not.
        if (IsSmallKana(b)) chars[k].breakAfter = false;
        // Korean is written with spaces between words, and a line breaks only there.
        if (lang == "ko" && a != ' ' && b != ' ' && a != '\n' && (IsHangul(a) || IsHangul(b)))
            chars[k].breakAfter = false;
    }
    return chars;
}

// Lays the characters out line by line.
class LineBuilder {
public:
    LineBuilder(const Parsed& p, const std::vector<Char>& chars, const TextStyle& style, TextBlock& block)
        : p_(p), chars_(chars), style_(style), block_(block) {}

    // Width of the characters [c0, c1), pixels: the sum of their runs of one style and face.
    float Width(size_t c0, size_t c1) const {
        // Splits the range into runs just as Finish does, so a width tested while filling agrees
        // with the width of the finished line.
        float w = 0;
        size_t a = c0;
        while (a < c1) {
            size_t b = a + 1;
            while (b < c1 && SameRun(chars_[a], chars_[b])) ++b;
            const StyleRun& s = p_.styles[chars_[a].style];
            w += Measure(Bytes(a, b), s.font, s.size, chars_[a].face);
            a = b;
        }
        return w;
    }

    // Ends a line with the characters [c0, c1): trailing spaces do not count.
    void Finish(size_t c0, size_t c1) {
        while (c1 > c0 && chars_[c1 - 1].cp == ' ') --c1;
        TextLine line;
        float x = 0, skip = 0;
        for (size_t a = c0; a < c1;) {
            size_t b = a + 1;
            while (b < c1 && SameRun(chars_[a], chars_[b])) ++b;
            const StyleRun& s = p_.styles[chars_[a].style];
            TextRun r{Bytes(a, b), s.color, s.size, s.font};
            r.face = chars_[a].face;
            r.x = x;
            r.width = Measure(r.text, r.font, r.pixelSize, r.face);
            x += r.width;
            if (TTF_Font* f = Fonts::Get(r.font, r.pixelSize, r.face)) {
                // Runs of different sizes share one baseline, so the line takes the largest ascent
                // and descent. SDL_ttf reports descent as negative, hence the sign change.
                line.ascent = std::max(line.ascent, static_cast<float>(TTF_FontAscent(f)));
                line.descent = std::max(line.descent, static_cast<float>(-TTF_FontDescent(f)));
                skip = std::max(skip, static_cast<float>(TTF_FontLineSkip(f)));
            }
            line.runs.push_back(std::move(r));
            a = b;
        }
        // A blank line has no run to take its height from, so the base style's font supplies it,
        // or the bare pixel size if there is no font.
        if (line.runs.empty()) {
            int baseSize = std::max(1, static_cast<int>(std::lround(style_.pixelSize)));
            if (TTF_Font* f = Fonts::Get(style_.font, baseSize)) {
                line.ascent = static_cast<float>(TTF_FontAscent(f));
                line.descent = static_cast<float>(-TTF_FontDescent(f));
                skip = static_cast<float>(TTF_FontLineSkip(f));
            } else {
                skip = static_cast<float>(baseSize);
            }
        }
        line.width = x;
        // Spacing scales the larger of glyph height and the font's line skip: ascent 15, descent
        // 4, skip 20 and spacing 1.5 give 30. Negative spacing counts as 0, so later lines never
        // move up.
        line.height = std::max(line.ascent + line.descent, skip) * std::max(0.0f, style_.lineSpacing);
        line.y = block_.height;
        block_.height += line.height;
        block_.width = std::max(block_.width, line.width);
        block_.lines.push_back(std::move(line));
    }

    // Greedy filling: each piece between two break opportunities goes on the current line when it
    // fits the width (its trailing spaces may hang over), else it starts the next line. A piece
    // wider than the whole width breaks between characters as a last resort (breakWords).
    void Run() {
        // Measured widths are whole pixels per run while the wrap width may be fractional; the
        // slack lets a 100 pixel piece stay in a width of 99.6.
        const float limit = style_.wrapWidth + 0.5f;
        const bool wrap = style_.wrapWidth > 0;
        const size_t n = chars_.size();
        size_t lineStart = 0, k = 0;
        float lineW = 0;
        while (k < n) {
            if (chars_[k].cp == '\n') {
                Finish(lineStart, k);
                lineStart = ++k;
                lineW = 0;
                continue;
            }
            // Spaces at the start of a line are dropped.
            if (k == lineStart && chars_[k].cp == ' ') {
                // This also applies after a newline and with wrapping off, so indentation made of
                // spaces is not kept.
                lineStart = ++k;
                continue;
            }
            size_t e = k;  // the piece is [k, e]
            while (e + 1 < n && !chars_[e].breakAfter && chars_[e + 1].cp != '\n') ++e;
            size_t inkEnd = e + 1;
            while (inkEnd > k && chars_[inkEnd - 1].cp == ' ') --inkEnd;
            float inkW = Width(k, inkEnd);
            // The lineStart < k test stops an over-wide first piece from leaving an empty line
            // before it. With a wrap width of 100 and 70 used, a 30 pixel piece stays and a 31
            // pixel piece moves down.
            if (wrap && lineStart < k && lineW + inkW > limit) {
                Finish(lineStart, k);
                lineStart = k;
                lineW = 0;
            }
            // An over-wide piece is at the start of its line by now, since the test above has
            // closed any line in progress. Ten characters of 10 pixels in a width of 35 finish
            // three lines of three; the tenth stays open for the pieces that follow.
            if (wrap && style_.breakWords && inkW > limit) {
                size_t s = k;
                // FitEnd returns at least s + 1, so each round advances, even when one character
                // is wider than the limit.
                while (Width(s, inkEnd) > limit) {
                    size_t m = FitEnd(s, inkEnd, limit);
                    Finish(s, m);
                    s = m;
                }
                lineStart = s;
                lineW = Width(s, e + 1);
            } else {
                // Trailing spaces did not count for the fit but count here, because the next piece
                // stands after them.
                lineW += inkEnd == e + 1 ? inkW : Width(k, e + 1);
            }
            k = e + 1;
        }
        // Closes the open line. It also runs for empty text and after a final newline, so the
        // block has at least one line.
        Finish(lineStart, n);
    }

private:
    static bool SameRun(const Char& a, const Char& b) { return a.style == b.style && a.face == b.face; }
    std::string Bytes(size_t a, size_t b) const {
        return p_.text.substr(chars_[a].byte, chars_[b - 1].byte + chars_[b - 1].len - chars_[a].byte);
    }
    // The end of the longest run of characters from s that fits the width: at least one character
    // (with the marks that belong to it), never ending before such a mark.
    size_t FitEnd(size_t s, size_t end, float limit) const {
        size_t lo = s + 1, hi = end;  // Width(s, lo) may not fit; Width(s, end) does not
        while (lo + 1 < hi) {
            size_t mid = (lo + hi) / 2;
            if (Width(s, mid) <= limit)
                lo = mid;
            else
                hi = mid;
        }
        // Step back first, so a mark moves to the next line together with its base. If that
        // reaches s + 1 and a mark still follows, step forward and keep the marks here, even past
        // the limit.
        size_t m = lo;
        while (m > s + 1 && m < end && IsExtending(chars_[m].cp)) --m;
        while (m < end && IsExtending(chars_[m].cp)) ++m;
        return m;
    }

    const Parsed& p_;
    const std::vector<Char>& chars_;
    const TextStyle& style_;
    TextBlock& block_;
};

}  // namespace

namespace {
// The style with everything that follows the scale taken out.
TextStyle Unscaled(TextStyle s, float ppl) {
    if (ppl > 0) {
        s.pixelSize /= ppl;
        s.wrapWidth /= ppl;
    }
    // Rounding to 1/64 hides float error from the division, so 30 pixels at scale 1.5 and 40
    // pixels at scale 2 both compare as 20.
    s.pixelSize = std::round(s.pixelSize * 64) / 64;
    s.wrapWidth = std::round(s.wrapWidth * 64) / 64;
    s.tagScale = 1;
    return s;
}
}  // namespace

const TextBlock& TextCache::Get(const std::string& text, const TextStyle& style, float ppl, bool exact,
                                const BuildFn& build, float& unitsPerPixel) {
    // A block without a texture never matches, so text that draws nothing is laid out again at
    // each call.
    bool same = block_.texture && text == text_ && style == style_ && generation_ == Fonts::Generation();
    if (!same) {
        bool rescaleOnly = block_.texture && text == text_ && generation_ == Fonts::Generation() && !exact &&
                           ppl_ > 0 && ppl > 0 && Unscaled(style, ppl) == Unscaled(style_, ppl_);
        int64_t frame = Time::frameCount();
        // A scale-only change is rebuilt once the same style is asked for in two consecutive
        // frames; until then the old block is returned. If the size becomes 31 in frame 10 and 32
        // in frames 11 and 12, the rebuild comes in frame 12.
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
            generation_ = Fonts::Generation();
        }
    }
    // Uses the scale recorded when the block was built, not the one asked for, so a kept block is
    // still shown at the right size.
    unitsPerPixel = ppl_ > 0 ? 1.0f / ppl_ : 1.0f;
    return block_;
}

std::string TextLayout::StripTags(const std::string& text) {
    TextStyle s;
    // Uses the same parser as Build, under a default TextStyle, so tags it does not know stay in
    // the result.
    return Parse(text, s).text;
}

TextBlock TextLayout::Build(const std::string& text, const TextStyle& style, bool measureOnly) {
    TextBlock block;
    Parsed parsed = Parse(text, style);
    std::vector<Char> chars = Characters(parsed, style.language);
    LineBuilder(parsed, chars, style, block).Run();

    float ax = AnchorX(style.alignment);
    for (auto& line : block.lines) {
        // Slack is measured against the widest line, not the wrap width. In a block 100 wide, a
        // line of 60 moves by 20 when centred and by 40 when right-aligned.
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
            TTF_Font* f = Fonts::Get(r.font, r.pixelSize, r.face);
            if (!f) continue;
            auto byte = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
            // Glyphs are rendered opaque; the colour's own alpha comes in later through runAlpha,
            // so it is not applied twice.
            SDL_Color c{byte(r.color.r), byte(r.color.g), byte(r.color.b), 255};
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, r.text.c_str(), c);
            if (!s) continue;
            // The fixed ARGB layout is what the shifts below expect. The conversion makes a new
            // surface, so the first can be freed at once.
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (!argb) continue;
            int ox = static_cast<int>(std::lround(r.x));
            // The baseline is line.y + line.ascent, and the glyph surface starts its own font's
            // ascent above it. On a first line of ascent 24, a run of ascent 12 starts at row 12.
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
                    // The glyph surface has straight alpha while the texture holds premultiplied
                    // colour, so each channel is multiplied by the combined alpha first.
                    uint32_t pr = ((p >> 16) & 255) * a / 255, pg = ((p >> 8) & 255) * a / 255,
                             pb = (p & 255) * a / 255;
                    uint32_t d = dst[tx], inv = 255 - a;
                    auto mix = [&](uint32_t s8, int sh) {
                        // Source over destination, so runs that overlap blend. With a at 128 over
                        // an alpha of 255, the result is 128 + 127, which is 255.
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
    // The texture stays null when no run could be rendered, while the lines and sizes remain
    // usable.
    if (drew) block.texture = tex;
    return block;
}

}  // namespace zr
