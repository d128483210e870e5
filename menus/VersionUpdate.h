#pragma once
// The update notice on the home screen: "new version" while the remote version is newer than this
// build, the plain update reminder when it is not and the remote weekly switch is on. Its button
// opens the game's store page.

#include <optional>
#include <string>

#include "engine/scene/Component.h"

namespace zr {

class GameObject;

class VersionUpdate : public Component {
    ZR_COMPONENT(VersionUpdate)
public:
    Ref<GameObject> updateText, newVersionText;
    // The last version text received (this build's version until one comes).
    std::string tmpVersion = "0.0.1";

    void visit(FieldVisitor& v) override;
    void Awake() override;
    void OnApplicationFocus(bool focus) override;

    // Shows the notice that fits newVersion against this build's version.
    void UpdateVersion(const std::string& newVersion);
    void OpenUpdate();

    // "major.minor.build" (each a number of at most six digits; missing parts read as 0); nothing
    // for any other text.
    struct Number {
        int major = 0, minor = 0, build = 0;
        auto operator<=>(const Number&) const = default;
    };
    static std::optional<Number> Parse(const std::string& text);
};

}  // namespace zr
