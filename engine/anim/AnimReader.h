#pragma once
// Reads the values of animation data files (numbers, vectors, colours, easing names) and reports
// every problem under "ANIM:" with the file and the place in it. Used by the controller and rig
// loaders only; a reader collects errors so a load can go on past a bad key and report them all.

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/time/Tween.h"

namespace zr {

using Json = nlohmann::json;

// How a keyframe moves on to the next one: an easing curve, or holding its value (a step).
struct KeyEase {
    Ease ease = Ease::Linear;
    bool hold = false;
};

class AnimReader {
public:
    explicit AnimReader(std::string file) : file_(std::move(file)) {}

    // Logs "ANIM: file: where: message" and keeps it for errors().
    void error(const std::string& where, const std::string& message);
    bool failed() const { return !errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    const std::string& file() const { return file_; }

    // Each reader leaves out untouched and reports on a wrong value; NaN and infinities are wrong.
    bool Number(const Json& j, float& out, const std::string& where);
    bool Vec2(const Json& j, Vector2& out, const std::string& where);
    // [x, y] or [x, y, z]; dims tells which was given.
    bool Vec3(const Json& j, Vector3& out, int& dims, const std::string& where);
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1.
    bool ColorValue(const Json& j, Color& out, const std::string& where);
    bool Text(const Json& j, std::string& out, const std::string& where);
    bool Flag(const Json& j, bool& out, const std::string& where);
    // An easing name ("Linear", "OutBack", ...) or "Step" (hold until the next key).
    bool EaseName(const Json& j, KeyEase& out, const std::string& where);
    // Reports every key of an object that is not in allowed.
    void CheckKeys(const Json& obj, std::initializer_list<const char*> allowed, const std::string& where);

private:
    std::string file_;
    std::vector<std::string> errors_;
};

}  // namespace zr
