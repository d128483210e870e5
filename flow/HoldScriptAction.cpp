// The script format's `hold` action: press the press area and keep holding it for a time or until
// a condition. A hold is measured from the first frame that sees the press to the last frame that
// still holds it, so a hold of T covers the release moments 0, 0.5, ... up to T itself and
// releases floor(T / 0.5) + 1 people with the default reload.

#include <memory>
#include <string>

#include "core/GameplayController.h"
#include "core/OnClickImg.h"
#include "core/RopeController.h"
#include "engine/scene/GameObject.h"
#include "engine/script/ScriptRunner.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"
#include "flow/GameController.h"

namespace zr {
namespace {

using Json = nlohmann::json;

// Presses the pointer at the rope's head (so the press cannot drag the head out of the target),
// holds it, and lets go where it pressed.
class HoldStep : public ScriptStep {
public:
    HoldStep(double seconds, std::string until, Json at)
        : seconds_(seconds), until_(std::move(until)), atArg_(std::move(at)) {}

    Status Tick(ScriptRunner& r) override {
        if (!pressed_) return Press(r);
        if (first_ < 0) {
            // The press went in with the frame that just ran.
            if (!GameController::instance || !GameController::instance->isClicked) {
                Release();
                r.Fail("FAILED: hold: the press was refused: the press area did not take it (" + Obstacle() +
                       ")");
                return Status::Failed;
            }
            first_ = Time::time();
        }
        if (!until_.empty()) {
            bool known = true;
            if (r.EvaluateCondition(until_, known)) return Release();
            if (!known) {
                Release();
                r.Fail("FAILED: hold: unknown condition \"" + until_ + "\"");
                return Status::Failed;
            }
            if (++frames_ / 60.0 > seconds_) {
                Release();
                r.Fail("FAILED: hold until " + until_ + ": not reached within " + std::to_string(seconds_) +
                       " s");
                return Status::Failed;
            }
            return Status::Running;
        }
        return Time::time() - first_ >= seconds_ - 1e-6 ? Release() : Status::Running;
    }

private:
    Status Press(ScriptRunner& r) {
        GameController* game = GameController::instance;
        std::string why;
        if (!game)
            why = "no game controller";
        else if (GameplayController::instance && GameplayController::instance->isBoosting)
            why = "the erase booster is armed";
        else if (!game->canPress)
            why = "the game does not take presses now (canPress is false)";
        if (!why.empty()) {
            r.Fail("FAILED: hold: the press was refused: " + why);
            return Status::Failed;
        }
        RopeController* rope = RopeController::instance;
        Vector2 world = rope && rope->ropeHead ? rope->HeadPosition() : Vector2{0, 0};
        if (!atArg_.is_null()) {
            std::string error;
            if (!ScriptRunner::ResolvePoint(atArg_, world, error)) {
                r.Fail("FAILED: hold: \"at\": " + error);
                return Status::Failed;
            }
        }
        at_ = ScriptRunner::WorldToScreen(world);
        Input::SimulatePointerDown(at_);
        pressed_ = true;
        return Status::Running;
    }
    Status Release() {
        Input::SimulatePointerUp(at_);
        return Status::Done;
    }
    // What lies under the press point instead of the press area.
    std::string Obstacle() const {
        Input::Target t = Input::Pick(at_);
        if (t.ui) return "a panel is in the way";
        if (!t.object) return "nothing is under the rope's head";
        if (!t.object->GetComponent<OnClickImg>()) return t.object->name() + " is under the rope's head";
        return "the press area ignored it";
    }

    double seconds_;
    std::string until_;
    // Where to press (a point or a name); null: the rope's head.
    Json atArg_;
    bool pressed_ = false;
    double first_ = -1;
    long long frames_ = 0;
    Vector2 at_;
};

std::unique_ptr<ScriptStep> MakeHold(const Json& action, std::string& error) {
    const Json& arg = action.contains("hold") ? action["hold"] : action;
    // "at" may stand beside the action or inside its object.
    Json at = arg.is_object() && arg.contains("at") ? arg["at"]
              : action.contains("at")               ? action["at"]
                                                    : Json();
    if (!at.is_null() && !ScriptRunner::IsPoint(at)) {
        error = "\"at\" must be a point [x, y] or a point's name, found " + at.dump();
        return nullptr;
    }
    auto seconds = [](const Json& v) { return v.is_number() && v.get<double>() >= 0; };
    if (seconds(arg)) return std::make_unique<HoldStep>(arg.get<double>(), "", at);
    if (arg.is_object() && arg.contains("for") && seconds(arg["for"]))
        return std::make_unique<HoldStep>(arg["for"].get<double>(), "", at);
    if (arg.is_object() && arg.contains("until") && arg["until"].is_string()) {
        double timeout = 30;
        const Json& holder = arg.contains("timeout") ? arg : action;
        if (holder.contains("timeout")) {
            if (!seconds(holder["timeout"])) {
                error = "\"timeout\" must be seconds (a number >= 0)";
                return nullptr;
            }
            timeout = holder["timeout"].get<double>();
        }
        return std::make_unique<HoldStep>(timeout, arg["until"].get<std::string>(), at);
    }
    error =
        "expected seconds (a number >= 0), {\"for\": T} or {\"until\": CONDITION, \"timeout\": T}, each "
        "optionally with \"at\": P, found " +
        arg.dump();
    return nullptr;
}

const bool registered [[maybe_unused]] = (ScriptRunner::RegisterAction("hold", MakeHold), true);

}  // namespace
}  // namespace zr
