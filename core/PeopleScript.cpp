// A hold is measured from the first frame that sees the press to the last frame that still
// holds it, so a hold of T covers the release moments 0, 0.5, ... up to T itself and releases
// floor(T / 0.5) + 1 people with the default reload.

#include "core/PeopleScript.h"

#include <memory>
#include <string>

#include "core/GameplayController.h"
#include "core/HumanController.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "core/OnClickImg.h"
#include "core/RopeController.h"
#include "core/SpiderMan.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Input.h"
#include "flow/GameController.h"
#include "flow/ScriptRunner.h"

namespace zr {

namespace {

using Json = nlohmann::json;

LevelMap* MapInPlay() {
    if (GameController::instance && GameController::instance->levelMap)
        return GameController::instance->levelMap;
    return LevelGenerator::Instance ? LevelGenerator::Instance->selectedLevelMap : nullptr;
}

SpiderMan* Hero() {
    return GameplayController::instance ? GameplayController::instance->spider.get() : nullptr;
}

Vector2 ToScreen(Vector2 world) {
    if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint(Vector3(world)).xy();
    return world;
}

// Presses the pointer at the rope's head (so the press cannot drag the head out of the target),
// holds it, and lets go where it pressed.
class HoldStep : public ScriptStep {
public:
    HoldStep(double seconds, std::string until) : seconds_(seconds), until_(std::move(until)) {}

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
        at_ = ToScreen(rope && rope->ropeHead ? rope->HeadPosition() : Vector2{0, 0});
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
    bool pressed_ = false;
    double first_ = -1;
    long long frames_ = 0;
    Vector2 at_;
};

std::unique_ptr<ScriptStep> MakeHold(const Json& action, std::string& error) {
    const Json& arg = action.contains("hold") ? action["hold"] : action;
    if (arg.is_number() && arg.get<double>() >= 0) return std::make_unique<HoldStep>(arg.get<double>(), "");
    if (arg.is_object() && arg.contains("until") && arg["until"].is_string()) {
        double timeout = 30;
        const Json& holder = arg.contains("timeout") ? arg : action;
        if (holder.contains("timeout")) {
            if (!holder["timeout"].is_number() || holder["timeout"].get<double>() < 0) {
                error = "\"timeout\" must be seconds (a number >= 0)";
                return nullptr;
            }
            timeout = holder["timeout"].get<double>();
        }
        return std::make_unique<HoldStep>(timeout, arg["until"].get<std::string>());
    }
    error = "expected seconds (a number >= 0) or {\"until\": CONDITION, \"timeout\": T}, found " + arg.dump();
    return nullptr;
}

// An integer expectation against a counter of the play.
ScriptRunner::Expectation CountIs(const char* what, int (*read)(bool& known)) {
    return [what, read](const Json& want, std::string& found) {
        bool known = true;
        int v = read(known);
        if (!known) {
            found = std::string("no level in play to count ") + what;
            return false;
        }
        found = std::to_string(v);
        return want.is_number_integer() && want.get<int>() == v;
    };
}

}  // namespace

void PeopleScript::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ScriptRunner::RegisterAction("hold", MakeHold);
    ScriptRunner::RegisterCondition("people_moving", [](const std::string&) {
        return HumanController::instance && HumanController::instance->IsHumenMoving();
    });
    ScriptRunner::RegisterCondition("people_idle", [](const std::string&) {
        bool people = HumanController::instance && HumanController::instance->IsHumenMoving();
        SpiderMan* hero = Hero();
        return !people && !(hero && hero->isMoving);
    });
    ScriptRunner::RegisterCondition("hero_arrived", [](const std::string&) {
        SpiderMan* hero = Hero();
        return hero && hero->isFinish;
    });
    ScriptRunner::RegisterExpectation("saved", CountIs("saved", [](bool& known) {
                                          LevelMap* m = MapInPlay();
                                          known = m != nullptr;
                                          return m ? m->totalSavedMan : 0;
                                      }));
    ScriptRunner::RegisterExpectation("dead", CountIs("dead", [](bool& known) {
                                          LevelMap* m = MapInPlay();
                                          known = m != nullptr;
                                          return m ? m->totalDeadMan : 0;
                                      }));
    ScriptRunner::RegisterExpectation("released", CountIs("released", [](bool& known) {
                                          known = HumanController::instance != nullptr;
                                          return known ? HumanController::instance->released : 0;
                                      }));
}

namespace {
const bool registered [[maybe_unused]] = (PeopleScript::Register(), true);
}

}  // namespace zr
