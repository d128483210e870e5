#pragma once
// A set of layers (one bit per layer) as authored in data: a number, a layer name, or a list of
// layer names. Queries, effectors and hazards take one to say which layers they see.

#include <cstdint>
#include <string>

#include "engine/scene/Fields.h"
#include "engine/scene/Layers.h"

namespace zr {

struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}    // NOLINT: a mask reads as its bits
    constexpr operator uint32_t() const { return value; }  // NOLINT

    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    static LayerMask Everything() { return {Layers::kAll}; }
    // Unknown names are logged and left out.
    static LayerMask FromNames(std::initializer_list<std::string_view> names) {
        return {Layers::Mask(names)};
    }
};

template <>
struct FieldTraits<LayerMask> {
    static constexpr const char* kKind = "layermask";
    // Accepts an integer (bits), a layer name, or a list of names; an unknown name is an error.
    static bool Read(LayerMask& v, const Json& j, LoadContext& ctx);
    // Writes the list of names when every set bit has one, else the number.
    static Json Write(const LayerMask& v, const DumpContext& ctx);
};

}  // namespace zr
