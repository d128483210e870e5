// The rope's part of the script format (SCRIPTS.md): the `drag` action, the named points "head",
// "hand" and "target", the condition `rope_connected` and the expectation key `rope`.
//
// A drag presses the pointer at the head and moves it along each segment at a steady speed; at
// each point it waits until the head, which follows the pointer with a lag, has arrived, so the
// head traces the points exactly.

#include <memory>
#include <string>
#include <vector>

#include "core/GameplayController.h"
#include "core/HumanController.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "core/RopeController.h"
#include "core/RopeMove.h"
#include "core/SpiderMan.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Input.h"

namespace zr {
namespace {

using Json = nlohmann::json;

// One Tick counts as a sixtieth of a second, both for the pointer's travel and for the settle
// wait, however much time really passed.
constexpr double kFrame = 1.0 / 60.0;
// The head counts as arrived this close to the point (world units).
constexpr float kArrived = 0.05f;
// How long a drag waits for the head at a point before it goes on.
constexpr double kSettleTimeout = 3.0;

RopeController* Rope() {
    return RopeController::instance;
}

// The rescue target: the trigger on the target layer under the stage's rescue point.
bool TargetPoint(Vector2& out) {
    GameplayController* stage = GameplayController::instance;
    if (!stage || !stage->endPos) return false;
    int layer = Layers::NameToLayer("RopeTarget");
    // The first matching collider wins. When none matches, out is left untouched and the result is
    // false.
    for (Collider2D* c : stage->endPos->GetComponentsInChildren<Collider2D>()) {
        if (c->isTrigger() && c->gameObject()->layer() == layer) {
            out = c->transform()->position().xy();
            return true;
        }
    }
    return false;
}

// The lambdas look up the rope and the stage on every call, not once at registration, so a named
// point follows its object and fails while that object is missing.
bool RegisterPoints() {
    ScriptRunner::RegisterPoint("head", [](Vector2& out) {
        if (!Rope() || !Rope()->ropeHead) return false;
        out = Rope()->HeadPosition();
        return true;
    });
    ScriptRunner::RegisterPoint("hand", [](Vector2& out) {
        GameplayController* stage = GameplayController::instance;
        SpiderMan* hero = stage ? stage->spider.get() : nullptr;
        if (!hero || !hero->startArm) return false;
        out = hero->startArm->transform()->position().xy();
        return true;
    });
    ScriptRunner::RegisterPoint("target", TargetPoint);
    return true;
}

// Drags are computed in world units but Input takes screen positions. With no main camera the
// world point is passed on unchanged.
Vector2 ToScreen(Vector2 world) {
    if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint(Vector3(world)).xy();
    return world;
}

// Why a press at the head did not start a drag.
std::string RefusalReason(Vector2 screen) {
    // The checks run in order and the first that holds is reported, so the later ones may rely on
    // the rope being there.
    if (!Rope()) return "there is no rope";
    if (LevelMap* map = LevelGenerator::CurrentMap(); map && map->IsFinished()) return "the level is done";
    if (HumanController::instance && HumanController::instance->IsHumenMoving()) return "people are moving";
    if (!Rope()->active) return "the rope does not take drags now";
    Input::Target t = Input::Pick(screen);
    if (t.ui) return "a panel is in the way (" + (t.object ? t.object->name() : std::string("UI")) + ")";
    if (!t.object || !t.object->GetComponent<RopeMove>())
        return "nothing that moves the rope is under the head";
    return "the press was not taken";
}

// One drag as a state machine that Tick advances. Press and CheckPress run once, Move and Settle
// alternate for each point, and Released ends it. Once the press is sent, each way out that ends
// the step has released the pointer first, so it does not stay down for later actions.
class DragStep : public ScriptStep {
public:
    // Needs at least one point and a speed above 0, which the action's parser checks: Resolve
    // reads points_[0] without a test, and at speed 0 the pointer would not advance.
    DragStep(std::vector<Json> points, float speed) : points_(std::move(points)), speed_(speed) {}

