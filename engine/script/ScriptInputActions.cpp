// The pointer, key and picture actions of the script format (SCRIPTS.md): `tap` (an element or
// object by name), `tap_world`, `press` / `move` / `release`, `key`, `shot`, and the condition
// `shown:NAME`. A tap presses and releases on the next frame, as a finger does.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/script/ScriptRunner.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"
#include "engine/ui/KeyCode.h"

namespace zr {
namespace {

using Json = nlohmann::json;

Vector2 WorldToScreen(Vector2 world) {
    return ScriptRunner::WorldToScreen(world);
}

bool IsSelfOrInside(const GameObject* hit, const GameObject* element) {
    for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == element) return true;
    return false;
}

// Presses at a screen point and releases there on the next frame.
class TapStep : public ScriptStep {
public:
    // `name` set: the shown object of that name, found when the step runs; else `screen`.
    TapStep(std::string name, Vector2 screen) : name_(std::move(name)), screen_(screen) {}

    Status Tick(ScriptRunner& r) override {
        if (pressed_) {
            Input::SimulatePointerUp(screen_);
            return released_++ == 0 ? Status::Running : Status::Done;
        }
        if (!name_.empty()) {
            GameObject* go = GameObject::Find(name_);
            if (!go || !go->activeInHierarchy()) {
                r.Fail("FAILED: tap: no shown element or object named \"" + name_ + "\"");
                return Status::Failed;
            }
            if (!Input::ScreenPointOf(go, screen_)) {
                r.Fail("FAILED: tap: \"" + name_ + "\" is not on the screen");
                return Status::Failed;
            }
            // A person taps what they see: something drawn over the element takes the press.
            Input::Target t = Input::Pick(screen_);
            if (t.object && !IsSelfOrInside(t.object, go)) {
                r.Fail("FAILED: tap: \"" + name_ + "\" is covered by \"" + t.object->name() + "\"");
                return Status::Failed;
            }
        }
        Input::SimulatePointerDown(screen_);
        pressed_ = true;
        return Status::Running;
    }

private:
    std::string name_;
    Vector2 screen_;
    bool pressed_ = false;
    int released_ = 0;
};

// One pointer event at a point (press, move) or wherever the pointer is (release).
class PointerStep : public ScriptStep {
public:
    enum class Kind { Press, Move, Release };
    PointerStep(Kind kind, Json point) : kind_(kind), point_(std::move(point)) {}

