/*
 * Keeps one global record of the output size, the pixel density and the allowed frame shapes, and
 * derives the frame rectangle from them. Both setters clean their input, return early when nothing
 * changed, and otherwise refit the frame and raise the version, so the getters just read finished
 * values.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace zr {
namespace {
struct State {
    int outW = Screen::kDefaultWidth, outH = Screen::kDefaultHeight;
    int w = Screen::kDefaultWidth, h = Screen::kDefaultHeight, x = 0, y = 0;
    float density = 1.0f;
    float narrowest = 0, widest = 0;
    int version = 1;
};
State gS;

// The largest rectangle of the allowed shape that fits the output, centred in it.
void Fit() {
    // An output of 1000x500 with widest = 1 has aspect 2, so the frame becomes 500x500 at x = 250.
    // The clamp keeps rounding from giving zero or more than the output.
    State& s = gS;
    int w = s.outW, h = s.outH;
    float aspect = static_cast<float>(w) / static_cast<float>(h);
    if (s.widest > 0 && aspect > s.widest)
        w = std::clamp(static_cast<int>(std::lround(static_cast<float>(h) * s.widest)), 1, s.outW);
    else if (s.narrowest > 0 && aspect < s.narrowest)
        h = std::clamp(static_cast<int>(std::lround(static_cast<float>(w) / s.narrowest)), 1, s.outH);
    s.w = w;
    s.h = h;
    s.x = (s.outW - w) / 2;
    s.y = (s.outH - h) / 2;
}
}  // namespace

int Screen::width() {
    return gS.w;
}
int Screen::height() {
    return gS.h;
}
float Screen::density() {
    return gS.density;
}
int Screen::outputWidth() {
    return gS.outW;
}
int Screen::outputHeight() {
    return gS.outH;
}
int Screen::frameX() {
    return gS.x;
}
int Screen::frameY() {
    return gS.y;
}
float Screen::designAspect() {
    return gS.widest;
}
int Screen::version() {
    return gS.version;
}

void Screen::SetSize(int width, int height, float density) {
    width = std::clamp(width, 1, 16384);
    height = std::clamp(height, 1, 16384);
    // Written as a negated test so that NaN, which fails every comparison, also falls back to 1.
    if (!(density > 0) || !std::isfinite(density)) density = 1.0f;
    if (width == gS.outW && height == gS.outH && density == gS.density) return;
    gS.outW = width;
    gS.outH = height;
    gS.density = density;
    Fit();
    ++gS.version;
}

void Screen::SetFrameShape(float narrowest, float widest) {
    // Negative, zero and non-finite limits all become 0, which leaves that side open.
    auto valid = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
    narrowest = valid(narrowest);
    widest = valid(widest);
    // Limits given in the wrong order are swapped, so Fit can rely on narrowest <= widest when
    // both are set.
    if (narrowest > 0 && widest > 0 && narrowest > widest) std::swap(narrowest, widest);
    if (narrowest == gS.narrowest && widest == gS.widest) return;
    gS.narrowest = narrowest;
    gS.widest = widest;
    Fit();
    ++gS.version;
}

}  // namespace zr
