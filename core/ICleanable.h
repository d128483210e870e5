#pragma once
// Anything torn down when a screen or a level closes.

namespace zr {

class ICleanable {
public:
    virtual ~ICleanable() = default;
    virtual void Clean() = 0;
};

}  // namespace zr