    Status Tick(ScriptRunner& r) override {
        switch (phase_) {
            case Phase::Press: {
                if (!Rope() || !Rope()->ropeHead) {
                    r.Fail("FAILED: drag: there is no rope");
                    return Status::Failed;
                }
                pointer_ = Rope()->HeadPosition();
                Input::SimulatePointerDown(ToScreen(pointer_));
                phase_ = Phase::CheckPress;
                return Status::Running;
            }
            case Phase::CheckPress:
                if (!Rope() || !Rope()->isMoving) {
                    r.Fail("FAILED: drag: the press at the head was refused: " +
                           RefusalReason(ToScreen(pointer_)));
                    Input::SimulatePointerUp(ToScreen(pointer_));
                    return Status::Failed;
                }
                phase_ = Phase::Move;
                [[fallthrough]];
            case Phase::Move: {
                Vector2 target;
                // The point is resolved anew on each tick, so a named one that moves is chased.
                if (!Resolve(r, target)) return Status::Failed;
                // MoveTowards stops on the target instead of passing it, which the comparison
                // below needs. A point 1 unit away at speed 8 takes 8 ticks: seven of about 0.133
                // and a shorter last one.
                pointer_ = Vector2::MoveTowards(pointer_, target, speed_ * static_cast<float>(kFrame));
                Input::SimulatePointerMove(ToScreen(pointer_));
                if (pointer_ == target) {
                    phase_ = Phase::Settle;
                    settleFrames_ = 0;
                }
                return Status::Running;
            }
            case Phase::Settle: {
                Vector2 target;
                if (!Resolve(r, target)) return Status::Failed;
                bool arrived = Rope() && (Rope()->HeadPosition() - target).magnitude() <= kArrived;
                // The counter grows only while the head is away, and the wait ends after about 180
                // ticks. A timeout leaves a note and does not fail the drag.
                if (!arrived && ++settleFrames_ * kFrame < kSettleTimeout) return Status::Running;
                if (!arrived)
                    r.Line("note: drag: the head did not reach point " + std::to_string(index_ + 1) + " " +
                           points_[index_].dump() + " within 3 s; going on");
                if (++index_ < points_.size()) {
                    phase_ = Phase::Move;
                    return Status::Running;
                }
                Input::SimulatePointerUp(ToScreen(pointer_));
                phase_ = Phase::Released;
                return Status::Running;
            }
            case Phase::Released:
                return Status::Done;
        }
        return Status::Done;
    }

private:
    enum class Phase { Press, CheckPress, Move, Settle, Released };

    // Reads the current point and, on failure, reports it and releases the pointer, so callers
    // need only return Failed. index_ must be in range, which holds because Settle leaves for
    // Released after the last point.
    bool Resolve(ScriptRunner& r, Vector2& out) {
        std::string error;
        if (ScriptRunner::ResolvePoint(points_[index_], out, error)) return true;
        r.Fail("FAILED: drag: point " + std::to_string(index_ + 1) + ": " + error);
        Input::SimulatePointerUp(ToScreen(pointer_));
        return false;
    }

    std::vector<Json> points_;
    float speed_;
    Phase phase_ = Phase::Press;
    size_t index_ = 0;
    Vector2 pointer_;
    int settleFrames_ = 0;
};

bool RegisterRopeScript() {
    RegisterPoints();
    ScriptRunner::RegisterAction(
        "drag", [](const Json& action, std::string& error) -> std::unique_ptr<ScriptStep> {
            // The action may be the list of points itself; contains is false for a non-object, so
            // such a drag has no speed key and keeps the default.
            const Json& pts = action.contains("drag") ? action["drag"] : action;
            if (!pts.is_array() || pts.empty()) {
                error = "expected a list of points";
                return nullptr;
            }
            // Only the form of a point is checked here, before the pointer is pressed. Whether a
            // name such as "target" can be found is known when the drag gets to it.
            for (const Json& p : pts) {
                if (!ScriptRunner::IsPoint(p)) {
                    error =
                        "not a point: " + p.dump() + " (a point is [x, y], \"head\", \"hand\" or \"target\")";
                    return nullptr;
                }
            }
            float speed = 8.0f;
            if (action.contains("speed")) {
                if (!action["speed"].is_number() || !(action["speed"].get<float>() > 0)) {
                    error = "\"speed\" must be a number above 0, found " + action["speed"].dump();
                    return nullptr;
                }
                speed = action["speed"].get<float>();
            }
            return std::make_unique<DragStep>(std::vector<Json>(pts.begin(), pts.end()), speed);
        });
    ScriptRunner::RegisterCondition("rope_connected",
                                    [](const std::string&) { return Rope() && Rope()->isConnected; });
    ScriptRunner::RegisterExpectation("rope", [](const Json& want, std::string& found) {
        if (!want.is_object()) {
            found = "a rope expectation is {\"connected\": B, \"points\": N, \"nodes\": N}";
            return false;
        }
        if (!Rope()) {
            found = "no rope";
            return false;
        }
        bool connected = Rope()->isConnected;
        int points = static_cast<int>(Rope()->positions.size());
        int nodes = static_cast<int>(Rope()->nodes.size());
        found = std::string("{connected: ") + (connected ? "true" : "false") +
                ", points: " + std::to_string(points) + ", nodes: " + std::to_string(nodes) + "}";
        bool ok = true;
        // Only the keys given are compared, so an empty object passes whenever there is a rope.
        // The type tests come first, so a wrong type is a mismatch and not an exception: "points":
        // 3.0 fails against 3 points because it is not an integer.
        for (auto it = want.begin(); it != want.end(); ++it) {
            const Json& v = it.value();
            if (it.key() == "connected")
                ok = ok && v.is_boolean() && v.get<bool>() == connected;
            else if (it.key() == "points")
                ok = ok && v.is_number_integer() && v.get<int>() == points;
            else if (it.key() == "nodes")
                ok = ok && v.is_number_integer() && v.get<int>() == nodes;
            else {
                found += " (no rope value \"" + it.key() + "\")";
                ok = false;
            }
        }
        return ok;
    });
    return true;
}

// The constant exists for its initializer, which registers everything during static
// initialization. The registered functions touch the rope and the stage only when called later, so
// neither needs to exist yet.
const bool kRegistered [[maybe_unused]] = RegisterRopeScript();

}  // namespace
}  // namespace zr
