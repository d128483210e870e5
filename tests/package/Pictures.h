#pragma once
// Test helper: reads PNG pictures and compares them coarsely, as a person comparing two
// screenshots would: the same size, and no region that looks different. Small differences of
// anti-aliasing or text rasterising pass; a moved panel, a missing sprite or another level fail.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zr::test {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
    bool ok() const { return width > 0 && height > 0; }
};

// The picture in a PNG file (an animated PNG's first frame); empty when it cannot be read.
inline Picture ReadPicture(const std::string& path) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return p;
    p.width = s->w;
    p.height = s->h;
    p.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&p.rgba[static_cast<size_t>(y) * s->w * 4],
                    static_cast<uint8_t*>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return p;
}

// The frame count of an animated PNG (its acTL chunk); 1 for a still PNG, 0 when unreadable.
inline int AnimationFrames(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    auto be32 = [&](size_t at) {
        return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
    };
    if (b.size() < 8) return 0;
    for (size_t at = 8; at + 8 <= b.size();) {
        uint32_t len = be32(at);
        std::string type(b.begin() + at + 4, b.begin() + at + 8);
        if (type == "acTL" && at + 12 <= b.size()) return static_cast<int>(be32(at + 8));
        if (type == "IDAT") return 1;
        at += 12 + static_cast<size_t>(len);
    }
    return 0;
}

struct Difference {
    bool sameSize = false;
    double mean = 0;   // mean over 8x8 blocks of the block's mean channel difference (0 to 255)
    double worst = 0;  // the most different block's
};

// Compares the pictures block by block (8 x 8 pixels averaged), so a one-pixel shift of an edge
// weighs little and a changed region weighs its whole area.
inline Difference Compare(const Picture& a, const Picture& b) {
    Difference d;
    d.sameSize = a.ok() && a.width == b.width && a.height == b.height;
    if (!d.sameSize) return d;
    constexpr int kBlock = 8;
    int blocks = 0;
    for (int by = 0; by < a.height; by += kBlock)
        for (int bx = 0; bx < a.width; bx += kBlock) {
            double sa[4] = {}, sb[4] = {};
            int n = 0;
            for (int y = by; y < std::min(by + kBlock, a.height); ++y)
                for (int x = bx; x < std::min(bx + kBlock, a.width); ++x, ++n)
                    for (int c = 0; c < 4; ++c) {
                        size_t i = (static_cast<size_t>(y) * a.width + x) * 4 + c;
                        sa[c] += a.rgba[i];
                        sb[c] += b.rgba[i];
                    }
            double diff = 0;
            for (int c = 0; c < 4; ++c) diff += std::fabs(sa[c] - sb[c]) / n;
            diff /= 4;
            d.mean += diff;
            d.worst = std::max(d.worst, diff);
            ++blocks;
        }
    d.mean /= blocks;
    return d;
}

// What the checks accept as "the same picture": hardly any difference overall, and no block that
// has plainly changed.
inline bool LooksSame(const Difference& d) {
    return d.sameSize && d.mean < 2.0 && d.worst < 40.0;
}

}  // namespace zr::test
