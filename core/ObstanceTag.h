#pragma once
// The shapes a rope obstacle can have. Nothing branches on it: the rope bends around an obstacle
// only when it carries a circle collider, whatever this says.

#include "engine/scene/Fields.h"

namespace zr {

enum class ObstanceTag { Circle = 0, Square = 1 };

template <>
struct EnumNames<ObstanceTag> {
    static constexpr const char* kNames[] = {"Circle", "Square"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 2;
};

}  // namespace zr
