/*
 * Keeps one table of layer names indexed by layer number and answers lookups in both directions.
 * All methods reach it through Names(), which fills in the built-in names on first use, so a name
 * set by Define shows up in later lookups and masks.
 */
#include "engine/scene/Layers.h"

#include <array>

#include "engine/base/Log.h"

namespace zr {
namespace {
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "Human";
        n[9] = "BackGround";
        n[10] = "Rope";
        n[11] = "Obstacle";
        n[12] = "Block";
        n[13] = "Glass";
        n[14] = "Ball";
        n[15] = "Bullet";
        n[16] = "Zone";
        n[17] = "Effect";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    auto& n = Names();
    // Empty entries are unnamed layers and never match; with a duplicate name the lowest index
    // wins.
    for (int i = 0; i < kCount; ++i)
        if (!n[static_cast<size_t>(i)].empty() && n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= kCount) return none;
    return Names()[static_cast<size_t>(layer)];
}

void Layers::Define(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        Log::Error("ENGINE: layer index ", layer, " out of range");
        return;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l < 0) {
            Log::Error("ENGINE: unknown layer \"", std::string(n), "\" in a mask");
            continue;
        }
        // "Water" (4) and "UI" (5) give 16 | 32 = 48. The unsigned 1u keeps the shift valid for
        // layer 31.
        mask |= 1u << l;
    }
    return mask;
}

}  // namespace zr
