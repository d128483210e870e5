/*
 * Holds one ordered list of layer names, where the position is the drawing order, and a counter
 * that tells callers when cached positions are stale. "Default" is kept in every list, because
 * Resolve falls back on it.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace zr {
namespace {
std::vector<std::string> BuiltIn() {
    return {"Background", "Default", "Foreground", "Effect", "UI"};
}
std::vector<std::string>& List() {
    // Built on first call, so the list is ready even for code that runs during static
    // initialisation.
    static std::vector<std::string> names = BuiltIn();
    return names;
}
int gVersion = 1;
}  // namespace

int SortingLayers::version() {
    return gVersion;
}

int SortingLayers::IndexOf(const std::string& name) {
    const auto& l = List();
    auto it = std::find(l.begin(), l.end(), name);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

int SortingLayers::Resolve(const std::string& name) {
    if (name.empty()) return IndexOf("Default");
    int i = IndexOf(name);
    if (i < 0) {
        Log::Error("RENDER: unknown sorting layer \"", name, "\"; drawing on \"Default\"");
        return IndexOf("Default");
    }
    return i;
}

const std::vector<std::string>& SortingLayers::Names() {
    return List();
}

void SortingLayers::Define(std::vector<std::string> names) {
    // Adding "Default" in front shifts the rest: {"A", "B"} becomes Default 0, A 1, B 2.
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    List() = std::move(names);
    ++gVersion;
}

void SortingLayers::Reset() {
    List() = BuiltIn();
    ++gVersion;
}

}  // namespace zr
