#pragma once
// The animation data of the game by name: animator controllers and stick-figure rigs, each read
// once from assets/anim/NAME.json (its "kind" says which it is: "animator" or "rig") and shared.
// A missing or broken file is reported once and answers null from then on, until Forget.

#include <memory>
#include <string>
#include <vector>

namespace zr {

class AnimatorController;
class RigData;

class AnimLibrary {
public:
    // The controller or rig of that name, or null (reported once) when missing or broken.
    static std::shared_ptr<const AnimatorController> Controller(const std::string& name);
    static std::shared_ptr<const RigData> Rig(const std::string& name);

    // Adds data from JSON text under a name (tests, generated content), replacing what was there.
    // False, with the errors in the log and in errors, when the text is not usable.
    static bool AddFromText(const std::string& name, const std::string& text,
                            std::vector<std::string>* errors = nullptr);
    // Checks a data file without keeping it (content checks): the problems found, empty if none.
    static std::vector<std::string> Check(const std::string& name);

    // The next lookup of the name reads its file again (what a rig's Reload asks for).
    static void Forget(const std::string& name);
    static void Clear();
    // Where the data of a name lives.
    static std::string PathOf(const std::string& name);
};

}  // namespace zr
