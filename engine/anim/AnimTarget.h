#pragma once
// What an animation writes to besides the transform: the colour and the picture of something
// drawn. A component that wants colour or sprite tracks derives from this; drawing components of
// other layers are reached through adapters registered with AnimBindings instead.

#include <string>

#include "engine/base/Math.h"

namespace zr {

class AnimTarget {
public:
    virtual ~AnimTarget() = default;
    // Colour tracks write here; the current colour is read once as the value to return to when a
    // state no longer animates it. Return false when the component has no colour.
    virtual bool SetAnimatedColor(const Color& c) = 0;
    virtual bool GetAnimatedColor(Color& out) const = 0;
    // Sprite tracks name a picture (an art name, as sprites are named in assets/art).
    virtual bool SetAnimatedSprite(const std::string& name) = 0;
    virtual bool GetAnimatedSprite(std::string& out) const = 0;
};

}  // namespace zr
