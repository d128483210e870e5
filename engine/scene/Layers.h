#pragma once
// The 32 named layers objects can be on, and layer masks built from their names.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zr {

class Layers {
public:
    static constexpr int kCount = 32;
    // Index of a named layer, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Name of a layer ("" when unnamed or out of range).
    static const std::string& LayerToName(int layer);
    // Names a layer (0..31); the game defines its own beside the built-in ones.
    static void Define(int layer, std::string name);
    // Mask with the bits of the named layers; unknown names are logged and skipped.
    static uint32_t Mask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t kAll = 0xFFFFFFFFu;
};

}  // namespace zr
