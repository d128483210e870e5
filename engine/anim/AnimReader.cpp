/*
 * Converts JSON values into the engine's types, strictly by JSON type, and records a message for
 * each value it refuses. Each conversion returns whether it succeeded, and failures all pass
 * through error, which both logs the message and stores it. The caller can therefore carry on
 * after a bad value and inspect the whole list at the end. Vectors and numeric colours are built
 * on Number, so its finiteness check covers their parts as well.
 */
#include "engine/anim/AnimReader.h"

#include <cmath>

#include "engine/base/Log.h"

namespace zr {

namespace {
struct EaseEntry {
    const char* name;
    Ease ease;
};
// The names data files may use, matched exactly and with case. "Step" is missing because it is not
// a curve; EaseName handles it before searching here.
constexpr EaseEntry kEases[] = {
    {"Linear", Ease::Linear},           {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},           {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},     {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},       {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},         {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},   {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},         {"InOutExpo", Ease::InOutExpo},
    {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
    {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
};
}  // namespace

void AnimReader::error(const std::string& where, const std::string& message) {
    // An empty place stands for the file's top level and is printed as "(top)".
    std::string line = file_ + ": " + (where.empty() ? "(top)" : where) + ": " + message;
    Log::Error("ANIM: ", line);
    errors_.push_back(std::move(line));
}

bool AnimReader::Number(const Json& j, float& out, const std::string& where) {
    if (!j.is_number()) {
        error(where, "expected a number, found " + j.dump());
        return false;
    }
    double d = j.get<double>();
    if (!std::isfinite(d)) {
        error(where, "the number is not finite");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool AnimReader::Vec2(const Json& j, Vector2& out, const std::string& where) {
    if (!j.is_array() || j.size() != 2) {
        error(where, "expected [x, y], found " + j.dump());
        return false;
    }
    // Read into a local first: in [1, "a"] the x is fine and the y is not, and out must not end up
    // half changed.
    Vector2 v;
    if (!Number(j[0], v.x, where) || !Number(j[1], v.y, where)) return false;
    out = v;
    return true;
}

bool AnimReader::Vec3(const Json& j, Vector3& out, int& dims, const std::string& where) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) {
        error(where, "expected [x, y] or [x, y, z], found " + j.dump());
        return false;
    }
    Vector3 v;
    if (!Number(j[0], v.x, where) || !Number(j[1], v.y, where)) return false;
    if (j.size() == 3 && !Number(j[2], v.z, where)) return false;
    out = v;
    // Lets the caller tell [1, 2] from [1, 2, 0]; the animator leaves z alone for a two-part
    // position or scale track.
    dims = static_cast<int>(j.size());
    return true;
}

bool AnimReader::ColorValue(const Json& j, Color& out, const std::string& where) {
    if (j.is_string()) {
        if (Color::FromHex(j.get<std::string>(), out)) return true;
        error(where, "bad colour " + j.dump() + " (expected \"#RRGGBB\" or \"#RRGGBBAA\")");
        return false;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [1, 0.5, 0] becomes the opaque colour {1, 0.5, 0, 1}.
        float f[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i)
            if (!Number(j[i], f[i], where)) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    error(where, "expected a colour, found " + j.dump());
    return false;
}

bool AnimReader::Text(const Json& j, std::string& out, const std::string& where) {
    if (!j.is_string()) {
        error(where, "expected a text, found " + j.dump());
        return false;
    }
    out = j.get<std::string>();
    return true;
}

bool AnimReader::Flag(const Json& j, bool& out, const std::string& where) {
    // The numbers 0 and 1 are refused; only JSON true and false count as flags.
    if (!j.is_boolean()) {
        error(where, "expected true or false, found " + j.dump());
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool AnimReader::EaseName(const Json& j, KeyEase& out, const std::string& where) {
    std::string name;
    if (!Text(j, name, where)) return false;
    if (name == "Step") {
        // The hold flag is what makes this a step; Linear merely fills the curve member.
        out = {Ease::Linear, true};
        return true;
    }
    for (const auto& e : kEases)
        if (name == e.name) {
            out = {e.ease, false};
            return true;
        }
    error(where, "unknown easing \"" + name + "\"");
    return false;
}

void AnimReader::CheckKeys(const Json& obj, std::initializer_list<const char*> allowed,
                           const std::string& where) {
    // Silent on a non-object, so the caller has to report the wrong type itself, as
    // AnimEvent::Read does before calling this.
    if (!obj.is_object()) return;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        // An unknown key makes failed() true but stops nothing: the caller still reads the keys it
        // knows.
        if (!known) error(where, "unknown key \"" + it.key() + "\"");
    }
}

}  // namespace zr
