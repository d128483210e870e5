#pragma once
// Named sorting layers, drawn in list order (later layers on top); within a layer the order
// number decides. Every renderer and canvas names its layer, so one list sorts the whole frame.

#include <string>
#include <vector>

namespace zr {

class SortingLayers {
public:
    // Position of a layer in the drawing order; -1 when no layer has that name.
    static int IndexOf(const std::string& name);
    // As IndexOf, but an unknown name is logged (under RENDER:) and reads as "Default".
    static int Resolve(const std::string& name);
    static const std::vector<std::string>& Names();
    // Replaces the list (bottom first). "Default" is added at the front when missing.
    static void Define(std::vector<std::string> names);
    // Bumped whenever the list changes (renderers cache their resolved index).
    static int version();
    // Back to the built-in list: Background, Default, Foreground, Effect, UI.
    static void Reset();
};

}  // namespace zr