    Status Tick(ScriptRunner& r) override {
        if (sent_) return Status::Done;
        Vector2 screen(Input::mousePosition().x, Input::mousePosition().y);
        if (kind_ != Kind::Release) {
            Vector2 world;
            std::string error;
            if (!ScriptRunner::ResolvePoint(point_, world, error)) {
                r.Fail("FAILED: " + std::string(kind_ == Kind::Press ? "press" : "move") + ": " + error);
                return Status::Failed;
            }
            screen = WorldToScreen(world);
        }
        if (kind_ == Kind::Press) Input::SimulatePointerDown(screen);
        if (kind_ == Kind::Move) Input::SimulatePointerMove(screen);
        if (kind_ == Kind::Release) Input::SimulatePointerUp(screen);
        sent_ = true;
        return Status::Running;  // the event is applied by the next frame's input stage
    }

private:
    Kind kind_;
    Json point_;
    bool sent_ = false;
};

class KeyStep : public ScriptStep {
public:
    explicit KeyStep(KeyCode key) : key_(key) {}
    Status Tick(ScriptRunner&) override {
        if (frames_++ == 0) {
            Input::SimulateKeyTap(key_);
            return Status::Running;
        }
        // Down in one frame, up in the next.
        return frames_ > 2 ? Status::Done : Status::Running;
    }

private:
    KeyCode key_;
    int frames_ = 0;
};

// A key held down for a time of game seconds, then let go.
class KeyHoldStep : public ScriptStep {
public:
    KeyHoldStep(KeyCode key, double seconds) : key_(key), seconds_(seconds) {}
    Status Tick(ScriptRunner&) override {
        if (!down_) {
            Input::SimulateKey(key_, true);
            down_ = true;
            return Status::Running;
        }
        // Measured from the first frame that saw the key down.
        if (first_ < 0) first_ = Time::time();
        if (up_) return Status::Done;
        if (Time::time() - first_ < seconds_ - 1e-6) return Status::Running;
        Input::SimulateKey(key_, false);
        up_ = true;
        return Status::Running;
    }

private:
    KeyCode key_;
    double seconds_;
    double first_ = -1;
    bool down_ = false, up_ = false;
};

class ShotStep : public ScriptStep {
public:
    // width, height 0: the screen's own size.
    ShotStep(std::string name, int width, int height)
        : name_(std::move(name)), width_(width), height_(height) {}
    Status Tick(ScriptRunner& r) override {
        std::filesystem::path dir = r.shotsDir.empty() ? "." : r.shotsDir;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        std::string path = (dir / (name_ + ".png")).string();
        if (!RenderSystem::CaptureToFile(path, width_, height_)) {
            r.Fail("FAILED: shot: could not write " + path);
            return Status::Failed;
        }
        r.Line("shot: " + path);
        return Status::Done;
    }

private:
    std::string name_;
    int width_ = 0, height_ = 0;
};

bool PlainName(const std::string& s) {
    return !s.empty() && s.find_first_of("/\\") == std::string::npos && s != "." && s != "..";
}

bool RegisterInputScript() {
    ScriptRunner::RegisterAction("tap", [](const Json& a, std::string& e) -> std::unique_ptr<ScriptStep> {
        if (!a.is_string() || a.get<std::string>().empty()) {
            e = "expected the name of an element or object";
            return nullptr;
        }
        return std::make_unique<TapStep>(a.get<std::string>(), Vector2());
    });
    ScriptRunner::RegisterAction(
        "tap_world", [](const Json& a, std::string& e) -> std::unique_ptr<ScriptStep> {
            Vector2 world;
            if (!ScriptRunner::IsPoint(a) || !ScriptRunner::ResolvePoint(a, world, e)) {
                if (e.empty()) e = "expected a point [x, y]";
                return nullptr;
            }
            return std::make_unique<TapStep>("", WorldToScreen(world));
        });
    ScriptRunner::RegisterAction("press", [](const Json& a, std::string& e) -> std::unique_ptr<ScriptStep> {
        if (!ScriptRunner::IsPoint(a)) {
            e = "expected a point ([x, y] or a name)";
            return nullptr;
        }
        return std::make_unique<PointerStep>(PointerStep::Kind::Press, a);
    });
    ScriptRunner::RegisterAction("move", [](const Json& a, std::string& e) -> std::unique_ptr<ScriptStep> {
        if (!ScriptRunner::IsPoint(a)) {
            e = "expected a point ([x, y] or a name)";
            return nullptr;
        }
        return std::make_unique<PointerStep>(PointerStep::Kind::Move, a);
    });
    ScriptRunner::RegisterAction("release", [](const Json&, std::string&) -> std::unique_ptr<ScriptStep> {
        return std::make_unique<PointerStep>(PointerStep::Kind::Release, Json());
    });
    ScriptRunner::RegisterAction("key", [](const Json& a, std::string& e) -> std::unique_ptr<ScriptStep> {
        // "NAME" taps the key; {"name": NAME, "for": T} holds it T game seconds.
        const Json& name = a.is_object() && a.contains("name") ? a["name"] : a;
        KeyCode key = name.is_string() ? KeyFromName(name.get<std::string>()) : KeyCode::None;
        if (key == KeyCode::None) {
            e = "unknown key " + a.dump() +
                " (keys are named like \"Back\", \"Escape\", \"C\", \"F1\", \"RightArrow\", \"Space\")";
            return nullptr;
        }
        if (!a.is_object()) return std::make_unique<KeyStep>(key);
        const Json* t = a.contains("for") ? &a["for"] : nullptr;
        if (!t || !t->is_number() || !(t->get<double>() >= 0) || t->get<double>() > 600) {
            e = "a held key wants \"for\": seconds (0 to 600), found " + a.dump();
            return nullptr;
        }
        return std::make_unique<KeyHoldStep>(key, t->get<double>());
    });
    ScriptRunner::RegisterAction("shot", [](const Json& a, std::string& e) -> std::unique_ptr<ScriptStep> {
        // "NAME", or {"name": NAME, "size": [W, H]} for a picture at another screen size (the
        // screen is laid out and drawn at that size for the picture, then put back).
        const Json& name = a.is_object() && a.contains("name") ? a["name"] : a;
        // The name becomes a file in the shots folder and nothing else.
        if (!name.is_string() || !PlainName(name.get<std::string>())) {
            e = "expected a picture name without folders, found " + a.dump();
            return nullptr;
        }
        int w = 0, h = 0;
        if (a.is_object() && a.contains("size")) {
            const Json& size = a["size"];
            // Compared as wide numbers: a size past the integer range must not wrap into range.
            auto side = [&](size_t i) { return size[i].is_number_integer() ? size[i].get<double>() : 0.0; };
            if (!size.is_array() || size.size() != 2 || side(0) < 16 || side(1) < 16 || side(0) > 8192 ||
                side(1) > 8192) {
                e = "expected a size [width, height] in pixels (16 to 8192), found " + size.dump();
                return nullptr;
            }
            w = size[0].get<int>();
            h = size[1].get<int>();
        }
        return std::make_unique<ShotStep>(name.get<std::string>(), w, h);
    });
    ScriptRunner::RegisterCondition("shown", [](const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go && go->activeInHierarchy();
    });
    return true;
}

const bool kRegistered [[maybe_unused]] = RegisterInputScript();

}  // namespace

Vector2 ScriptRunner::WorldToScreen(Vector2 world) {
    if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint(Vector3(world)).xy();
    return world;
}

}  // namespace zr
