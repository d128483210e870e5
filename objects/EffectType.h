#pragma once
// The kinds of pooled effect EffectManager hands out; each value indexes its templates.

#include "engine/scene/Fields.h"

namespace zr {

enum class EffectType { Explode = 0 };

template <>
struct EnumNames<EffectType> {
    static constexpr const char* const names[] = {"Explode"};
    static constexpr int count = 1;
};

}  // namespace zr
