#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace zr {
namespace {
int gWidth = Screen::kDefaultWidth, gHeight = Screen::kDefaultHeight, gVersion = 1;
float gDensity = 1.0f;
}  // namespace

int Screen::width() {
    return gWidth;
}
int Screen::height() {
    return gHeight;
}
float Screen::density() {
    return gDensity;
}
int Screen::version() {
    return gVersion;
}

void Screen::SetSize(int width, int height, float density) {
    width = std::clamp(width, 1, 16384);
    height = std::clamp(height, 1, 16384);
    if (!(density > 0) || !std::isfinite(density)) density = 1.0f;
    if (width == gWidth && height == gHeight && density == gDensity) return;
    gWidth = width;
    gHeight = height;
    gDensity = density;
    ++gVersion;
}

}  // namespace zr
